/*
 * Turns name and value pairs from the command line into the fields of Options, checking number
 * ranges on the way. Parsing stops at the first problem and reports it through error.
 */
#include "tests/peers/demo/DemoOptions.h"

#include <cerrno>
#include <cstdlib>

namespace demo {

namespace {

bool toLong(const std::string& text, long lo, long hi, long* out) {
    // Without this check an empty text would pass as 0, since strtol would stop at once on the
    // terminator.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

std::string Options::usage() {
    return "usage: demo_server [--port N] [--port-file PATH] [--opponents 0..3] [--seed N]\n"
           "                   [--speed X] [--hands N] [--drop-in-hand N] [--game-id N]\n";
}

bool Options::parse(int argc, char** argv, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so this runs before the name is looked at.
        if (i + 1 >= argc) {
            *error = "missing value after " + arg;
            return false;
        }
        std::string value = argv[++i];
        long v = 0;
        bool ok = true;
        if (arg == "--port") {
            // The field is assigned before ok is tested: a rejected number leaves it at 0, not at
            // its default. Do not use the options after parse returns false.
            ok = toLong(value, 0, 65535, &v);
            port = static_cast<int>(v);
        } else if (arg == "--port-file") {
            portFile = value;
        } else if (arg == "--opponents") {
            ok = toLong(value, 0, 3, &v);
            opponents = static_cast<int>(v);
        } else if (arg == "--seed") {
            ok = toLong(value, 0, 4294967295L, &v);
            seed = static_cast<uint32_t>(v);
        } else if (arg == "--speed") {
            char* end = nullptr;
            speed = std::strtod(value.c_str(), &end);
            ok = *end == '\0' && speed >= 0.01 && speed <= 1000;
        } else if (arg == "--hands") {
            ok = toLong(value, 0, 1000000, &v);
            hands = static_cast<int>(v);
        } else if (arg == "--drop-in-hand") {
            ok = toLong(value, 0, 1000000, &v);
            dropInHand = static_cast<int>(v);
        } else if (arg == "--game-id") {
            ok = toLong(value, 0, 2147483647L, &v);
            gameId = static_cast<int>(v);
        } else {
            *error = "unknown argument " + arg;
            return false;
        }
        if (!ok) {
            *error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    return true;
}

}  // namespace demo
