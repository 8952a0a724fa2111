#pragma once
// A scripted client of the test kind: plays one session against a game
// server with the test peers' framing and prints a trail of what happens.
// It stands in for the client host until that exists.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/peers/GsPeer.h"

namespace demo {

struct ClientOptions {
    int port = 0;
    int userId = 10001;
    std::string nick = "Tester";
    int sceneId = 11;
    int hands = 1;        // hands to play before leaving the table
    int timeoutSec = 60;  // the whole session
};

// Exit codes of a session.
enum SessionResult {
    kSessionDone = 0,
    kSessionNoConnect = 2,
    kSessionClosed = 3,
    kSessionTimedOut = 4,
    kSessionRefused = 5,
    kSessionBadResult = 6,
};

class ScriptedClient {
public:
    explicit ScriptedClient(const ClientOptions& options) : m_options(options) {}
    ~ScriptedClient();
    int run();

private:
    void say(const std::string& line);
    void sendPacket(int cmdId, const std::string& body, int bodyFlag = 2);
    bool onPacket(const gspeer::Packet& p);  // false: the session ends
    bool onGameMessage(int gameCmd, const std::string& payload);

    ClientOptions m_options;
    int m_fd = -1;
    std::string m_in;
    int m_result = kSessionDone;
    int m_openingLeft = 0;
    int m_roomId = 0, m_tableId = 0, m_seat = -1;
    int m_handsDone = 0;
    bool m_inHand = false;
    bool m_leaving = false;
    bool m_heartbeatSeen = false;
    std::vector<int> m_hand;
};

}  // namespace demo
