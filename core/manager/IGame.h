#pragma once
// The table game's side: what the table proxy reports to the game (main thread).
#include <string>

#include "core/manager/GameRecords.h"
#include "core/manager/ITable.h"

// Action codes of IGame::onActionResult.
enum TableAction {
    TABLE_ACTION_SITDOWN = 1,
    TABLE_ACTION_STANDUP = 2,
    TABLE_ACTION_LEAVE = 3,
    TABLE_ACTION_READY = 4,
};

class IGame {
public:
    virtual ~IGame() { m_pTable = nullptr; }
    virtual ITable* getTable() { return m_pTable; }
    virtual void registTable(ITable* table) { m_pTable = table; }
    virtual void onPlayerEnter(bool /*seated*/, PlayerInfo /*info*/) {}
    virtual void onPlayerLeave(int /*userId*/) {}
    virtual void onPlayerSitDown(int /*userId*/, int /*seatId*/) {}
    virtual void onPlayerStandUp(int /*userId*/) {}
    virtual void onPlayerUpdate(PlayerInfo* /*info*/) {}
    virtual void onActionResult(int /*action*/, int /*retCode*/, const std::string& /*retMsg*/) {}
    virtual void onPlayerChat(int /*userId*/, const std::string& /*msg*/) {}
    virtual void onGameStart() {}
    virtual void onGameMessage(int /*param*/, int /*gameCmdId*/, const std::string& /*payload*/) {}
    virtual void onTrustee(int /*userId*/, bool /*on*/) {}
    virtual void onCardTask(CardTaskQuery /*task*/) {}
    virtual void onCardTaskFinish(CardTaskFinish /*finish*/) {}
    virtual void onTimeGiftOver() {}
    virtual void onStartTimeGift(bool /*running*/, int /*seconds*/) {}
    virtual void onGameEnd() {}
    virtual void onPlayerReady(int /*userId*/) {}

protected:
    ITable* m_pTable = nullptr;
};
