// The HTTP test peer as its own process:
//   web_peer --port N --data DIR [--big-bytes N]
// Port 0 picks a free one. Prints "listening on <port>"; on SIGINT or
// SIGTERM prints every request target it got and ends.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/peers/WebPeer.h"

int main(int argc, char** argv) {
    WebPeer::Options options;
    int port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port")) {
            port = std::atoi(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--data")) {
            options.dataDir = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--big-bytes")) {
            options.bigBytes = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "usage: web_peer --port N --data DIR [--big-bytes N]\n");
        return 2;
    }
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
