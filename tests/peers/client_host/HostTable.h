#pragma once
// The table scene of the client host: the built table scene, with the
// player's taps on the arranging panel (the first suggestion, else the hint
// and row buttons, then submit), after the hands to play a phrase by the chat
// panel (the own bubble trailed) and leaving, and a
// trail line for each step of a hand. Main thread only.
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
    // A press the host could not make at the table.
    static bool failed() { return s_failed; }
    // Between frames: the trail lines of the frame just ended that are
    // written out of it (a hand's start, the cards dealt), so that the
    // host's own formatting is not timed as the client's frame.
    static void afterFrame();

    void onGameStart() override;
    void PlaySendPokerAnim(std::vector<PlayerPoker> deal) override;
    void SendPokerAminEnd(eng::Node* sender) override;
    void onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker patterns) override;
    void onUserCutOver(int seat, int type) override;
    // Between frames: once the panel is open, arranges by taps and submits.
    void arrangeStep();

    // The comparison's end and the result panel: trailed, next tapped.
    void onCompairendCallBack(eng::Node* sender) override;
    void onNextCallBack(eng::Ref* sender) override;
    // Trails the table labels and the seat heads as they change; after the
    // first result panel's next, taps a robot's head and trails its detail.
    void update(float dt) override;

private:
    void tapNext(float dt);
    void handEnded();
    void handResultTrail(const Trandeck::Ans_Result& result);

    static std::function<void(const std::string&)> s_trail;
    static std::vector<std::function<void()>> s_afterFrame;
    static int s_hands;
    static int s_handsDone;
    static bool s_failed;
    // The player's coins at the hand's start and its table fee.
    struct HandCoins {
        int before = 0;
        int fee = 0;
    };
    static HandCoins s_coins;
    std::vector<int> m_hand;

    // Seat heads and the player detail.
    std::string headsText() const;
    const std::string* headWhat(int seat) const;
    // Since the last call (at first: since no heads): a head's text came,
    // went or changed.
    bool headsChanged();
    struct HeadSeen {
        bool present = false;
        std::string what;
    };
    HeadSeen m_headsSeen[4];
    void stepDetail();
    void leaveTable();
    bool m_labelsTrailed = false;
    bool m_ownTurnTrailed = false;
    enum { kNoResultYet, kTapHead, kDetailOpen, kDetailDone } m_detail = kNoResultYet;
    int m_detailFrames = 0;
    bool m_leaveWhenDone = false;
    bool m_arranged = false;

    // After the last hand, before leaving: the chat button, the first
    // phrase, the own bubble that the server's echo shows.
    void stepChat();
    enum { kNoChat, kChatOpen, kChatSent, kChatDone } m_chat = kNoChat;
    int m_chatFrames = 0;

    // Around the hand: the task counter, the toasts, the banner, the table
    // task's result and the time gift, which the player taps open once ready.
public:
    void onGameEvent(int key, int eventId, void* data) override;
    void onFinishPaixingTask(int fares, int coins) override;

private:
    void aroundTheHand();
    void trailToasts();
    std::string m_bannerLine, m_taskBannerLine;
    std::string m_counterText;  // the counter label as last trailed
    bool m_counterShown = false;
    size_t m_toastsSeen = 0;
    bool m_toastsStarted = false;
    int m_toastCheck = 0;  // frames until the toasts are looked at
    bool m_giftTapped = false;
    bool m_handsTapped = false;  // the hand-count task and more-coins buttons
    bool m_giftFlightTrailed = false;
};
