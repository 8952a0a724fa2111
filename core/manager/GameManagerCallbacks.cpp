// GameManager: the server callbacks, the caches they fill and the UI events
// they fire (main thread, from the per-frame pump).
#include "core/manager/GameEvents.h"
#include "core/manager/GameManager.h"
#include "engine/Log.h"

namespace {
// Turns server replies into cached state and UI events. Replies arrive by value, and an event's
// payload points either to the member that keeps the reply or to the handler's own parameter,
// which is gone once the handler returns. The payload travels as void*, so a listener must cast it
// back to exactly the type passed here, which is sometimes an inner list and not the whole reply.
// Some of the kept state steers other methods: m_matchCfgs picks the server in reqMatchApply, and
// m_sevenDays with m_sevenDaysDone decides what reqNewer7Day claims.
const int LOGIN_ELSEWHERE_CODE = -101011;
}

void GameManager::onUserGameInfo(int serverId, UserInfo info) {
    m_userInfo = info;
    // Points to the member and not to the parameter, so the address stays valid after this handler
    // returns.
    fireEvent(serverId, EVENT_USER_INFO, static_cast<void*>(&m_userInfo));
}

void GameManager::onTableList(int serverId, TableList list) {
    m_tableList = list;
    fireEvent(serverId, EVENT_TABLE_LIST, static_cast<void*>(&list));
}

void GameManager::onPushDialogBox(int serverId, PushMsg msg) {
    reqPcbh(0);
    fireEvent(serverId, EVENT_PUSH_DIALOG, static_cast<void*>(&msg));
}

void GameManager::onNewGive(int serverId, NewUserAward award) {
    fireEvent(serverId, EVENT_NEW_GIVE, static_cast<void*>(&award));
}

// Only stores the number and fires no event, so a change here is not announced to listeners.
void GameManager::onBankruptcyProtect(int /*serverId*/, int remain) { m_pcbhRemain = remain; }

void GameManager::onError(int serverId, int errorCode, const std::string& /*errorMsg*/) {
    eng::log("server %d error code:%d", serverId, errorCode);
    // A login elsewhere raises two events: code -101011 fires EVENT_LOGIN_ELSEWHERE and then
    // EVENT_SERVER_ERROR, while another code fires just the second.
    if (errorCode == LOGIN_ELSEWHERE_CODE) fireEvent(serverId, EVENT_LOGIN_ELSEWHERE, errorCode);
    fireEvent(serverId, EVENT_SERVER_ERROR, errorCode);
}

void GameManager::onAchieveList(int serverId, AchieveList list) {
    m_achieveList = list;
    // The payload is the inner items list of the cached reply, not the AchieveList around it.
    fireEvent(serverId, EVENT_ACHIEVE_LIST, static_cast<void*>(&m_achieveList.items));
}

void GameManager::onAchieveComplete(int serverId, AchieveComplete complete) {
    m_achieveCom = complete;
    fireEvent(serverId, EVENT_ACHIEVE_COMPLETE, static_cast<void*>(&m_achieveCom));
}

void GameManager::onScenePlayerNum(int serverId, ScenePlayerNum nums) {
    m_scenePlayerNum = nums;
    fireEvent(serverId, EVENT_SCENE_PLAYER_NUM, static_cast<void*>(&m_scenePlayerNum));
}

void GameManager::onKeepLogin(int serverId, KeepLogin keep) {
    m_keepLogin = keep;
    // The record is cached in either case, but listeners hear of it only while there is something
    // to collect.
    if (m_keepLogin.canGet != 0) fireEvent(serverId, EVENT_KEEP_LOGIN, static_cast<void*>(&m_keepLogin));
}

// Advances the cached streak without waiting for a new record. With curKeep 4 and maxKeep 4 both
// become 5; with curKeep 2 and maxKeep 6 only curKeep changes, to 3.
void GameManager::onKeepLoginGet(int serverId, int coins) {
    m_keepLogin.curKeep += 1;
    if (m_keepLogin.curKeep > m_keepLogin.maxKeep) m_keepLogin.maxKeep = m_keepLogin.curKeep;
    // Cleared before the event, so that a listener reading the cache no longer finds a reward to
    // collect.
    m_keepLogin.canGet = 0;
    reqKeepLoginAward();
    fireEvent(serverId, EVENT_KEEP_LOGIN_GET, coins);
}

void GameManager::onNotifyMsg(NotifyStru notify) { fireEvent(0, EVENT_NOTIFY, static_cast<void*>(&notify)); }

