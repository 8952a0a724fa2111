#pragma once
// The host's controls of the Java stand-in (com.quillop.platform.
// QuillopPlatformJNI), called through JNI on any attached thread. A missing
// text (std::nullopt) goes to Java as null.
#include <optional>
#include <string>
#include <vector>

class JavaPlatform {
public:
    using Text = std::optional<std::string>;

    static void reset();
    // The answer of action(id, ...); without one it answers "".
    static void setAnswer(int actionId, const Text& answer);
    // While set, action(id, ...) throws.
    static void setActionFails(int actionId, bool fails);
    // What login(...) delivers from a Java thread after delayMs.
    static void setLoginResult(int code, const Text& text, int delayMs = 0);
    // What pay(...) delivers after delayMs: code 1 succeeds (by default with
    // the goods of the request); another code fails with that code, then
    // sends onEvent(0, goods id). A missing text means the default.
    static void setPayResult(int code, const Text& text = std::nullopt, int delayMs = 0);

    // One callback from a fresh Java thread after delayMs.
    static void postLoginBack(int code, const Text& text, int delayMs = 0);
    static void postPayBack(int code, const Text& text, int delayMs = 0);
    static void postEvent(int code, const Text& text, int delayMs = 0);
    // onEvent(code, "<thread>:<n>") perThread times from each of threads
    // Java threads at once; returns the count once all are done.
    static int burst(int threads, int perThread, int code);
    // Waits until every delivery has run; false on time-out.
    static bool awaitIdle(int timeoutMs);

    // Every call of the native side, "name(arg,arg)" in order.
    static std::vector<std::string> callLog();
    // onEvent's answers on the delivery threads ("null" for null).
    static std::vector<std::string> eventAnswers();
    // What went wrong on the delivery threads.
    static std::vector<std::string> errors();
};
