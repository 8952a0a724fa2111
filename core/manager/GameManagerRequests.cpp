// GameManager: the requests of IGameManager. Each goes to the current
// connection and sends nothing without one.
#include <vector>

#include "core/manager/GameManager.h"
#include "engine/Log.h"

// Forwards the screens' requests to m_curServer, filling in the game id or user id where the
// server call needs one. Without a connection a request is dropped without an error or event, so a
// caller cannot tell that nothing was sent. Answers come back separately through the callbacks,
// and some callbacks call these methods again to refresh a cache. getContinueLogin is different:
// it reads cached state and sends nothing.
void GameManager::reqOnline() {
    if (m_curServer) m_curServer->reqSceneCount();
}

// The first parameter is ignored; the game id always comes from m_gameId, as in
// sendOpeningRequests.
void GameManager::reqTableList(int /*unused*/, int sceneId) {
    if (m_curServer) m_curServer->reqTableList(0, m_gameId, sceneId);
}

// Asks for a particular room and table, where enterTargetScene passes -1 for both.
void GameManager::reqEnterRoom(int sceneId, int roomId, int tableId) {
    if (m_curServer) m_curServer->reqEnterTable(0, roomId, tableId, -1, sceneId);
}

void GameManager::reqMailCount() {
    if (m_curServer) m_curServer->reqMailCount();
}

void GameManager::reqMailContent(int typeId) {
    if (m_curServer) m_curServer->reqMailContent(typeId);
}

void GameManager::reqDelMail(int* ids, int count) {
    if (!m_curServer) return;
    std::vector<int> list;
    // Copies the ids, so the caller's array is not needed after the call. A null pointer or a
    // count of zero or less leaves the list empty; with a count of 3, ids + 3 is the end of the
    // range.
    if (ids && count > 0) list.assign(ids, ids + count);
    m_curServer->reqDelMail(list, count);
}

void GameManager::reqContinueLogin() {
    if (m_curServer) m_curServer->reqFirst7Day();
}

// Sends three separate queries for the player's own id. Each list has its own cache, so they may
// arrive in any order.
void GameManager::reqRank() {
    if (!m_curServer) return;
    m_curServer->reqCoinRank(getUserId());
    m_curServer->reqPointRank(getUserId());
    m_curServer->reqAchieveRank(getUserId());
}

void GameManager::reqJinRiZhiXing() {
    if (m_curServer) m_curServer->reqMRZX(getUserId());
}

void GameManager::reqMyRank() {
    if (m_curServer) m_curServer->reqMyRank(getUserId());
}

void GameManager::reqGameTask(int param) {
    if (m_curServer) m_curServer->reqGameTask(param);
}

void GameManager::getTimeGift(int param) {
    if (m_curServer) m_curServer->getTimeGift(param);
}

void GameManager::reqTimeGift(int param) {
    if (m_curServer) m_curServer->reqTimeGift(param);
}

void GameManager::reqKeepLoginAward() {
    if (m_curServer) m_curServer->reqKeepLoginAward(m_gameId);
}

// Sends the collecting request, while reqKeepLoginAward above sends the query that onKeepLoginGet
// repeats after a collection.
void GameManager::getKeepLoginAward() {
    if (m_curServer) m_curServer->reqGetKeepLogin(m_gameId);
}

// The check value is passed on as given; the login sequence and onPushDialogBox both use 0.
void GameManager::reqPcbh(int check) {
    if (m_curServer) m_curServer->reqBankruptyProtect(check);
}

void GameManager::reqSearchTable(int tableId) {
    if (m_curServer) m_curServer->reqSearchTable(tableId);
}

void GameManager::reqMyFare() {
    if (m_curServer) m_curServer->reqSearchMyFare();
}

void GameManager::reqApllyFare(std::string ukey, int number) {
    if (m_curServer) m_curServer->reqApllyFare(ukey, number);
}

void GameManager::reqGameRemainFare() {
    if (m_curServer) m_curServer->reqSearchGameReFare();
}

void GameManager::reqStarFare(int type) {
    if (m_curServer) m_curServer->reqStarFare(type);
}

// Claims at most one day per call, the first in list order with state 1. If days 1 to 3 have
// states 2, 1, 1, day 2 is claimed. The flag comes first because the cached states stay unchanged
// after a claim.
void GameManager::reqNewer7Day() {
    if (m_sevenDaysDone || !m_curServer) return;
    for (const NewSevenDay& day : m_sevenDays)
        if (day.state == 1) {
            m_curServer->reqGetFirst7Day(day.day);
            return;
        }
}

void GameManager::reqAchieveList() {
    if (m_curServer) m_curServer->reqAchieve(0);
}

// Takes the user id from the caller, while reqRank always asks with the player's own.
void GameManager::reqAchieveRank(int userId) {
    if (m_curServer) m_curServer->reqAchieveRank(userId);
}

void GameManager::reqMatchCancle(int matchId) {
    if (m_curServer) m_curServer->reqMatchCancle(matchId);
}

void GameManager::reqMatchExit(int matchId) {
    if (m_curServer) m_curServer->reqMatchExit(matchId);
}

void GameManager::reqMatchApplyInfo() {
    if (m_curServer) m_curServer->reqMatchApplyInfo();
}

void GameManager::reqMatchUserInfo(int matchId) {
    if (m_curServer) m_curServer->reqMatchUserInfo(matchId);
}

void GameManager::reqMatchPlayers(int matchId, int startIndex) {
    if (m_curServer) m_curServer->reqMatchPlayers(matchId, startIndex);
}

void GameManager::reqMatchInfo(int matchId) {
    if (m_curServer) m_curServer->reqMatchInfo(matchId);
}

// reqMatchApply depends on the answer to this, as onMatchCfg stores the server of each match.
void GameManager::reqMatchCfg() {
    if (m_curServer) m_curServer->reqMatchCfg();
}

// Also called after an item is used, sold or bought, to bring m_props up to date.
void GameManager::reqPropList() {
    if (m_curServer) m_curServer->reqPropList();
}

void GameManager::reqUseProp(int itemId) {
    if (m_curServer) m_curServer->reqUseProp(itemId);
}

void GameManager::reqSaleProp(int itemId) {
    if (m_curServer) m_curServer->reqSaleProp(itemId);
}

void GameManager::reqPropEffect() {
    if (m_curServer) m_curServer->reqPropEffect();
}

void GameManager::reqBuyProp(int itemId, int count) {
    if (m_curServer) m_curServer->reqBuyProp(itemId, count);
}

void GameManager::reqMoneyBuyProp() {
    if (m_curServer) m_curServer->reqMoneyBuyProp();
}

// Repeated by the onTimeLimitGoods overload that takes a GetTimeLimitGoodsList.
void GameManager::reqQuTimeLimitProp() {
    if (m_curServer) m_curServer->reqQuTimeLimitProp();
}

void GameManager::reqGetTimeLimitProp(int ticket) {
    if (m_curServer) m_curServer->reqGetTimeLimitProp(ticket);
}

// Builds the answer from the cached days as a copy, so the caller can change it freely. disabled
// is true once no day is left to claim.
NewSevenQuery GameManager::getContinueLogin() {
    NewSevenQuery q;
    q.days = m_sevenDays;
    q.disabled = m_sevenDaysDone;
    return q;
}