void GameManager::onEnterTable(EnterTable table) {
    // Stored before the event because the event carries no payload: the table has to be read from
    // this member.
    m_enteredTable = table;
    fireEvent(0, EVENT_ENTER_TABLE);
}

void GameManager::onQueryGameTask(int param, QueryMyTask task) {
    fireEvent(param, EVENT_QUERY_TASK, static_cast<void*>(&task));
}

void GameManager::onFinishTask(FinishMyTask task) { fireEvent(0, EVENT_FINISH_TASK, static_cast<void*>(&task)); }

void GameManager::onQueryTimeGift(int param, TimeGiftBQuery query) {
    fireEvent(param, EVENT_QUERY_TIME_GIFT, static_cast<void*>(&query));
}

void GameManager::onGetTimeGift(int param, TimeGiftGiving giving) {
    fireEvent(param, EVENT_GET_TIME_GIFT, static_cast<void*>(&giving));
}

// Repacks the general return record, so listeners of EVENT_KICKED must read a KickedMsg and not a
// NormalReturn.
void GameManager::onKicked(NormalReturn ret) {
    KickedMsg kicked;
    kicked.reason = ret.retCode;
    kicked.text = ret.retMsg;
    fireEvent(0, EVENT_KICKED, static_cast<void*>(&kicked));
}

void GameManager::onMailCount(GameMailCountMsg count) {
    fireEvent(0, EVENT_MAIL_COUNT, static_cast<void*>(&count));
}

void GameManager::onMailList(GameMailList list) { fireEvent(0, EVENT_MAIL_LIST, static_cast<void*>(&list)); }

void GameManager::onDelMail(NormalReturn ret) { fireEvent(0, EVENT_DEL_MAIL, static_cast<void*>(&ret)); }

// Reduces the days to one flag. States 2, 1, 0 leave m_sevenDaysDone false and fire the event;
// states 2, 2, 0 set it to true and fire nothing.
void GameManager::on7DayQuery(NewSevenQuery query) {
    bool claimable = false;
    for (const NewSevenDay& day : query.days)
        if (day.state == 1) claimable = true;
    m_sevenDaysDone = !claimable;
    m_sevenDays = query.days;
    // A claimable day is what the screens hear of as a pending gift.
    if (claimable) fireEvent(0, EVENT_NEW_SEVEN_GIVE, nullptr);
}

// The claim's answer: today's gift is taken; nothing more is pending.
void GameManager::onGet7Day(NewSevenGive give) {
    // The cached days are not touched here, so the claimed one still has state 1. This flag is
    // what keeps reqNewer7Day from claiming it again.
    m_sevenDaysDone = true;
    m_newSevenGive = give;
}

void GameManager::onSearchTable(SearchTable table) {
    fireEvent(0, EVENT_SEARCH_TABLE, static_cast<void*>(&table));
}

// The payload is a pointer to the int, unlike onError, which passes its number directly.
void GameManager::onMyFare(int fare) { fireEvent(0, EVENT_MY_FARE, static_cast<void*>(&fare)); }

void GameManager::onApllyFare(NormalReturn ret) { fireEvent(0, EVENT_APPLY_FARE, static_cast<void*>(&ret)); }

void GameManager::onRemainFare(SearchGameRemainFare fares) {
    // Listeners receive the scenes member, not the whole SearchGameRemainFare.
    fireEvent(0, EVENT_REMAIN_FARE, static_cast<void*>(&fares.scenes));
}

void GameManager::onRankFare(StarFareRet ret) { fireEvent(0, EVENT_STAR_FARE, static_cast<void*>(&ret)); }

// This and the rank callbacks below only replace their cache. No event follows, so whoever shows a
// ranking has to read the cached copy.
void GameManager::onPointRank(RankList list) { m_pointRank = list; }

void GameManager::onCoinRank(RankList list) { m_coinRank = list; }

void GameManager::onMyRank(SelfRank rank) { m_selfRank = rank; }

void GameManager::onTodayStar(TodayStar star) { m_todayStar = star; }

void GameManager::onAchieveRank(AchieveRankList list) { m_achieveRank = list; }

void GameManager::onMatchApply(NormalReturn ret) { fireEvent(0, EVENT_MATCH_APPLY, static_cast<void*>(&ret)); }

void GameManager::onMatchCancle(NormalReturn ret) { fireEvent(0, EVENT_MATCH_CANCEL, static_cast<void*>(&ret)); }

void GameManager::onMatchExit(NormalReturn ret) { fireEvent(0, EVENT_MATCH_EXIT, static_cast<void*>(&ret)); }

void GameManager::onMatchApplyInfo(MyApplyMatchInfo info) {
    fireEvent(0, EVENT_MATCH_APPLY_INFO, static_cast<void*>(&info));
}

