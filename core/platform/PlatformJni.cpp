#include "core/platform/PlatformJni.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/platform/PlatCallGate.h"
#include "engine/JniHelper.h"
#include "engine/Log.h"

using eng::JniHelper;
using eng::JniMethodInfo;

const char* const kPlatformJavaClass = "com/quillop/platform/QuillopPlatformJNI";

namespace {

std::string callAction(int actionId, const std::string& text);

// Actions posted for the platform call thread, run there in order. Every
// other call into Java first waits until the posted ones have run, so the
// Java side sees the calls in the order they were made. A post does not
// wake the thread (the wake-up took 20-270 us of the frame the arranging
// opens in): the loop wakes it between frames, a flush wakes it, and it
// looks for posts every kPoll by itself.
class Poster {
public:
    // The thread starts with the first call into Java of any kind, not with
    // the first post: starting it took some 70 us of the frame the
    // arranging opens in (the first vibration).
    Poster() : m_thread([this] { run(); }) {}
    ~Poster() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }
    void post(int actionId, std::string text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back(actionId, std::move(text));
        ++m_posted;
    }
    void flush() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_thread.joinable() && std::this_thread::get_id() == m_thread.get_id()) return;
        const uint64_t mark = m_posted;
        if (m_ran >= mark) return;
        m_wake.notify_one();
        m_done.wait(lock, [&] { return m_ran >= mark; });
    }
    void wake() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_ran >= m_posted) return;
        }
        m_wake.notify_one();
    }

private:
    static constexpr std::chrono::milliseconds kPoll{50};
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_wake.wait_for(lock, kPoll, [&] { return m_stop || !m_calls.empty(); })) continue;
            if (m_calls.empty()) return;
            std::pair<int, std::string> call = std::move(m_calls.front());
            m_calls.pop_front();
            lock.unlock();
            try {
                callAction(call.first, call.second);
            } catch (const std::exception& e) {
                ENG_LOG_ERROR("posted action %d failed: %s", call.first, e.what());
            }
            lock.lock();
            ++m_ran;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<std::pair<int, std::string>> m_calls;
    uint64_t m_posted = 0, m_ran = 0;
    bool m_stop = false;
    std::thread m_thread;
};

Poster& poster() {
    static Poster p;
    return p;
}

// Calls a static void method with the given arguments; nothing when the
// method is missing.
template <typename... Args>
void callStaticVoid(const char* name, const char* signature, Args... args) {
    poster().flush();
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kPlatformJavaClass, name, signature)) return;
    t.env->CallStaticVoidMethod(t.classID, t.methodID, args...);
    JniHelper::checkException(t.env, name);
    t.env->DeleteLocalRef(t.classID);
}

// The callback's text, copied; its local reference is deleted.
std::string takeText(JNIEnv* env, jstring text) {
    std::string copy = JniHelper::jstring2string(env, text);
    env->DeleteLocalRef(text);
    return copy;
}

}  // namespace

void loginJNI(bool flag) { callStaticVoid("login", "(Z)V", static_cast<jboolean>(flag)); }

void logoutJNI(bool flag) { callStaticVoid("logout", "(Z)V", static_cast<jboolean>(flag)); }

void autoLoginJNI() { callStaticVoid("autoLogin", "()V"); }

void payJNI(std::string goods) {
    poster().flush();
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kPlatformJavaClass, "pay", "(Ljava/lang/String;)V")) return;
    jstring arg = JniHelper::newString(t.env, goods);
    if (arg) {
        t.env->CallStaticVoidMethod(t.classID, t.methodID, arg);
        JniHelper::checkException(t.env, "pay");
        t.env->DeleteLocalRef(arg);
    }
    t.env->DeleteLocalRef(t.classID);
}

std::string actionJNI(int actionId, std::string text) {
    poster().flush();
    return callAction(actionId, text);
}

void postActionJNI(int actionId, std::string text) { poster().post(actionId, std::move(text)); }

void flushPostedJNI() { poster().flush(); }

void wakePostedJNI() { poster().wake(); }

