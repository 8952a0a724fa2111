#pragma once
// The table scene of the client host: the built table scene, with the
// player's presses the screens will make later (the arrangement chosen with
// the card rules' hints, leaving after the hands to play) and a trail line
// for each step of a hand. Main thread only.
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

    void getTableInfo(Trandeck::Ans_OnEnterGame& snapshot) override;
    void onGameStart() override;
    void PlaySendPokerAnim(std::vector<PlayerPoker> deal) override;
    void SendPokerAminEnd(eng::Node* sender) override;
    void onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker patterns) override;
    void onUserCutOver(int seat, int type) override;

    // The comparison's end and the result panel: trailed, next tapped.
    void onCompairendCallBack(eng::Node* sender) override;
    void onNextCallBack(eng::Ref* sender) override;

private:
    void tapNext(float dt);
    void handEnded();

    static std::function<void(const std::string&)> s_trail;
    static int s_hands;
    static int s_handsDone;
    std::vector<int> m_hand;
};
