/*
 * Creates the JVM at most once per process, under a lock, and makes it known to the JNI helper
 * before the platform natives are registered.
 */
#include "platform/java/JvmHost.h"

#include <mutex>

#include "core/platform/PlatformJni.h"
#include "engine/JniHelper.h"
#include "engine/Log.h"

namespace {
std::mutex s_mutex;
JavaVM* s_vm = nullptr;
bool s_tried = false;
}  // namespace

std::string JvmHost::standInJar() { return QC_PLATFORM_JAR; }

JavaVM* JvmHost::vm() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_vm;
}

JavaVM* JvmHost::start(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    std::lock_guard<std::mutex> lock(s_mutex);
    // The first attempt is final, even a failed one: later calls ignore their arguments and get
    // the same JVM, or null.
    if (s_tried) return s_vm;
    s_tried = true;

    std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xmx128m", "-XX:+UseSerialGC",
                                      "-XX:-UsePerfData", "-XX:TieredStopAtLevel=1"};
    texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        // The options point into texts, which must not change or go away until the JVM is created.
        options[i].optionString = const_cast<char*>(texts[i].c_str());
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM doesn't know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        ENG_LOG_ERROR("JNI_CreateJavaVM failed: %d", static_cast<int>(rc));
        return nullptr;
    }
    eng::JniHelper::setJavaVM(vm);
    // A failed registration is only logged; the JVM is still kept and returned.
    if (!registerPlatformNatives(env)) {
        ENG_LOG_ERROR("platform natives not registered (class path %s)", classPath.c_str());
    }
    s_vm = vm;
    return vm;
}
