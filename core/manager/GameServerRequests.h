#pragma once
// Request builders of the game-server protocol: each fills one request
// message and returns the packet's command id, header param, body flag and
// body. GameServer frames and sends them.
#include <string>
#include <vector>

#include "core/manager/PlatUserInfo.h"
#include "core/net/MsgHead.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

enum GSBodyFlag {
    GS_BODY_EMPTY = MSG_BODY_EMPTY,
    GS_BODY_MESSAGE = MSG_BODY_PROTO,
};

struct GSRequest {
    int cmdId = 0;
    int param = 0;
    int bodyFlag = GS_BODY_MESSAGE;
    std::string body;
};

namespace gsreq {

// Connection and login
GSRequest accountLogin(int param, int gameId, const PlatUserInfo& account, const std::string& pf);
GSRequest heartBeat();

// Items and goods
GSRequest reqPropList();
GSRequest reqUseProp(int itemId);
GSRequest reqSaleProp(int itemId);
GSRequest reqPropEffect();
GSRequest reqBuyProp(int itemId, int count);
GSRequest reqMoneyBuyProp();
GSRequest reqQuTimeLimitProp(int gameId);
GSRequest reqGetTimeLimitProp(int gameId, int ticket);

// Tasks, gifts and rewards
GSRequest reqGameTask(int param);
GSRequest getTimeGift(int param);
GSRequest reqTimeGift(int param);
GSRequest reqBankruptyProtect(int check);
GSRequest reqAchieve(int param);
GSRequest reqCardTask();
GSRequest reqKeepLoginAward(int gameId);
GSRequest reqGetKeepLogin(int gameId);
GSRequest reqFirst7Day();
GSRequest reqGetFirst7Day(int day);

// Mail
GSRequest reqMailCount();
GSRequest reqMailContent(int typeId);
// Sends the first count ids; count is clamped to the list.
GSRequest reqDelMail(const std::vector<int>& ids, int count);

// Hall and table
GSRequest reqEnterTable(int param, int roomId, int tableId, int seatId, int sceneId);
GSRequest reqTableList(int param, int gameId, int sceneId);
GSRequest reqSendChat(int param, int roomId, int tableId, const std::string& text);
GSRequest reqSitDown(int param, int roomId, int tableId, int seatId);
GSRequest reqStandUp(int param, int roomId, int tableId);
GSRequest reqLeaveTable(int param, int roomId, int tableId);
// Readiness goes out twice: command 208, then 319 with the same body and param.
std::vector<GSRequest> reqPrepare(int param, int roomId, int tableId);
GSRequest reqSearchTable(int tableId);
GSRequest reqSceneCount();
GSRequest reqTrustee(int roomId, int tableId, bool on);
GSRequest reqChangeDesk(int gameId, int sceneId, int roomId, int tableId);
GSRequest sendGameMessage(int param, const google::protobuf::MessageLite& message);

// Fares
GSRequest reqSearchMyFare(int gameId);
GSRequest reqApllyFare(int gameId, const std::string& ukey, int number);
GSRequest reqSearchGameReFare(int gameId);
GSRequest reqStarFare(int gameId, int type);

// Ranks
GSRequest reqMyRank(int gameId, int userId);
GSRequest reqMRZX(int gameId, int userId);
GSRequest reqCoinRank(int gameId, int userId);
GSRequest reqPointRank(int gameId, int userId);
GSRequest reqAchieveRank(int gameId, int userId);

// Matches
GSRequest reqMatchApply(int gameId, int matchId);
GSRequest reqMatchCancle(int gameId, int matchId);
GSRequest reqMatchExit(int gameId, int matchId);
GSRequest reqMatchApplyInfo(int gameId);
GSRequest reqMatchUserInfo(int gameId, int matchId);
GSRequest reqMatchPlayers(int gameId, int matchId, int startIndex);
GSRequest reqMatchInfo(int gameId, int matchId);
GSRequest reqMatchCfg(int gameId);

}  // namespace gsreq
