/*
 * Gives native code a JNIEnv on the calling thread, finds static Java methods and converts strings
 * between UTF-8 and UTF-16. The VM pointer set at start-up is the root: getEnv() reads it and
 * attaches the thread if needed, and method lookup builds on getEnv(). Found methods go into a
 * table shared by all threads under a mutex and tied to the VM they came from. Text passes through
 * code points in both directions, with U+FFFD standing in for what cannot be decoded.
 */
#include "engine/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"

namespace eng {
namespace {

std::atomic<JavaVM*> s_vm{nullptr};
// Thread-specific slot whose destructor detaches the thread. pthread runs the destructor just for
// threads that stored a non-null value.
pthread_key_t s_detachKey;
pthread_once_t s_keyOnce = PTHREAD_ONCE_INIT;

// Thread exit of a thread this helper attached.
void detachAtThreadEnd(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

void makeKey() { pthread_key_create(&s_detachKey, &detachAtThreadEnd); }

constexpr char32_t kReplacement = 0xFFFD;

// Static methods found before, by class, name and signature: a global
// reference to the class and the method, for the VM they were found in.
// Finding a class costs the VM a search of its loaders on every call.
struct FoundMethod {
    jclass cls = nullptr;
    jmethodID method = nullptr;
};
// Guards both s_foundVm and s_found.
std::mutex s_foundMutex;
JavaVM* s_foundVm = nullptr;
std::unordered_map<std::string, FoundMethod> s_found;

// Class "a/b/C", method "run" and signature "()V" give "a/b/C.run()V". The class part has no dots
// left and the signature opens with a bracket, so different methods do not share a key.
std::string foundKey(const std::string& slashed, const char* name, const char* signature) {
    std::string key = slashed;
    key += '.';
    key += name;
    key += signature;
    return key;
}

bool lookUpFound(JNIEnv* env, const std::string& key, JniMethodInfo& info) {
    std::lock_guard<std::mutex> lock(s_foundMutex);
    // After a change of VM the stored references mean nothing to the new one, so the table counts
    // as empty until keepFound() resets it.
    if (s_foundVm != s_vm.load()) return false;
    auto it = s_found.find(key);
    if (it == s_found.end()) return false;
    // The caller deletes the class reference it receives, so it gets a local one of its own. The
    // global reference stays in the table, where it also keeps the class loaded and the method ID
    // valid.
    auto cls = static_cast<jclass>(env->NewLocalRef(it->second.cls));
    if (!cls) return false;
    info.env = env;
    info.classID = cls;
    info.methodID = it->second.method;
    return true;
}

void keepFound(JNIEnv* env, const std::string& key, jclass cls, jmethodID method) {
    std::lock_guard<std::mutex> lock(s_foundMutex);
    JavaVM* vm = s_vm.load();
    if (s_foundVm != vm) {
        // Another VM: the references belong to the old one, which is gone.
        s_found.clear();
        s_foundVm = vm;
    }
    // Two threads can miss the same key and both look it up. The second one stops here, before
    // making a global reference that no entry would own.
    if (s_found.count(key)) return;
    auto global = static_cast<jclass>(env->NewGlobalRef(cls));
    // Without a global reference the method is just not kept; the caller's lookup still succeeds.
    if (global) s_found.emplace(key, FoundMethod{global, method});
}

// Lead byte first, then six bits per following byte: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points from 0x10000 up become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its top ten
// bits give D83D and its low ten DE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { s_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return s_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = s_vm.load();
    if (!vm) {
        ENG_LOG_ERROR("no JavaVM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that is already attached, by Java or by an earlier call, returns here and gets no
    // detach hook. Detaching a thread that Java owns would pull it from under its Java frames.
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        ENG_LOG_ERROR("GetEnv failed: %d", static_cast<int>(got));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        ENG_LOG_ERROR("AttachCurrentThread failed");
        return nullptr;
    }
    pthread_once(&s_keyOnce, &makeKey);
    // The stored VM is what detachAtThreadEnd() receives. Without this the thread would end while
    // still attached.
    pthread_setspecific(s_detachKey, vm);
    return env;
}

bool JniHelper::checkException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before anything else, since most JNI calls are not allowed while an exception is
    // pending. The local reference in thrown keeps the object usable.
    env->ExceptionClear();
    std::string text = "?";
    if (thrown) {
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto str = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString() is Java code and can throw as well; the text then stays "?".
            if (!env->ExceptionCheck()) text = jstring2string(env, str);
            if (str) env->DeleteLocalRef(str);
        }
        // Drops whatever FindClass, GetMethodID or toString() raised, so the caller gets the env
        // back with nothing pending.
        env->ExceptionClear();
        if (objectClass) env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(thrown);
    }
    logPriority(LogPriority::Warn, "java exception in %s: %s", where ? where : "?", text.c_str());
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Reset first, so a false return leaves no stale class or method in info.
    info = JniMethodInfo();
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    // FindClass wants slashes. Normalising before the key is built also lets "a.b.C" and "a/b/C"
    // share one entry.
    std::string slashed(className);
    for (char& c : slashed)
        if (c == '.') c = '/';
    const std::string key = foundKey(slashed, methodName, signature);
    if (lookUpFound(env, key, info)) return true;
    jclass cls = env->FindClass(slashed.c_str());
    if (!cls) {
        checkException(env, "FindClass");
        logPriority(LogPriority::Warn, "class not found: %s", slashed.c_str());
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        checkException(env, "GetStaticMethodID");
        logPriority(LogPriority::Warn, "static method not found: %s.%s%s", slashed.c_str(), methodName, signature);
        env->DeleteLocalRef(cls);
        return false;
    }
    // The table makes its own global reference; the local cls passes to the caller through info.
    keepFound(env, key, cls, method);
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring str) {
    if (!env || !str) return std::string();
    // The chars from GetStringChars need not end in a zero, so the length has to be asked for
    // separately.
    jsize length = env->GetStringLength(str);
    const jchar* chars = env->GetStringChars(str, nullptr);
    if (!chars) {
        checkException(env, "GetStringChars");
        return std::string();
    }
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(str, chars);
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string wide = utf8ToUtf16(text);
    // NewStringUTF would expect JNI's modified UTF-8, which writes characters above U+FFFF
    // differently. Plain UTF-16 avoids that.
    jstring str = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!str) checkException(env, "NewString");
    return str;
}

