// GameServer's request builders: each builds its request and frames it.
#include "core/manager/GameServer.h"
#include "core/manager/GameServerRequests.h"

namespace {

// The one way out for the builders below: a GSRequest already holds the command id, the body flag
// and the body, and this passes them to sendMsg. The result is passed back untouched, so a 0 from
// a builder is sendMsg's refusal.
int send(GameServer& gs, const GSRequest& r) { return gs.sendMsg(r.param, r.cmdId, r.bodyFlag, r.body); }

}  // namespace

// Reads m_gameId from either calling thread without a lock, which works because the member is
// const and set at construction. With login first on, this is the packet that lets the held
// requests go, so it must be the command 100 of the current attempt.
int GameServer::accountLogin(int param, const PlatUserInfo& account, const std::string& pf) {
    return send(*this, gsreq::accountLogin(param, m_gameId, account, pf));
}
int GameServer::reqPropList() { return send(*this, gsreq::reqPropList()); }
int GameServer::reqUseProp(int itemId) { return send(*this, gsreq::reqUseProp(itemId)); }
int GameServer::reqSaleProp(int itemId) { return send(*this, gsreq::reqSaleProp(itemId)); }
int GameServer::reqPropEffect() { return send(*this, gsreq::reqPropEffect()); }
int GameServer::reqBuyProp(int itemId, int count) { return send(*this, gsreq::reqBuyProp(itemId, count)); }
int GameServer::reqMoneyBuyProp() { return send(*this, gsreq::reqMoneyBuyProp()); }
// The game id is the connection's own, so the caller can't choose it. The fare, rank and match
// builders further down work the same way.
int GameServer::reqQuTimeLimitProp() { return send(*this, gsreq::reqQuTimeLimitProp(m_gameId)); }
int GameServer::reqGetTimeLimitProp(int ticket) { return send(*this, gsreq::reqGetTimeLimitProp(m_gameId, ticket)); }
int GameServer::reqGameTask(int param) { return send(*this, gsreq::reqGameTask(param)); }
int GameServer::getTimeGift(int param) { return send(*this, gsreq::getTimeGift(param)); }
int GameServer::reqTimeGift(int param) { return send(*this, gsreq::reqTimeGift(param)); }
int GameServer::reqBankruptyProtect(int check) { return send(*this, gsreq::reqBankruptyProtect(check)); }
int GameServer::reqAchieve(int param) { return send(*this, gsreq::reqAchieve(param)); }
int GameServer::reqCardTask() { return send(*this, gsreq::reqCardTask()); }
// Here the caller's gameId goes into the request and m_gameId is not looked at, unlike in the
// builders without such a parameter. reqGetKeepLogin and reqTableList do the same.
int GameServer::reqKeepLoginAward(int gameId) { return send(*this, gsreq::reqKeepLoginAward(gameId)); }
int GameServer::reqGetKeepLogin(int gameId) { return send(*this, gsreq::reqGetKeepLogin(gameId)); }
int GameServer::reqFirst7Day() { return send(*this, gsreq::reqFirst7Day()); }
int GameServer::reqGetFirst7Day(int day) { return send(*this, gsreq::reqGetFirst7Day(day)); }
int GameServer::reqMailCount() { return send(*this, gsreq::reqMailCount()); }
int GameServer::reqMailContent(int typeId) { return send(*this, gsreq::reqMailContent(typeId)); }
int GameServer::reqDelMail(const std::vector<int>& ids, int count) { return send(*this, gsreq::reqDelMail(ids, count)); }

