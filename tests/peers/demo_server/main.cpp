// The demo game server as a process of its own: settings from the command
// line, the listening port on standard output and in the port file.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sys/prctl.h>

#include "tests/peers/demo/DemoServer.h"

namespace {

std::atomic<bool> g_stop(false);

void onSignal(int) { g_stop.store(true); }

bool writePortFile(const std::string& path, int port) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp);
        out << port << "\n";
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Ends with the command that started it, even when that one is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    demo::Options options;
    std::string error;
    if (!options.parse(argc, argv, &error)) {
        std::cerr << "demo_server: " << error << "\n" << demo::Options::usage();
        return 2;
    }
    demo::DemoServer server(options);
    if (!server.listen(&error)) {
        std::cerr << "demo_server: " << error << std::endl;
        return 1;
    }
    if (!options.portFile.empty() && !writePortFile(options.portFile, server.port())) {
        std::cerr << "demo_server: cannot write the port file " << options.portFile << std::endl;
        return 1;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::cout << "demo_server: listening on 127.0.0.1:" << server.port() << " (seed " << options.seed
              << ", opponents " << options.opponents << ", speed " << options.speed << ")" << std::endl;
    server.run(g_stop);
    std::cout << "demo_server: stopped" << std::endl;
    return 0;
}
