// The demo game server's side of the wire: the input is a client's byte
// stream, served on two connections without sockets while the tables' clock
// moves through a hand (start, deal, arrangements, settlement). Everything
// the server sends must split into whole packets.
#include <cstdint>
#include <string>

#include "fuzz/FuzzEnv.h"
#include "tests/peers/GsPeer.h"
#include "tests/peers/demo/DemoServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    static demo::Options options = [] {
        demo::Options o;
        o.speed = 1000;
        o.opponents = 2;
        return o;
    }();
    demo::DemoServer server(options);
    server.setLogSink([](const std::string&) {});
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Times in ms: the hand starts after 2, robots arrange after 3 and 4.5,
    // the arrangement limit is 30, the next hand comes 28 after the result.
    const int64_t times[] = {0, 1, 10, 10, 100, 200, 300};
    for (size_t i = 0; i < sizeof(times) / sizeof(times[0]); ++i) {
        server.serveBytes(1, i % 3 == 0 ? bytes : std::string(), times[i]);
        server.serveBytes(2, i == 0 ? bytes : std::string(), times[i]);
        for (int conn = 1; conn <= 2; ++conn) {
            std::string out = server.takeSent(conn);
            gspeer::split(out);
            FUZZ_CHECK(out.empty());
        }
    }
    return 0;
}
