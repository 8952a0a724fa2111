#pragma once
// Starts the process's JVM with the Java stand-in on its class path, for the
// tests and the client host. A process can start one JVM only.
#include <jni.h>

#include <string>
#include <vector>

class JvmHost {
public:
    // The jar the build makes from platform/java.
    static std::string standInJar();

    // Starts the JVM on the calling thread (which stays attached), hands it
    // to the engine's JNI helper and registers the platform natives. A
    // second call returns the JVM of the first. Null (logged) on failure.
    static JavaVM* start(const std::string& classPath = standInJar(),
                         const std::vector<std::string>& extraOptions = {});
    static JavaVM* vm();
};