std::u16string JniHelper::utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes, and four bytes make
    // two units.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (no overlongs,
        // no surrogates, nothing above U+10FFFF).
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            // E0 followed by less than A0 would encode a value below 0x800, and ED followed by
            // more than 9F would land in the surrogates at D800. The F0 and F4 limits below
            // likewise keep the result within 0x10000 to 0x10FFFF.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        // A stray continuation byte, C0, C1 or anything from F5 up cannot begin a sequence, so
        // that single byte is replaced.
        if (len == 0) {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: mask 1F for length 2, 0F for 3 and 07 for 4.
        char32_t cp = b & (0xFF >> (len + 1));
        size_t used = 1;
        bool ok = true;
        for (; used < len; ++used) {
            if (i + used >= n) {
                ok = false;
                break;
            }
            unsigned char c = s[i + used];
            unsigned char min = used == 1 ? lo : 0x80, max = used == 1 ? hi : 0xBF;
            if (c < min || c > max) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // A broken sequence gives one U+FFFD for the bytes that fit so far.
        appendUtf16(out, ok ? cp : kReplacement);
        // The byte that broke the sequence is not counted in used and is read again as a new
        // start. E2 82 41 gives one U+FFFD for the first two bytes, then "A".
        i += used;
    }
    return out;
}

std::string JniHelper::utf16ToUtf8(const char16_t* chars, size_t count) {
    std::string out;
    if (!chars) return out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t u = chars[i];
        // A high surrogate counts only with a low one right after it, inside count. D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (chars[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace eng
