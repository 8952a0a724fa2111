/*
 * Turns plain arguments into ready-to-frame packets for the numbered game-server commands. Most
 * builders fill one generated protobuf message and hand it to message(), which serializes it;
 * emptyBody() serves the commands that carry no body. Three templates cover the recurring field
 * sets, so those builders state only a message type and a command number. Nothing links that type
 * to that number except the call itself: a mismatched pair still compiles, so change both
 * together. The functions keep no state between calls.
 */
#include "core/manager/GameServerRequests.h"

#include <algorithm>

#include "Achieve.pb.h"
#include "DailyAtt.pb.h"
#include "DailyGiving.pb.h"
#include "EmptyBodyProto.pb.h"
#include "First7DayGiving.pb.h"
#include "GameItem.pb.h"
#include "Goods.pb.h"
#include "Hall.pb.h"
#include "Mail.pb.h"
#include "Match.pb.h"
#include "Rank.pb.h"
#include "Room.pb.h"
#include "Table.pb.h"
#include "User.pb.h"
#include "WinFare.pb.h"

namespace gsreq {

namespace {

// Takes the MessageLite base so that one function serves every request type. The bytes are copied
// into the returned packet, so msg need not outlive the call, which is why builders can pass
// locals and temporaries.
GSRequest message(int cmdId, int param, const google::protobuf::MessageLite& msg) {
    GSRequest req;
    req.cmdId = cmdId;
    req.param = param;
    req.bodyFlag = GS_BODY_MESSAGE;
    // Requests go out without a required-field check.
    req.body = msg.SerializePartialAsString();
    return req;
}

// The flag has to be set here because GSRequest starts out as GS_BODY_MESSAGE. The body string
// stays empty.
GSRequest emptyBody(int cmdId, int param) {
    GSRequest req;
    req.cmdId = cmdId;
    req.param = param;
    req.bodyFlag = GS_BODY_EMPTY;
    return req;
}

// Unlike emptyBody(), this marks the packet GS_BODY_MESSAGE, so the two are not interchangeable
// even though neither carries caller data in its body.
GSRequest optionZero(int cmdId, int param) {
    tutorial::EmptyBody body;
    body.set_option(0);
    return message(cmdId, param, body);
}

// Req cannot be deduced from the arguments, so callers name it explicitly. Any type with
// set_gameid and set_matchid fits; one lacking either fails to compile. The header param is fixed
// at 0.
template <class Req>
GSRequest gameAndMatch(int cmdId, int gameId, int matchId) {
    Req req;
    req.set_gameid(gameId);
    req.set_matchid(matchId);
    return message(cmdId, 0, req);
}

template <class Req>
GSRequest gameAndUser(int cmdId, int gameId, int userId) {
    Req req;
    req.set_gameid(gameId);
    req.set_userid(userId);
    return message(cmdId, 0, req);
}

template <class Req>
GSRequest gameOnly(int cmdId, int gameId) {
    Req req;
    req.set_gameid(gameId);
    return message(cmdId, 0, req);
}

}  // namespace

// The identity fields come from the stored platform account, while gameId and pf are supplied by
// the caller. param travels in the packet header, not in the login message.
GSRequest accountLogin(int param, int gameId, const PlatUserInfo& account, const std::string& pf) {
    test::Req_Login req;
    req.set_userid(account.userId);
    req.set_expiretime(account.time);
    req.set_certstr(account.key);
    req.set_isnewuser(account.isNewUser);
    req.set_nickname(account.accountName);
    // The field is text, so the numeric icon is sent as decimal digits: an int 7 becomes "7".
    req.set_picurl(std::to_string(account.icon));
    req.set_pf(pf);
    // Collapses the value to 1 or 0; anything that tests true is sent as 1.
    req.set_sex(account.sex ? 1 : 0);
    req.set_gameid(gameId);
    req.set_imei(account.imei);
    req.set_channel(account.channelId);
    return message(100, param, req);
}

GSRequest heartBeat() { return optionZero(CMD_HEARTBEAT, 0); }

// The temporary message lives until the end of the full expression, by which time message() has
// already serialized it.
GSRequest reqPropList() { return message(108, 0, tutorial::Req_ItemList()); }

GSRequest reqUseProp(int itemId) {
    tutorial::Req_UseItem req;
    req.set_itemid(itemId);
    return message(109, 0, req);
}

GSRequest reqSaleProp(int itemId) {
    tutorial::Req_SaleItem req;
    req.set_itemid(itemId);
    return message(110, 0, req);
}

GSRequest reqPropEffect() { return message(112, 0, tutorial::Req_ItemEffectList()); }

GSRequest reqBuyProp(int itemId, int count) {
    tutorial::Req_BuyItem req;
    req.set_itemid(itemId);
    req.set_buycount(count);
    return message(113, 0, req);
}

GSRequest reqMoneyBuyProp() { return message(114, 0, tutorial::Req_HadBoughtItems()); }

GSRequest reqQuTimeLimitProp(int gameId) {
    return gameOnly<tutorial::Req_QueryTimelimitGoodsList>(140, gameId);
}

GSRequest reqGetTimeLimitProp(int gameId, int ticket) {
    tutorial::Req_GetTimelimitGoods req;
    req.set_gameid(gameId);
    req.set_ticket(ticket);
    return message(141, 0, req);
}

// These three send identical bodies, so the command number alone tells them apart. By the reply
// callbacks, 117 takes the time gift and 118 queries it, which the similar function names do not
// make obvious.
GSRequest reqGameTask(int param) { return optionZero(115, param); }
GSRequest getTimeGift(int param) { return optionZero(117, param); }
GSRequest reqTimeGift(int param) { return optionZero(118, param); }

GSRequest reqBankruptyProtect(int check) {
    proto::Req_DailyGiving req;
    req.set_check(check);
    return message(119, 0, req);
}

GSRequest reqAchieve(int param) { return emptyBody(120, param); }
GSRequest reqCardTask() { return emptyBody(123, 0); }

// 312 only asks for the attendance status, while 313 takes the award. Both carry nothing but the
// game id.
GSRequest reqKeepLoginAward(int gameId) { return gameOnly<tutorial::Req_GetDailyAttStatus>(312, gameId); }
GSRequest reqGetKeepLogin(int gameId) { return gameOnly<tutorial::Req_DoDailyAtt>(313, gameId); }

GSRequest reqFirst7Day() { return emptyBody(100010, 0); }

GSRequest reqGetFirst7Day(int day) {
    act::Req_GetMsg req;
    req.set_day(day);
    return message(100011, 0, req);
}

GSRequest reqMailCount() { return emptyBody(130, 0); }

GSRequest reqMailContent(int typeId) {
    mail::Req_MailsListMsg req;
    // The trailing underscore comes from the protobuf generator, because typeid is a C++ keyword.
    req.set_typeid_(typeId);
    return message(131, 0, req);
}

GSRequest reqDelMail(const std::vector<int>& ids, int count) {
    mail::Req_DelMail req;
    // The sign is tested before the cast because a negative count would turn into a huge size_t
    // and select the whole list. With three ids, count 5 gives n = 3, while count -1 gives n = 0
    // and a request that lists no mails.
    size_t n = count > 0 ? std::min(static_cast<size_t>(count), ids.size()) : 0;
    for (size_t i = 0; i < n; ++i) req.add_mailids(ids[i]);
    return message(132, 0, req);
}

// Ids are passed through without a range check, so the seat -1 used when entering a room reaches
// the message unchanged.
GSRequest reqEnterTable(int param, int roomId, int tableId, int seatId, int sceneId) {
    tutorial::Req_EnterTable req;
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    req.set_seatid(seatId);
    req.set_secenid(sceneId);
    return message(200, param, req);
}

GSRequest reqTableList(int param, int gameId, int sceneId) {
    tutorial::Req_GetTableList req;
    req.set_gameid(gameId);
    // The setter is spelled senceid here but secenid in the enter-table and change-table requests,
    // so these lines cannot be copied from one builder to another.
    req.set_senceid(sceneId);
    return message(201, param, req);
}

GSRequest reqSendChat(int param, int roomId, int tableId, const std::string& text) {
    tutorial::Req_Pro_Chat req;
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    req.set_msg(text);
    return message(202, param, req);
}

GSRequest reqSitDown(int param, int roomId, int tableId, int seatId) {
    tutorial::Req_SitDown req;
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    req.set_seatid(seatId);
    return message(203, param, req);
}

GSRequest reqStandUp(int param, int roomId, int tableId) {
    tutorial::Req_StandUp req;
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    return message(204, param, req);
}

GSRequest reqLeaveTable(int param, int roomId, int tableId) {
    tutorial::Req_LeaveTable req;
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    return message(207, param, req);
}

std::vector<GSRequest> reqPrepare(int param, int roomId, int tableId) {
    tutorial::Req_ReadyGame req;
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    GSRequest ready = message(208, param, req);
    // Copying the finished packet keeps param, flag and body identical; only the command number is
    // then replaced. The vector's order is the sending order, 208 before 319.
    GSRequest notify = ready;
    notify.cmdId = 319;
    return {ready, notify};
}

GSRequest reqSearchTable(int tableId) {
    tutorial::Req_SearchTable req;
    req.set_tableid(tableId);
    return message(215, 0, req);
}

GSRequest reqSceneCount() { return message(216, 0, tutorial::Req_GetPlayerNum()); }

GSRequest reqTrustee(int roomId, int tableId, bool on) {
    tutorial::Req_Trusteeship req;
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    req.set_sign(on ? 1 : 0);
    return message(217, 0, req);
}

GSRequest reqChangeDesk(int gameId, int sceneId, int roomId, int tableId) {
    tutorial::Req_ChangeTable req;
    req.set_gameid(gameId);
    req.set_secenid(sceneId);
    req.set_roomid(roomId);
    req.set_tableid(tableId);
    return message(221, 0, req);
}

// Serializes msg exactly as given and adds no envelope, so a caller that needs one must wrap the
// game message first.
GSRequest sendGameMessage(int param, const google::protobuf::MessageLite& msg) {
    return message(302, param, msg);
}

GSRequest reqSearchMyFare(int gameId) { return gameOnly<tutorial::Req_SearchMyFare>(100001, gameId); }

GSRequest reqApllyFare(int gameId, const std::string& ukey, int number) {
    tutorial::Req_ApllyForFare req;
    req.set_gameid(gameId);
    req.set_ukey(ukey);
    // One number fills both chgkey and itemid, so callers cannot give them different values.
    req.set_chgkey(number);
    req.set_itemid(number);
    return message(100002, 0, req);
}

GSRequest reqSearchGameReFare(int gameId) {
    return gameOnly<tutorial::Req_SearchGameRemainFare>(100003, gameId);
}

GSRequest reqStarFare(int gameId, int type) {
    tutorial::Req_GetStarFare req;
    req.set_gameid(gameId);
    req.set_type(type);
    return message(100004, 0, req);
}

// The five rank queries share one field set and differ only in message type and command, 100020 to
// 100024.
GSRequest reqMyRank(int gameId, int userId) { return gameAndUser<rank::Req_MyRankMsg>(100020, gameId, userId); }
GSRequest reqMRZX(int gameId, int userId) { return gameAndUser<rank::Req_jinrizhixingMsg>(100021, gameId, userId); }
GSRequest reqCoinRank(int gameId, int userId) { return gameAndUser<rank::Req_CoinRankList>(100022, gameId, userId); }
GSRequest reqPointRank(int gameId, int userId) { return gameAndUser<rank::Req_PointsRankList>(100023, gameId, userId); }
GSRequest reqAchieveRank(int gameId, int userId) {
    return gameAndUser<rank::Req_AchieveRankList>(100024, gameId, userId);
}

GSRequest reqMatchApply(int gameId, int matchId) { return gameAndMatch<match::Req_MatchApply>(200001, gameId, matchId); }
GSRequest reqMatchCancle(int gameId, int matchId) {
    return gameAndMatch<match::Req_CancelMatchApply>(200002, gameId, matchId);
}
GSRequest reqMatchExit(int gameId, int matchId) { return gameAndMatch<match::Req_UserMatchExit>(200003, gameId, matchId); }
GSRequest reqMatchApplyInfo(int gameId) { return gameOnly<match::Req_MyApplyMatchInfo>(200004, gameId); }
GSRequest reqMatchUserInfo(int gameId, int matchId) {
    return gameAndMatch<match::Req_UserMatchRecord>(200006, gameId, matchId);
}

// Built by hand because gameAndMatch() has no place for the start index. The index is sent as
// given, with no bounds check.
GSRequest reqMatchPlayers(int gameId, int matchId, int startIndex) {
    match::Req_GetMatchPlayerList req;
    req.set_gameid(gameId);
    req.set_matchid(matchId);
    req.set_startindex(startIndex);
    return message(200007, 0, req);
}

GSRequest reqMatchInfo(int gameId, int matchId) { return gameAndMatch<match::Req_MatchInfo>(200010, gameId, matchId); }
GSRequest reqMatchCfg(int gameId) { return gameOnly<match::Req_MatchCfg>(200011, gameId); }

}  // namespace gsreq
