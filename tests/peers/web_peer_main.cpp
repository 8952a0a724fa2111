// The HTTP test peer as its own process:
//   web_peer [--port N] --data DIR [--big-bytes N]
// Port 0 (the default) picks a free one; a port another process listens on
// is refused. Prints "listening on <port>"; on SIGINT or SIGTERM prints
// every request target it got and ends. Ends with the process that started
// it.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/peers/WebPeer.h"

namespace {

bool toNumber(const char* text, unsigned long long hi, unsigned long long* out) {
    if (!*text || *text == '-' || *text == '+') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || v > hi) return false;
    *out = v;
    return true;
}

int usage(const char* why) {
    std::fprintf(stderr, "web_peer: %s\nusage: web_peer [--port N] --data DIR [--big-bytes N]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The started-by process dies: this one follows (SIGTERM, taken below).
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 1;

    WebPeer::Options options;
    int port = 0;
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + arg).c_str());
        unsigned long long v = 0;
        if (arg == "--port") {
            if (!toNumber(argv[i + 1], 65535, &v)) return usage(("bad port " + std::string(argv[i + 1])).c_str());
            port = static_cast<int>(v);
        } else if (arg == "--data") {
            options.dataDir = argv[i + 1];
        } else if (arg == "--big-bytes") {
            if (!toNumber(argv[i + 1], 1ull << 32, &v)) return usage("bad --big-bytes");
            options.bigBytes = static_cast<size_t>(v);
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    if (options.dataDir.empty()) return usage("--data is needed");
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server threads start

    WebPeer peer(options);
    if (peer.start(port) < 0) {
        std::fprintf(stderr, "cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("listening on %d\n", peer.port());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&signals, &sig);
    for (const WebRequest& r : peer.requests()) std::printf("%s\n", r.target.c_str());
    peer.stop();
    return 0;
}