void GameManager::onMatchStart(MatchStart start) {
    // The screens read the start as the match's information record.
    MatchInfoStru info;
    // Field by field, because the two records are separate types. Fields of MatchInfoStru not
    // assigned here stay as its construction left them.
    info.gameId = start.gameId;
    info.matchId = start.matchId;
    info.serverId = start.serverId;
    info.sceneId = start.sceneId;
    info.timeStart = start.timeStart;
    info.timeEnd = start.timeEnd;
    info.numApply = start.numApply;
    fireEvent(0, EVENT_MATCH_START, static_cast<void*>(&info));
}

void GameManager::onMatchUserInfo(UserMatchInfoStru info) {
    fireEvent(0, EVENT_MATCH_USER_INFO, static_cast<void*>(&info));
}

void GameManager::onMatchPlayerList(MatchPlayerList list) {
    fireEvent(0, EVENT_MATCH_PLAYERS, static_cast<void*>(&list));
}

void GameManager::onMatchMyResult(MyMatchResult result) {
    fireEvent(0, EVENT_MATCH_MY_RESULT, static_cast<void*>(&result));
}

void GameManager::onMatchResult(MatchResultList list) {
    fireEvent(0, EVENT_MATCH_RESULTS, static_cast<void*>(&list));
}

void GameManager::onMatchInfo(MatchInfoStru info) { fireEvent(0, EVENT_MATCH_INFO, static_cast<void*>(&info)); }

void GameManager::onMatchCfg(MatchCfgArr cfg) {
    // Kept for reqMatchApply, which looks up a match's server here. While the list is empty, a
    // sign-up goes to the current connection.
    m_matchCfgs = cfg.configs;
    fireEvent(0, EVENT_MATCH_CFG, static_cast<void*>(&cfg.configs));
}

void GameManager::onMatchCurInfo(UserCurMatch cur) {
    fireEvent(0, EVENT_MATCH_CUR_INFO, static_cast<void*>(&cur));
}

void GameManager::onMatchTurnRemain(TurnRemain remain) {
    fireEvent(0, EVENT_MATCH_TURN_REMAIN, static_cast<void*>(&remain));
}

void GameManager::onPropList(PropItemList list) {
    m_props = list;
    // Points into the cache, so a later onPropUpdate changes the very items this address refers
    // to.
    fireEvent(0, EVENT_PROP_LIST, static_cast<void*>(&m_props.items));
}

void GameManager::onUseProp(UsePropItem use) {
    // Using an item changes what is held, so the whole list is asked for again. m_props itself is
    // replaced only in onPropList.
    reqPropList();
    fireEvent(0, EVENT_USE_PROP, static_cast<void*>(&use));
}

void GameManager::onSaleProp(PropSaleItem sale) {
    reqPropList();
    fireEvent(0, EVENT_SALE_PROP, static_cast<void*>(&sale));
}

// Merges the changes into the held list by itemId. If 7 and 9 are held and the update names 9 and
// 12, only 9 gets a new type and amount; 12 is not added. The event carries the update as
// received.
void GameManager::onPropUpdate(PropUpdateItem update) {
    for (const PropItemInfo& changed : update.items)
        for (PropItemInfo& held : m_props.items)
            if (held.itemId == changed.itemId) {
                held.type = changed.type;
                held.amount = changed.amount;
                // One entry per changed item is enough, so the search goes on with the next
                // change.
                break;
            }
    fireEvent(0, EVENT_PROP_UPDATE, static_cast<void*>(&update));
}

void GameManager::onPropEffect(PropItemEffectList list) {
    fireEvent(0, EVENT_PROP_EFFECT, static_cast<void*>(&list));
}

void GameManager::onBuyProp(PropBuyItem buy) {
    reqPropList();
    fireEvent(0, EVENT_BUY_PROP, static_cast<void*>(&buy));
}

void GameManager::onSearchProp(HadBoughtItems items) {
    fireEvent(0, EVENT_BOUGHT_PROPS, static_cast<void*>(&items));
}

void GameManager::onTimeLimitGoods(ReqTimeLimitGoodsList list) {
    fireEvent(0, EVENT_TIME_LIMIT_GOODS, static_cast<void*>(&list));
}

// Told apart from the overload above only by its parameter type. That one reports the offers; this
// one also queries them again before its own event.
void GameManager::onTimeLimitGoods(GetTimeLimitGoodsList list) {
    reqQuTimeLimitProp();
    fireEvent(0, EVENT_GET_TIME_LIMIT_GOODS, static_cast<void*>(&list));
}
