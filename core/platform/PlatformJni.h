#pragma once
// The calls into the Java class com.quillop.platform.QuillopPlatformJNI
// (main thread; each first waits for the posted actions) and the registration of its three native callbacks.
//
// The JVM reaches the natives through RegisterNatives: JNI_OnLoad (when the
// app loads the library) and a host that created the JVM itself both call
// registerPlatformNatives. The callbacks keep their exported Java_ names.
#include <jni.h>

#include <string>

extern const char* const kPlatformJavaClass;  // "com/quillop/platform/QuillopPlatformJNI"

void loginJNI(bool flag);
void logoutJNI(bool flag);
void autoLoginJNI();
void payJNI(std::string goods);
// The empty text when Java returns null or the method is missing.
std::string actionJNI(int actionId, std::string text);
// The action whose answer nobody reads, run on the platform call thread:
// the caller does not wait for the Java side. Any thread.
void postActionJNI(int actionId, std::string text);
// Returns once every posted action has run (at once on the call thread).
void flushPostedJNI();
// Starts the posted actions without waiting for them: the loop calls it
// between frames, so that a call into Java in a later frame finds them run.
void wakePostedJNI();

// Binds the three natives of the Java class; false (logged) when the class
// is missing or the JVM refuses.
bool registerPlatformNatives(JNIEnv* env);

extern "C" {
// Java threads.
JNIEXPORT void JNICALL Java_com_quillop_platform_QuillopPlatformJNI_onLoginBack(JNIEnv* env, jclass cls, jint code,
                                                                               jstring text);
JNIEXPORT void JNICALL Java_com_quillop_platform_QuillopPlatformJNI_onPayBack(JNIEnv* env, jclass cls, jint code,
                                                                             jstring text);
JNIEXPORT jstring JNICALL Java_com_quillop_platform_QuillopPlatformJNI_onEvent(JNIEnv* env, jclass cls, jint code,
                                                                              jstring text);
// The JVM, when the app loads the library: keeps the VM, registers the natives.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
}
