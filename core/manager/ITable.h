#pragma once
// Requests and lookups that the table game's logic may make of the table.
#include <string>

#include "core/manager/GameRecords.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class ITable {
public:
    virtual int reqSitdown(int seatId) = 0;
    virtual int reqStandup() = 0;
    virtual int reqLeaveTable() = 0;
    virtual int reqReady() = 0;
    virtual int reqTrustee(bool on) = 0;
    // Wraps the message in the table's game-message envelope (command 302).
    virtual int sendGameMessage(int param, int gameCmdId, google::protobuf::MessageLite* message) = 0;
    virtual int sendChatMessage(const std::string& text) = 0;
    virtual EnterTableInfo getTableInfo() = 0;
    virtual int reqGameTask() = 0;
    virtual int reqGetTimeGift() = 0;
    virtual int reqTimeGift() = 0;
    // A negative scene id means the entered table's scene.
    virtual int reqChangeTable(int sceneId) = 0;
    virtual int reqCardTask() = 0;
    virtual bool isPlayer(int userId) = 0;
    virtual bool getPlayerInfo(int userId, PlayerInfo& out) = 0;
    // -1 for a seat outside the table's seats.
    virtual int getViewSeatId(int seatId) = 0;
    virtual void setTableCount(int seats) = 0;
    virtual int getViewIdByUserid(int userId) = 0;
    virtual bool getPlayerInfoBySeatID(int seatId, PlayerInfo& out) = 0;

protected:
    ~ITable() = default;
};
