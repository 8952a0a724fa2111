// The scripted client as a process: plays one session against a game server
// on loopback; the exit status says how it ended.
#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/peers/demo_client/ScriptedClient.h"

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // ends with the command that started it
    demo::ClientOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        int v = std::atoi(argv[i + 1]);
        if (arg == "--port") options.port = v;
        else if (arg == "--user") options.userId = v;
        else if (arg == "--scene") options.sceneId = v;
        else if (arg == "--hands") options.hands = v;
        else if (arg == "--timeout") options.timeoutSec = v;
        else if (arg == "--nick") options.nick = argv[i + 1];
        else {
            std::cerr << "usage: demo_client --port N [--user N] [--nick S] [--scene N] [--hands N] [--timeout S]\n";
            return 2;
        }
    }
    if (options.port <= 0 || options.hands < 1 || options.timeoutSec < 1) {
        std::cerr << "demo_client: --port, --hands and --timeout must be positive\n";
        return 2;
    }
    demo::ScriptedClient client(options);
    return client.run();
}