// The arguments are all ints, so a swapped pair still compiles. sceneId comes last here, while
// reqChangeDesk takes it first.
int GameServer::reqEnterTable(int param, int roomId, int tableId, int seatId, int sceneId) {
    return send(*this, gsreq::reqEnterTable(param, roomId, tableId, seatId, sceneId));
}
int GameServer::reqTableList(int param, int gameId, int sceneId) {
    return send(*this, gsreq::reqTableList(param, gameId, sceneId));
}
int GameServer::reqSendChat(int param, int roomId, int tableId, const std::string& text) {
    return send(*this, gsreq::reqSendChat(param, roomId, tableId, text));
}
int GameServer::reqSitDown(int param, int roomId, int tableId, int seatId) {
    return send(*this, gsreq::reqSitDown(param, roomId, tableId, seatId));
}
int GameServer::reqStandUp(int param, int roomId, int tableId) {
    return send(*this, gsreq::reqStandUp(param, roomId, tableId));
}
int GameServer::reqLeaveTable(int param, int roomId, int tableId) {
    return send(*this, gsreq::reqLeaveTable(param, roomId, tableId));
}
// Tries each request even after one was refused, and returns 1 only if none was. If 208 is refused
// and 319 is queued, the result is 0 although 319 is on its way, so a caller that repeats the call
// on 0 can send a command twice.
int GameServer::reqPrepare(int param, int roomId, int tableId) {
    int ok = 1;
    for (const GSRequest& r : gsreq::reqPrepare(param, roomId, tableId)) {
        if (!send(*this, r)) ok = 0;
    }
    return ok;
}
int GameServer::reqSearchTable(int tableId) { return send(*this, gsreq::reqSearchTable(tableId)); }
int GameServer::reqSceneCount() { return send(*this, gsreq::reqSceneCount()); }
// The first argument has no effect: reqTrustee(5, 2, 7, true) and reqTrustee(0, 2, 7, true) build
// the same request.
int GameServer::reqTrustee(int /*ignored*/, int roomId, int tableId, bool on) {
    return send(*this, gsreq::reqTrustee(roomId, tableId, on));
}
// The connection's game id is put in front, so the caller's three values become the second to
// fourth arguments of the builder.
int GameServer::reqChangeDesk(int sceneId, int roomId, int tableId) {
    return send(*this, gsreq::reqChangeDesk(m_gameId, sceneId, roomId, tableId));
}
// Builds the request from the message by reference and does not delete the message, so ownership
// stays with the caller.
int GameServer::sendGameMessage(int param, google::protobuf::MessageLite* message) {
    // Tested before the dereference below, which would be undefined for a null pointer. The caller
    // sees the same 0 as for a refused packet.
    if (!message) return 0;
    return send(*this, gsreq::sendGameMessage(param, *message));
}
int GameServer::reqSearchMyFare() { return send(*this, gsreq::reqSearchMyFare(m_gameId)); }
int GameServer::reqApllyFare(const std::string& ukey, int number) {
    return send(*this, gsreq::reqApllyFare(m_gameId, ukey, number));
}
int GameServer::reqSearchGameReFare() { return send(*this, gsreq::reqSearchGameReFare(m_gameId)); }
int GameServer::reqStarFare(int type) { return send(*this, gsreq::reqStarFare(m_gameId, type)); }
// The rank builders take the user id from the caller and the game from the connection, so one
// connection can ask about other users but not about other games.
int GameServer::reqMyRank(int userId) { return send(*this, gsreq::reqMyRank(m_gameId, userId)); }
int GameServer::reqMRZX(int userId) { return send(*this, gsreq::reqMRZX(m_gameId, userId)); }
int GameServer::reqCoinRank(int userId) { return send(*this, gsreq::reqCoinRank(m_gameId, userId)); }
int GameServer::reqPointRank(int userId) { return send(*this, gsreq::reqPointRank(m_gameId, userId)); }
int GameServer::reqAchieveRank(int userId) { return send(*this, gsreq::reqAchieveRank(m_gameId, userId)); }
int GameServer::reqMatchApply(int matchId) { return send(*this, gsreq::reqMatchApply(m_gameId, matchId)); }
int GameServer::reqMatchCancle(int matchId) { return send(*this, gsreq::reqMatchCancle(m_gameId, matchId)); }
int GameServer::reqMatchExit(int matchId) { return send(*this, gsreq::reqMatchExit(m_gameId, matchId)); }
int GameServer::reqMatchApplyInfo() { return send(*this, gsreq::reqMatchApplyInfo(m_gameId)); }
int GameServer::reqMatchUserInfo(int matchId) { return send(*this, gsreq::reqMatchUserInfo(m_gameId, matchId)); }
// startIndex is passed on as given. The record made in onMatchPlayers carries a start index and a
// total of its own, by which a caller can place the rows it gets.
int GameServer::reqMatchPlayers(int matchId, int startIndex) {
    return send(*this, gsreq::reqMatchPlayers(m_gameId, matchId, startIndex));
}
int GameServer::reqMatchInfo(int matchId) { return send(*this, gsreq::reqMatchInfo(m_gameId, matchId)); }
int GameServer::reqMatchCfg() { return send(*this, gsreq::reqMatchCfg(m_gameId)); }
