#pragma once
// Shared pieces of the logic tests: a scene that records every call it gets,
// a table that records the requests made of it, and a fixture that builds a
// fresh logic with the loop on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/CGameLogic.h"
#include "Classes/GameInter.h"
#include "Trandeck.pb.h"
#include "core/manager/ITable.h"

// Records each call as one text line, arguments that matter included.
class RecordingInter : public GameInter {
public:
    std::vector<std::string> calls;
    // The text lines carry only counts for lists, so the full arguments are kept here. The "last"
    // members hold the latest call's data, while saves grows with every onReadySave.
    std::vector<PlayerPoker> lastDeal;
    std::vector<MoveAction> saves;
    std::vector<PlayerInfo> lastUsers;
    Trandeck::Ans_SeatCutPoker lastPatterns;
    // Optional. While it is null, statesSeen stays empty; once set, it must point to a living
    // logic for as long as calls can arrive.
    CGameLogic* logic = nullptr;
    // Game states the logic reports while it calls the scene.
    std::vector<int> statesSeen;
    // When set, the frame number of each call goes to frames.
    const int* frameNo = nullptr;
    // Entry i belongs to calls[i] only if frameNo was set before the first call and no table
    // writes into calls through its also pointer, since that path bypasses add().
    std::vector<int> frames;

    // Reads the state during the call itself, which shows whether the logic changed it before or
    // after telling the scene.
    void add(const std::string& s) {
        calls.push_back(s);
        if (logic) statesSeen.push_back(logic->getGameState());
        if (frameNo) frames.push_back(*frameNo);
    }
    static std::string n(int v) { return std::to_string(v); }

    // The kind comes first, then the user: "onPlayerState(6,5)" is kind 6 for user 5.
    void onPlayerState(PlayerGeneralAction a) override {
        add("onPlayerState(" + n(a.kind) + "," + n(a.info.userId) + ")");
    }
    void onSelfSitDown(PlayerInfo p) override { add("onSelfSitDown(" + n(p.userId) + "," + n(p.seatId) + ")"); }
    void onSelfStandup(PlayerInfo p) override { add("onSelfStandup(" + n(p.userId) + ")"); }
    void onGameStart() override { add("onGameStart"); }
    void getTableInfo(Trandeck::Ans_OnEnterGame& m) override {
        add("getTableInfo(" + n(m.tablestatus()) + ")");
    }
    // Only the seated players are kept whole; of the lookers the line holds just the number.
    void setUserInfo(std::vector<PlayerInfo> seated, std::vector<PlayerInfo> lookers) override {
        lastUsers = seated;
        add("setUserInfo(" + n(static_cast<int>(seated.size())) + "," + n(static_cast<int>(lookers.size())) + ")");
    }
    void onSetpaixingTask(int fares, int coins, std::string name, std::string desc) override {
        add("onSetpaixingTask(" + n(fares) + "," + n(coins) + "," + name + "," + desc + ")");
    }
    void onFinishPaixingTask(int fares, int coins) override {
        add("onFinishPaixingTask(" + n(fares) + "," + n(coins) + ")");
    }
    void SetPlayerInfo(int view, PlayerInfo& p) override {
        add("SetPlayerInfo(" + n(view) + "," + n(p.userId) + ")");
    }
    void SetGameState(int s) override { add("SetGameState(" + n(s) + ")"); }
    void onReadyNotic(int a, int b) override { add("onReadyNotic(" + n(a) + "," + n(b) + ")"); }
    void StartShowChat(int seat, std::string text) override {
        add("StartShowChat(" + n(seat) + "," + text + ")");
    }
    void ShowExp(int seat, int face) override { add("ShowExp(" + n(seat) + "," + n(face) + ")"); }
    void ClearPlayerInfo(int view) override { add("ClearPlayerInfo(" + n(view) + ")"); }
    void onReadySave(MoveAction m) override {
        saves.push_back(m);
        add("onReadySave(" + n(m.kind) + ")");
    }
    void ShowHoldPoker(bool b) override { add(std::string("ShowHoldPoker(") + (b ? "1" : "0") + ")"); }
    void PlaySendPokerAnim(std::vector<PlayerPoker> deal) override {
        lastDeal = deal;
        add("PlaySendPokerAnim(" + n(static_cast<int>(deal.size())) + ")");
    }
    void onUserCutOver(int seat, int x) override { add("onUserCutOver(" + n(seat) + "," + n(x) + ")"); }
    void onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker m) override {
        lastPatterns = m;
        add("onSaveNotiCutPocker(" + n(m.pattren_size()) + ")");
    }
};

// Records requests; sendGameMessage keeps the serialised message.
class RecordingTable : public ITable {
public:
    std::vector<std::string> calls;
    // Pairs of command and serialised bytes. The param of a message is found only in its calls
    // line.
    std::vector<std::pair<int, std::string>> gameMsgs;
    // Filled in by the test; getTableInfo() hands out a copy of it.
    EnterTableInfo info;
    // When set, every request also goes there (the scene's calls, to see
    // the order across both).
    std::vector<std::string>* also = nullptr;

    void add(const std::string& s) {
        calls.push_back(s);
        if (also) also->push_back(s);
    }

    // Reports 1 without leaving a line, as do the other requests that do not call add(), so
    // expected lists need not mention them.
    int reqSitdown(int) override { return 1; }
    int reqStandup() override { return 1; }
    int reqLeaveTable() override {
        add("reqLeaveTable");
        return 1;
    }
    int reqReady() override { return 1; }
    int reqTrustee(bool) override { return 1; }
    // Serialises at once, so the record does not depend on how long the sender keeps the message.
    // The partial form accepts unset required fields, and a null message is stored as an empty
    // string.
    int sendGameMessage(int param, int cmd, google::protobuf::MessageLite* m) override {
        add("sendGameMessage(" + std::to_string(param) + "," + std::to_string(cmd) + ")");
        gameMsgs.emplace_back(cmd, m ? m->SerializePartialAsString() : std::string());
        return 1;
    }
    int sendChatMessage(const std::string&) override { return 1; }
    EnterTableInfo getTableInfo() override { return info; }
    int reqGameTask() override {
        add("reqGameTask");
        return 1;
    }
    int reqGetTimeGift() override { return 1; }
    int reqTimeGift() override {
        add("reqTimeGift");
        return 1;
    }
    int reqChangeTable(int) override { return 1; }
    int reqCardTask() override { return 1; }
    // The lookups know nobody and leave the PlayerInfo argument untouched, while getViewSeatId()
    // returns the seat it was given, so view and seat are the same number here.
    bool isPlayer(int) override { return false; }
    bool getPlayerInfo(int, PlayerInfo&) override { return false; }
    int getViewSeatId(int s) override { return s; }
    void setTableCount(int) override {}
    int getViewIdByUserid(int) override { return -1; }
    bool getPlayerInfoBySeatID(int, PlayerInfo&) override { return false; }
};

// An empty nick is replaced by "p" and the id, so makePlayer(5, 1) is called "p5"; a player
// without a name has to be made by hand.
inline PlayerInfo makePlayer(int userId, int seat, const std::string& nick = "") {
    PlayerInfo p;
    p.userId = userId;
    p.seatId = seat;
    p.nickName = nick.empty() ? "p" + std::to_string(userId) : nick;
    return p;
}

// Uses the same partial form as sendGameMessage(), so the result can be compared directly with the
// bytes in gameMsgs.
inline std::string serialize(const google::protobuf::MessageLite& m) { return m.SerializePartialAsString(); }
