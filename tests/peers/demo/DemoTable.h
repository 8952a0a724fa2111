#pragma once
// One table of the demo game server: up to four seats (robots and players on
// connections) and the hand cycle: start, deal, arrangement patterns, seats
// finishing, settlement, and the next hand after a pause.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Table.pb.h"
#include "Trandeck.pb.h"
#include "tests/peers/demo/DemoOptions.h"
#include "tests/peers/demo/DemoRules.h"

namespace demo {

struct Player {
    int userId = 0;
    std::string nick;
    std::string head = "0";  // head picture number as text
    int sex = 0;
    int coins = 0;
    int points = 0;
    int wins = 0, losses = 0, draws = 0;
    int conn = -1;  // -1: a robot
};

// What a table sends goes through the server.
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void send(int conn, int cmdId, int param, const std::string& body) = 0;
    // Closes a connection abruptly once the current step is over.
    virtual void drop(int conn) = 0;
    virtual void log(const std::string& line) = 0;
};

class DemoTable {
public:
    DemoTable(int sceneId, int tableId, const std::string& name, int baseCoins, int ticket,
              const Options& options, Outbox& out);

    int sceneId() const { return m_sceneId; }
    int tableId() const { return m_tableId; }
    int roomId() const { return m_sceneId; }
    const std::string& name() const { return m_name; }
    int seatedCount() const;
    bool hasFreeSeat() const;
    bool has(int conn) const { return seatOf(conn) >= 0 || lookerOf(conn) >= 0; }
    int handsPlayed() const { return m_hands; }

    void seatRobot(int seat, const Player& robot);
    // Seats the player (the wanted seat when free) and sends the entry reply,
    // the snapshot and the news to the others. False when the table is full.
    bool enter(const Player& player, int wantedSeat, int param, int gameId);
    // The player leaves (request or lost connection); mid-hand the seat is
    // arranged for him and freed after the settlement.
    void leave(int conn);
    void chat(int conn, const std::string& text);
    void ready(int conn);
    void submit(int conn, const Trandeck::PokerP& rows);
    // Moves the hand on; called often (at least every 100 ms).
    void tick(int64_t nowMs);

    // Standing up (command 204) between hands keeps the player at the table
    // as a looker; sitting down (203) takes a free seat. Answered with the
    // request's param; the table hears 214 / 213.
    void standUp(int conn, int param);
    void sitDown(int conn, int seat, int param);
    bool isLooker(int conn) const { return lookerOf(conn) >= 0; }

private:
    struct Seat {
        bool used = false;
        Player player;
        bool inHand = false;
        bool leaving = false;
        bool done = false;
        Cards cards;
        int special = 0;
        Rows rows;
        int64_t robotDue = 0;
    };
    enum Phase { kWaiting = 0, kArranging = 4, kShowing = 5 };

    int seatOf(int conn) const;
    int64_t scaled(int64_t ms) const;
    tutorial::Ans_TablePlayerInfo info(int seat) const;
    void broadcast(int cmdId, const std::string& body, int except = -1);
    void broadcastGame(int gameCmd, const std::string& body);
    std::string gameMessage(int gameCmd, const std::string& payload) const;
    void startHand(int64_t now);
    void finish(int seat, const char* how);
    void settleHand(int64_t now);
    void freeSeat(int seat);
    // After a settlement a robot leaves and a new one takes its seat.
    void robotSwap(int64_t now);

    int m_sceneId;
    int m_tableId;
    std::string m_name;
    int m_baseCoins;
    int m_ticket;
    const Options& m_options;
    Outbox& m_out;
    Seat m_seats[4];
    std::mt19937 m_rng;
    Phase m_phase = kWaiting;
    int64_t m_due = 0;
    int m_hands = 0;
    // The robot swap between hands: the seat, and when it leaves and when
    // the newcomer sits (0: nothing pending).
    int m_swapSeat = -1;
    int64_t m_swapLeaveAt = 0;
    int64_t m_swapJoinAt = 0;
    int m_robotsJoined = 0;

    // Lookers, the hand's notice and its table task.
    int lookerOf(int conn) const;
    void answer(int conn, int cmdId, int param, int code, const std::string& text);
    void handNews();
    void taskResult(const Trandeck::Ans_Result& result);
    std::vector<Player> m_lookers;
};

}  // namespace demo
