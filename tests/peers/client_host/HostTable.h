#pragma once
// The table scene of the client host: the built table scene, with the
// player's presses the screens will make later (the arrangement chosen with
// the card rules' hints, leaving after the hands to play) and a trail line
// for each step of a hand. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/GameLayer/GameLayer.h"

class HostTable : public GameLayer {
public:
    ENG_CREATE_FUNC(HostTable)

    static ScenePreload getPreLoad();
    static eng::Node* preLoad();

    // Where trail lines go, and how many hands to play before leaving.
    static void setTrail(std::function<void(const std::string&)> trail) { s_trail = std::move(trail); }
    static void setHands(int hands) { s_hands = hands; }
    static int handsDone() { return s_handsDone; }
    // Once a frame from the host's loop: the coins after a hand, then leaving
    // when the hands to play are done.
    static void frame();
    // What went wrong at the table ("" while nothing did): the host ends.
    static const std::string& failure() { return s_failure; }

    void getTableInfo(Trandeck::Ans_OnEnterGame& snapshot) override;
    void onGameStart() override;
    void PlaySendPokerAnim(std::vector<PlayerPoker> deal) override;
    void SendPokerAminEnd(eng::Node* sender) override;
    void onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker patterns) override;
    void onUserCutOver(int seat, int type) override;

protected:
    void showResult(const std::string& result) override;

private:
    static std::function<void(const std::string&)> s_trail;
    static int s_hands;
    static int s_handsDone;
    // The player's coins and the table fee of the hand under way.
    struct HandCoins {
        int before = 0;
        int fee = 0;
        bool waiting = false;  // the result came; its coins not yet
        int atResult = 0;      // the coins shown when the result came
        int64_t waitUntilMs = 0;
    };
    static HandCoins s_coins;
    static std::string s_failure;
    std::vector<int> m_hand;
};
