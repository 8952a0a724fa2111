#pragma once
// The demo game server: listens on loopback, frames packets with the test
// peers' own encoder (not the client's), logs players in, answers the hall's
// requests and seats players at tables where robots play real hands.
// Single-threaded: one poll loop serves every connection and table.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/peers/GsPeer.h"
#include "tests/peers/demo/DemoHall.h"
#include "tests/peers/demo/DemoMail.h"
#include "tests/peers/demo/DemoOptions.h"
#include "tests/peers/demo/DemoTable.h"

namespace tutorial {
class Req_EnterTable;
}

namespace demo {

class DemoServer : public Outbox {
public:
    explicit DemoServer(const Options& options);
    ~DemoServer() override;
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Binds 127.0.0.1 on the configured port (0: a free one).
    bool listen(std::string* error);
    int port() const { return m_port; }
    // Serves until stop becomes true (checked at least every 100 ms).
    void run(const std::atomic<bool>& stop);
    // Where log lines go; standard error by default.
    void setLogSink(std::function<void(const std::string&)> sink) { m_logSink = std::move(sink); }

    // Packets as if they arrived on connection conn (opened without a socket
    // when new), then the tables' step at nowMs. For the fuzz target.
    void serveBytes(int conn, const std::string& bytes, int64_t nowMs);
    // What a connection without a socket was sent since the last call.
    std::string takeSent(int conn);

    void send(int conn, int cmdId, int param, const std::string& body) override;
    void drop(int conn) override;
    void log(const std::string& line) override;

private:
    struct Conn {
        int fd = -1;
        std::string in;
        std::string out;
        bool loggedIn = false;
        bool closeWhenFlushed = false;
        bool dead = false;
        Player player;
        DemoTable* table = nullptr;
        bool greeted = false;  // the hall's notice and toast were sent
        DemoMailbox mail;
        // The hall's offers and the match.
        bool attendanceTaken = false;
        bool matchSignedUp = false;
        bool giftTaken = false;  // the time gift was granted
    };
    // Attendance award, the ladder once taken, match sign-up, cancel and
    // count; false for other commands.
    bool offerReply(int id, Conn& c, const gspeer::Packet& p);
    // The time gift's state (118) and its grant (117); false for other commands.
    bool giftReply(int id, Conn& c, const gspeer::Packet& p);

    void step(int timeoutMs);
    // One ticker notice and one toast push, when the client first asks for
    // its fares (it is on the login screen by then).
    void greet(int id, Conn& c);
    void acceptClients();
    void readFrom(int id, Conn& c);
    void receive(int id, Conn& c, const char* data, size_t n);
    void flush(Conn& c);
    void reap();
    void handle(int id, Conn& c, const gspeer::Packet& p);
    void login(int id, Conn& c, const gspeer::Packet& p);
    void enterTable(int id, Conn& c, int sceneId, int tableId, int seatId, int param, DemoTable* avoid);
    void leaveTable(int id, Conn& c);
    void sendError(int id, int cmdId, int param, int code, const std::string& text);
    void sendNormal(int id, int cmdId, int param, int code, const std::string& text);
    DemoTable* findTable(int tableId);

    // Tables opened when a scene's are full, and the kick of an older login.
    DemoTable* openTable(const SceneDef& scene);
    void kickOlder(int id, int userId);

    Options m_options;
    int m_listen = -1;
    int m_port = 0;
    int m_nextId = 1;
    std::map<int, Conn> m_conns;
    std::vector<std::unique_ptr<DemoTable>> m_tables;
    std::vector<Player> m_robots;
    std::mt19937 m_rng;
    int m_nextRobotId = 900001;
    std::function<void(const std::string&)> m_logSink;
};

}  // namespace demo
