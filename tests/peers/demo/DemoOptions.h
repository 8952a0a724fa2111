#pragma once
// Command-line settings of the demo game server.
#include <cstdint>
#include <string>

namespace demo {

struct Options {
    int port = 0;              // 0: a free port, written to portFile
    std::string portFile;      // where the listening port is written once ready
    int opponents = 3;         // robots at each table, 0..3
    uint32_t seed = 1;         // the same seed gives the same session
    double speed = 1.0;        // every pause of the server divided by this
    int hands = 0;             // hands a table plays, 0 without end
    int dropInHand = 0;        // closes the players' connections after that hand's deal
    int gameId = 1;            // the game the server serves

    // Fills the options; false with a message on a bad or unknown argument.
    bool parse(int argc, char** argv, std::string* error);
    static std::string usage();
};

}  // namespace demo
