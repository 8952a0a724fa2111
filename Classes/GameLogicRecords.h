#pragma once
// Records queued inside the table game's logic and handed between the logic
// and the table scene. All are plain values, copied in and out.
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"

// Player event kinds.
enum {
    kPlayerEnter = 1,
    kPlayerUpdate = 2,
    kPlayerLeave = 3,
    kPlayerSitDown = 6,
    kPlayerStandUp = 7,
};

// Game command ids of the table game.
enum {
    kCmdHandStart = 300,  // local: queued by onGameStart
    kCmdCutPokerOver = 1100,
    kCmdEnterGame = 1200,
    kCmdDealPocker = 1202,
    kCmdSeatCutPoker = 1203,
    kCmdOneCutOver = 1204,
    kCmdResult = 1206,
};

// One queued game message. A hand start is queued locally with cmd 300 and
// local set; a server message never has local set, so a server command 300
// is not taken for a hand start.
struct GameMsg {
    int cmd = 0;
    std::string data;
    bool local = false;
};

struct ChatMsg {
    int userId = 0;
    std::string text;
};

struct PlayerGeneralAction {
    int kind = 0;
    PlayerInfo info;
};

// Handed to GameInter::onReadyNotic in order.
struct Actiontype {
    int first = 0;
    int second = 0;
};

// One seat of a deal.
struct PlayerPoker {
    int viewSeat = 0;
    std::vector<int> cards;
};

// kind 1: a hand result follows (data = serialised Trandeck::Ans_Result);
// kind 2: the own player has left the table (data empty).
struct MoveAction {
    int kind = 0;
    std::string data;
};

// The own arrangement, from the table scene.
struct GPockerInfo {
    int dun1 = 0;
    int dun2 = 0;
    int dun3 = 0;
    std::vector<int> cards;  // eight cards in row order: 2, 3, 3
};
