/*
 * Drives the static methods of the Java platform class from native code. Each call first flushes
 * the JNI work posted earlier, so Java sees the calls in order, then looks the method up by name
 * and signature, calls it and checks for a Java exception. The setters and posts share callVoid,
 * and the lists of texts share callTexts. Failures don't reach the caller as errors: a void call
 * just returns, and the others give 0, false or an empty list.
 */
#include "platform/java/JavaPlatform.h"

#include "core/platform/PlatformJni.h"
#include "engine/JniHelper.h"
#include "engine/Log.h"

using eng::JniHelper;
using eng::JniLocalRef;
using eng::JniMethodInfo;

namespace {

// A Java string for the text, or null; the caller's scope deletes it.
jstring javaText(JNIEnv* env, const JavaPlatform::Text& text) {
    // An empty string is still a text and reaches Java as "", so it stays distinct from a missing
    // one.
    return text ? JniHelper::newString(env, *text) : nullptr;
}

template <typename... Args>
void callVoid(const char* name, const char* signature, Args... args) {
    flushPostedJNI();  // the Java side's state after every call made so far
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kPlatformJavaClass, name, signature)) return;
    // A native thread that stays attached doesn't free its local references by returning to Java,
    // so they are released at the end of the scope.
    JniLocalRef cls(t.env, t.classID);
    t.env->CallStaticVoidMethod(t.classID, t.methodID, args...);
    JniHelper::checkException(t.env, name);
}

// A static method with an int, a text and an int.
void callCodeText(const char* name, int code, const JavaPlatform::Text& text, int delayMs) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return;
    jstring str = javaText(env, text);
    // Lives until callVoid has returned, so the string stays valid during the call.
    JniLocalRef strRef(env, str);
    callVoid(name, "(ILjava/lang/String;I)V", jint(code), str, jint(delayMs));
}

std::vector<std::string> callTexts(const char* name) {
    flushPostedJNI();
    std::vector<std::string> out;
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kPlatformJavaClass, name, "()[Ljava/lang/String;")) return out;
    JniLocalRef cls(t.env, t.classID);
    auto array = static_cast<jobjectArray>(t.env->CallStaticObjectMethod(t.classID, t.methodID));
    // The exception check comes before the array is touched, because most JNI functions must not
    // be called while an exception is pending.
    if (JniHelper::checkException(t.env, name) || !array) return out;
    JniLocalRef arrayRef(t.env, array);
    jsize n = t.env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto str = static_cast<jstring>(t.env->GetObjectArrayElement(array, i));
        // Released in each round, so a long list doesn't fill the local reference table.
        JniLocalRef strRef(t.env, str);
        out.push_back(JniHelper::jstring2string(t.env, str));
    }
    return out;
}

}  // namespace

void JavaPlatform::reset() { callVoid("reset", "()V"); }

void JavaPlatform::setAnswer(int actionId, const Text& answer) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return;
    jstring str = javaText(env, answer);
    JniLocalRef strRef(env, str);
    callVoid("setAnswer", "(ILjava/lang/String;)V", jint(actionId), str);
}

void JavaPlatform::setActionFails(int actionId, bool fails) {
    callVoid("setActionFails", "(IZ)V", jint(actionId), jboolean(fails));
}

void JavaPlatform::setLoginResult(int code, const Text& text, int delayMs) {
    callCodeText("setLoginResult", code, text, delayMs);
}

void JavaPlatform::setPayResult(int code, const Text& text, int delayMs) {
    callCodeText("setPayResult", code, text, delayMs);
}

void JavaPlatform::postLoginBack(int code, const Text& text, int delayMs) {
    callCodeText("postLoginBack", code, text, delayMs);
}

void JavaPlatform::postPayBack(int code, const Text& text, int delayMs) {
    callCodeText("postPayBack", code, text, delayMs);
}

void JavaPlatform::postEvent(int code, const Text& text, int delayMs) {
    callCodeText("postEvent", code, text, delayMs);
}

int JavaPlatform::burst(int threads, int perThread, int code) {
    flushPostedJNI();
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kPlatformJavaClass, "burst", "(III)I")) return 0;
    JniLocalRef cls(t.env, t.classID);
    jint sent = t.env->CallStaticIntMethod(t.classID, t.methodID, jint(threads), jint(perThread), jint(code));
    // After an exception the returned value means nothing, so 0 is given; a caller can't tell that
    // from a burst that sent nothing.
    return JniHelper::checkException(t.env, "burst") ? 0 : sent;
}

bool JavaPlatform::awaitIdle(int timeoutMs) {
    // Calls still posted must reach Java before it is asked whether it is idle.
    flushPostedJNI();
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kPlatformJavaClass, "awaitIdle", "(I)Z")) return false;
    JniLocalRef cls(t.env, t.classID);
    jboolean idle = t.env->CallStaticBooleanMethod(t.classID, t.methodID, jint(timeoutMs));
    // A time-out, a missing method and an exception all come out as false.
    return !JniHelper::checkException(t.env, "awaitIdle") && idle;
}

std::vector<std::string> JavaPlatform::callLog() { return callTexts("callLog"); }

std::vector<std::string> JavaPlatform::eventAnswers() { return callTexts("eventAnswers"); }

std::vector<std::string> JavaPlatform::errors() { return callTexts("errors"); }