namespace {

std::string callAction(int actionId, const std::string& text) {
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kPlatformJavaClass, "action", "(ILjava/lang/String;)Ljava/lang/String;"))
        return std::string();
    std::string answer;
    jstring arg = JniHelper::newString(t.env, text);
    if (arg) {
        auto ret = static_cast<jstring>(t.env->CallStaticObjectMethod(t.classID, t.methodID, jint(actionId), arg));
        if (!JniHelper::checkException(t.env, "action")) answer = JniHelper::jstring2string(t.env, ret);
        if (ret) t.env->DeleteLocalRef(ret);
        t.env->DeleteLocalRef(arg);
    }
    t.env->DeleteLocalRef(t.classID);
    return answer;
}

}  // namespace

bool registerPlatformNatives(JNIEnv* env) {
    if (!env) return false;
    jclass cls = env->FindClass(kPlatformJavaClass);
    if (!cls) {
        JniHelper::checkException(env, "FindClass");
        ENG_LOG_ERROR("platform class %s not found; natives not registered", kPlatformJavaClass);
        return false;
    }
    JNINativeMethod methods[] = {
        {const_cast<char*>("onLoginBack"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quillop_platform_QuillopPlatformJNI_onLoginBack)},
        {const_cast<char*>("onPayBack"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quillop_platform_QuillopPlatformJNI_onPayBack)},
        {const_cast<char*>("onEvent"), const_cast<char*>("(ILjava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(&Java_com_quillop_platform_QuillopPlatformJNI_onEvent)},
    };
    bool ok = env->RegisterNatives(cls, methods, 3) == JNI_OK;
    if (!ok) {
        JniHelper::checkException(env, "RegisterNatives");
        ENG_LOG_ERROR("RegisterNatives failed for %s", kPlatformJavaClass);
    }
    env->DeleteLocalRef(cls);
    return ok;
}

namespace {

// Java threads: copies the text and hands it to the bridge; a null text or
// no bridge is logged and dropped. No C++ exception leaves a native callback.
template <typename Forward>
void forwardToBridge(JNIEnv* env, jstring text, const char* nullLine, Forward forward) {
    if (!text) {
        ENG_LOG("%s", nullLine);
        return;
    }
    try {
        std::string copy = takeText(env, text);
        platgate::Entry bridge;
        if (!bridge.get()) {
            ENG_LOG("g_pPlat is null");
            return;
        }
        forward(bridge.get(), copy);
    } catch (const std::exception& e) {
        ENG_LOG_ERROR("platform callback failed: %s", e.what());
    }
}

}  // namespace

// Java threads.
JNIEXPORT void JNICALL Java_com_quillop_platform_QuillopPlatformJNI_onLoginBack(JNIEnv* env, jclass, jint code,
                                                                               jstring text) {
    ENG_LOG("on login back enter");
    forwardToBridge(env, text, "login back the jloginBack is null",
                    [code](IPlat* plat, const std::string& copy) { plat->onLoginBack(code, copy); });
}

// Java threads.
JNIEXPORT void JNICALL Java_com_quillop_platform_QuillopPlatformJNI_onPayBack(JNIEnv* env, jclass, jint code,
                                                                             jstring text) {
    ENG_LOG("JNI onpayBack");
    forwardToBridge(env, text, "pay back the jloginBack is null",
                    [code](IPlat* plat, const std::string& copy) { plat->onPayBack(code, copy); });
}

// Java threads. Answers a Java string, never null.
JNIEXPORT jstring JNICALL Java_com_quillop_platform_QuillopPlatformJNI_onEvent(JNIEnv* env, jclass, jint code,
                                                                              jstring text) {
    std::string answer;
    if (!text) {
        ENG_LOG("login back the jloginBack is null");
    } else {
        try {
            std::string copy = takeText(env, text);
            platgate::Entry bridge;
            if (bridge.get()) answer = bridge.get()->onEventBack(code, copy);
        } catch (const std::exception& e) {
            ENG_LOG_ERROR("event callback failed: %s", e.what());
        }
    }
    return JniHelper::newString(env, answer);
}

// The JVM's thread loading the library.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    return registerPlatformNatives(env) ? JNI_VERSION_1_6 : JNI_ERR;
}
