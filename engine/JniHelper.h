#pragma once
// The JNI helper: the process's JavaVM, the calling thread's env, static
// method lookup and text conversion through UTF-16. It uses only jni.h and
// the JavaVM/JNIEnv function tables: nothing here creates a JVM, so the
// engine does not link libjvm.
#include <jni.h>

#include <cstddef>
#include <string>

namespace eng {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // Any thread. Kept from JNI_OnLoad or from the JVM the host created;
    // null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // Any thread: the calling thread's env. A thread the JVM does not know
    // is attached and detached again when it ends. Null without a VM or
    // when attaching fails.
    static JNIEnv* getEnv();

    // Finds the class ("a/b/C" or "a.b.C") and its static method. False
    // when either is missing; the pending exception is logged and cleared
    // and no reference is left behind. What was found is kept: the next
    // call for the same method only makes a new local reference.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Logs and clears a pending Java exception; true when there was one.
    static bool checkException(JNIEnv* env, const char* where);

    // A Java string as UTF-8, read through its UTF-16 chars (an unpaired
    // surrogate becomes U+FFFD). Null gives the empty text.
    static std::string jstring2string(JNIEnv* env, jstring str);
    // A new Java string from UTF-8 through UTF-16 (an invalid byte sequence
    // becomes U+FFFD). Null when the JVM can't make it (exception cleared).
    static jstring newString(JNIEnv* env, const std::string& text);

    static std::u16string utf8ToUtf16(const std::string& text);
    static std::string utf16ToUtf8(const char16_t* chars, size_t count);
};

// Deletes a local reference when the scope ends.
class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~JniLocalRef() {
        if (m_env && m_ref) m_env->DeleteLocalRef(m_ref);
    }
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;

private:
    JNIEnv* m_env;
    jobject m_ref;
};

}  // namespace eng
