#pragma once
// Table replies as the game-server connection reports them (main thread).
#include <string>

#include "core/manager/GameRecords.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class ITableEvent {
public:
    virtual void onPlayerChat(int /*serverId*/, int /*fromUserId*/, const std::string& /*msg*/) {}
    virtual void onEnterTable(int /*serverId*/, EnterTable* /*table*/) {}
    virtual void onLeaveTable(int /*serverId*/, int /*retCode*/, const std::string& /*retMsg*/) {}
    virtual void onSitdown(int /*serverId*/, int /*retCode*/, const std::string& /*retMsg*/) {}
    virtual void onStandup(int /*serverId*/, int /*retCode*/, const std::string& /*retMsg*/) {}
    virtual void onReady(int /*serverId*/, int /*retCode*/, const std::string& /*retMsg*/) {}
    virtual void onGameStart(int /*serverId*/) {}
    // envelope is a tutorial::Pro_GameMsg
    virtual void onGameMessage(int /*param*/, google::protobuf::MessageLite* /*envelope*/) {}
    virtual void onPlayerEnter(int /*serverId*/, PlayerInfo* /*info*/) {}
    virtual void onPlayerLeave(int /*serverId*/, int /*userId*/) {}
    virtual void onPlayerSitDown(int /*serverId*/, int /*userId*/, int /*seatId*/) {}
    virtual void onPlayerStandUp(int /*serverId*/, int /*userId*/) {}
    virtual void onPlayerUpdate(int /*serverId*/, PlayerInfo* /*info*/) {}
    virtual void onTrustee(int /*userId*/, bool /*on*/) {}
    virtual void onCardTask(CardTaskQuery /*task*/) {}
    virtual void onTaskFinish(CardTaskFinish /*finish*/) {}
    virtual void onQueryTimeGift(TimeGiftBQuery /*query*/) {}
    virtual void onGetTimeGift(TimeGiftGiving /*giving*/) {}
    virtual void onGameEnd(int /*serverId*/) {}
    virtual void onPlayerReady(int /*userId*/) {}

protected:
    ~ITableEvent() = default;
};
