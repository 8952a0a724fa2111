/*
 * The tests call the manager's callbacks directly, with no server and no login, and check both
 * what the listener hears and what the getters return afterwards. Some callbacks pass their record
 * on, some give the screens another record or a bare number, and some only store. Events are in
 * the log as soon as the callback returns, so no frames are pumped for them. Where a record may
 * not outlive the call, the test reads it through the log's inspect hook.
 */
#include <functional>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "core/manager/GameEvents.h"

namespace {

using Callbacks = ManagerFixture;

// Pins the values a screen sees before any reply has come: a user id of -1, empty texts and lists,
// and a seven-day gift that is disabled rather than merely empty.
TEST_F(Callbacks, BeforeAnyLogin) {
    EXPECT_EQ(manager().getUserId(), -1);
    EXPECT_EQ(manager().getRegPwd(), "");
    EXPECT_TRUE(manager().getContinueLogin().disabled);
    EXPECT_TRUE(manager().getCoinRank().empty());
    // Without a connection every request sends nothing and nothing waits.
    GameManager& m = manager();
    int ids[2] = {1, 2};
    // startGame and reqMatchApply are not in this list, because without a connection they answer
    // with EVENT_NET_CLOSE instead of silence.
    m.reqOnline(); m.reqTableList(0, 3); m.reqEnterRoom(3, 10, 20); m.reqMailCount(); m.reqMailContent(1);
    m.reqDelMail(ids, 2); m.reqContinueLogin(); m.reqRank(); m.reqJinRiZhiXing(); m.reqMyRank();
    m.reqKeepLoginAward(); m.getKeepLoginAward(); m.reqPcbh(0); m.reqSearchTable(1); m.reqMyFare();
    m.reqApllyFare("k", 1); m.reqGameRemainFare(); m.reqStarFare(1); m.reqNewer7Day(); m.reqAchieveList();
    m.reqAchieveRank(1); m.reqMatchCancle(1); m.reqMatchExit(1); m.reqMatchApplyInfo(); m.reqMatchUserInfo(1);
    m.reqMatchPlayers(1, 0); m.reqMatchInfo(1); m.reqMatchCfg(); m.reqPropList(); m.reqUseProp(1);
    m.reqSaleProp(1); m.reqPropEffect(); m.reqBuyProp(1, 1); m.reqMoneyBuyProp(); m.reqQuTimeLimitProp();
    m.reqGetTimeLimitProp(1); m.reqGameTask(0); m.getTimeGift(0); m.reqTimeGift(0);
    // An event may also be queued and delivered by a later update, so a few updates run before the
    // log is checked.
    for (int i = 0; i < 3; ++i) m_sdk->onGameSDKUpdate();
    EXPECT_TRUE(m_heard.events.empty());
}

// Callbacks that only pass their record on: event id and key.
TEST_F(Callbacks, Forwarders) {
    GameManager& m = manager();
    struct Row {
        std::function<void()> call;
        int eventId;
        int key;
    };
    // Callbacks that take a leading number must pass it on as the key, as onNewGive(4, ...) gives
    // key 4. The others expect key 0. onTimeLimitGoods appears twice because its two overloads,
    // told apart by the record type, fire different events.
    const std::vector<Row> rows{
        {[&] { m.onNewGive(4, NewUserAward()); }, EVENT_NEW_GIVE, 4},
        {[&] { m.onNotifyMsg(NotifyStru()); }, EVENT_NOTIFY, 0},
        {[&] { m.onQueryGameTask(6, QueryMyTask()); }, EVENT_QUERY_TASK, 6},
        {[&] { m.onFinishTask(FinishMyTask()); }, EVENT_FINISH_TASK, 0},
        {[&] { m.onQueryTimeGift(2, TimeGiftBQuery()); }, EVENT_QUERY_TIME_GIFT, 2},
        {[&] { m.onGetTimeGift(3, TimeGiftGiving()); }, EVENT_GET_TIME_GIFT, 3},
        {[&] { m.onSearchTable(SearchTable()); }, EVENT_SEARCH_TABLE, 0},
        {[&] { m.onApllyFare(NormalReturn()); }, EVENT_APPLY_FARE, 0},
        {[&] { m.onRankFare(StarFareRet()); }, EVENT_STAR_FARE, 0},
        {[&] { m.onPropEffect(PropItemEffectList()); }, EVENT_PROP_EFFECT, 0},
        {[&] { m.onSearchProp(HadBoughtItems()); }, EVENT_BOUGHT_PROPS, 0},
        {[&] { m.onTimeLimitGoods(ReqTimeLimitGoodsList()); }, EVENT_TIME_LIMIT_GOODS, 0},
        {[&] { m.onTimeLimitGoods(GetTimeLimitGoodsList()); }, EVENT_GET_TIME_LIMIT_GOODS, 0},
        {[&] { m.onMailList(GameMailList()); }, EVENT_MAIL_LIST, 0},
        {[&] { m.onMailCount(GameMailCountMsg()); }, EVENT_MAIL_COUNT, 0},
        {[&] { m.onDelMail(NormalReturn()); }, EVENT_DEL_MAIL, 0},
        {[&] { m.onMatchApply(NormalReturn()); }, EVENT_MATCH_APPLY, 0},
        {[&] { m.onMatchCancle(NormalReturn()); }, EVENT_MATCH_CANCEL, 0},
        {[&] { m.onMatchExit(NormalReturn()); }, EVENT_MATCH_EXIT, 0},
        {[&] { m.onMatchApplyInfo(MyApplyMatchInfo()); }, EVENT_MATCH_APPLY_INFO, 0},
        {[&] { m.onMatchUserInfo(UserMatchInfoStru()); }, EVENT_MATCH_USER_INFO, 0},
        {[&] { m.onMatchPlayerList(MatchPlayerList()); }, EVENT_MATCH_PLAYERS, 0},
        {[&] { m.onMatchMyResult(MyMatchResult()); }, EVENT_MATCH_MY_RESULT, 0},
        {[&] { m.onMatchResult(MatchResultList()); }, EVENT_MATCH_RESULTS, 0},
        {[&] { m.onMatchInfo(MatchInfoStru()); }, EVENT_MATCH_INFO, 0},
        {[&] { m.onMatchCurInfo(UserCurMatch()); }, EVENT_MATCH_CUR_INFO, 0},
        {[&] { m.onMatchTurnRemain(TurnRemain()); }, EVENT_MATCH_TURN_REMAIN, 0},
    };
    for (const Row& row : rows) {
        // Clearing the log for each row lets the size check prove that one call fires exactly one
        // event, neither none nor two.
        m_heard.events.clear();
        row.call();
        ASSERT_EQ(m_heard.events.size(), 1u) << row.eventId;
        EXPECT_EQ(m_heard.events[0].eventId, row.eventId);
        EXPECT_EQ(m_heard.events[0].key, row.key) << row.eventId;
        // Only the pointer is checked, not what it points to: the record passed in was a temporary
        // and is gone by now.
        EXPECT_NE(m_heard.events[0].data, nullptr) << row.eventId;
    }
}

// The records the screens read in place of the reply's own.
TEST_F(Callbacks, ScreenRecords) {
    // One string per event, in firing order. The single comparison at the end thus checks
    // contents, order and number together.
    std::vector<std::string> read;
    m_heard.inspect = [&](int id, void* data) {
        switch (id) {
            case EVENT_KICKED: {
                // The callback takes a NormalReturn, but the screen gets a KickedMsg: retCode 3
                // becomes reason and retMsg "bye" becomes text, read as "3 bye".
                const KickedMsg* k = static_cast<KickedMsg*>(data);
                read.push_back(std::to_string(k->reason) + " " + k->text);
                break;
            }
            case EVENT_REMAIN_FARE: {
                // The event carries the bare list of scenes and not the SearchGameRemainFare
                // around it. Two scenes, the last with id 5, read as "2 5".
                auto* list = static_cast<std::vector<SceneRemainFare>*>(data);
                read.push_back(std::to_string(list->size()) + " " + std::to_string(list->back().sceneId));
                break;
            }
            case EVENT_MATCH_CFG:
                read.push_back(std::to_string(static_cast<std::vector<MatchCfgStruct>*>(data)->at(0).matchId));
                break;
            case EVENT_MATCH_START: {
                // A MatchStart goes in and a MatchInfoStru comes out. Casting to the callback's
                // own type here would read the wrong layout.
                const MatchInfoStru* info = static_cast<MatchInfoStru*>(data);
                read.push_back(std::to_string(info->matchId) + " " + std::to_string(info->numApply));
                break;
            }
            case EVENT_MY_FARE:
                // Here data points to an int, unlike the error events, where the number is the
                // data word itself.
                read.push_back(std::to_string(*static_cast<int*>(data)));
                break;
            case EVENT_ENTER_TABLE:
                // Entering a table fires with null data. The screen fetches the table through
                // getEnterTableInfo, which is checked at the end of the test.
                read.push_back(data ? "data" : "null");
                break;
        }
    };
    NormalReturn kick;
    kick.retCode = 3;
    kick.retMsg = "bye";
    manager().onKicked(kick);
    SearchGameRemainFare fares;
    fares.scenes.resize(2);
    fares.scenes[1].sceneId = 5;
    manager().onRemainFare(fares);
    MatchCfgArr cfgs;
    cfgs.configs.resize(1);
    cfgs.configs[0].matchId = 12;
    manager().onMatchCfg(cfgs);
    MatchStart start;
    start.matchId = 4;
    start.numApply = 30;
    manager().onMatchStart(start);
    manager().onMyFare(77);
    EnterTable table;
    table.roomId = 10;
    table.players.resize(2);
    manager().onEnterTable(table);
    EXPECT_EQ(read, (std::vector<std::string>{"3 bye", "2 5", "12", "4 30", "77", "null"}));
    EXPECT_EQ(manager().getEnterTableInfo().roomId, 10);
    EXPECT_EQ(manager().getEnterTableInfo().players.size(), 2u);
}

TEST_F(Callbacks, ErrorsAndLoginElsewhere) {
    // This one code fires two events, first EVENT_LOGIN_ELSEWHERE and then the general
    // EVENT_SERVER_ERROR, both with the code as data. The -5 that follows fires only the general
    // one, which makes three events in all.
    manager().onError(7, -101011, "x");
    manager().onError(7, -5, "y");
    ASSERT_EQ(m_heard.ids(), (std::vector<int>{EVENT_LOGIN_ELSEWHERE, EVENT_SERVER_ERROR, EVENT_SERVER_ERROR}));
    EXPECT_EQ(word(m_heard.events[0].data), -101011);
    EXPECT_EQ(word(m_heard.events[1].data), -101011);
    EXPECT_EQ(word(m_heard.events[2].data), -5);
    for (const HeardEvent& e : m_heard.events) EXPECT_EQ(e.key, 7);
}

TEST_F(Callbacks, KeepLogin) {
    KeepLogin keep;
    // curKeep starts equal to maxKeep so that the claim further down has to raise both.
    keep.maxKeep = 3;
    keep.curKeep = 3;
    keep.att = 0x5;
    manager().onKeepLogin(2, keep);  // can-get 0: cached, nothing fired
    EXPECT_TRUE(m_heard.events.empty());
    EXPECT_EQ(manager().getKeepLoginInfo().att, 0x5);
    keep.canGet = 1;
    manager().onKeepLogin(2, keep);
    ASSERT_EQ(m_heard.ids(), (std::vector<int>{EVENT_KEEP_LOGIN}));
    EXPECT_EQ(static_cast<KeepLogin*>(m_heard.events[0].data)->canGet, 1);

    // A successful claim updates the cached record on the spot: curKeep goes from 3 to 4, maxKeep
    // follows as the new highest, and canGet drops to 0. No connection exists here, so these
    // values cannot come from a fresh reply. The second argument, 500, travels as the data word.
    manager().onKeepLoginGet(2, 500);
    KeepLogin after = manager().getKeepLoginInfo();
    EXPECT_EQ(after.curKeep, 4);
    EXPECT_EQ(after.maxKeep, 4);
    EXPECT_EQ(after.canGet, 0);
    EXPECT_EQ(m_heard.events.back().eventId, EVENT_KEEP_LOGIN_GET);
    EXPECT_EQ(word(m_heard.events.back().data), 500);
}

TEST_F(Callbacks, Caches) {
    GameManager& m = manager();
    PropItemList props;
    // The second value of a row is its type and the third its amount, so prop 2 starts with type 0
    // and amount 6.
    props.items = {{1, 0, 5}, {2, 0, 6}};
    m.onPropList(props);
    EXPECT_EQ(m_heard.events.back().eventId, EVENT_PROP_LIST);
    PropUpdateItem update;
    update.items = {{9, 1, 1}, {2, 3, 60}};  // 9 is not held: dropped
    m.onPropUpdate(update);
    EXPECT_EQ(m_heard.events.back().eventId, EVENT_PROP_UPDATE);
    m.onPropList(props);  // fired with the manager's own list
    // This pointer is kept across the next update on purpose. It shows that onPropUpdate changes
    // the list in place, so a screen holding the list sees the new values without another
    // EVENT_PROP_LIST.
    auto* held = static_cast<std::vector<PropItemInfo>*>(m_heard.events.back().data);
    ASSERT_EQ(held->size(), 2u);
    m.onPropUpdate(update);
    // The second onPropList had put prop 2 back to type 0 and amount 6, so 3 and 60 can only come
    // from the update just made. Prop 1 is not named in it and keeps its 5.
    EXPECT_EQ((*held)[1].type, 3);
    EXPECT_EQ((*held)[1].amount, 60);
    EXPECT_EQ((*held)[0].amount, 5);

    NewSevenQuery seven;
    // The first value is the day and the third its state. Only state 1 counts as claimable, so
    // states 2 and 0 leave the gift disabled and fire nothing.
    seven.days = {{1, 100, 2, 0}, {2, 200, 0, 0}};
    seven.disabled = false;  // not used: no row is claimable
    size_t before7 = m_heard.events.size();
    m.on7DayQuery(seven);
    EXPECT_TRUE(m.getContinueLogin().disabled);
    EXPECT_EQ(m_heard.events.size(), before7) << "nothing pending without a claimable day";
    // One claimable row is enough: day 2 moves to state 1, the gift becomes enabled, and a single
    // event fires with null data. Screens read the rows through getContinueLogin.
    seven.days[1].state = 1;
    m.on7DayQuery(seven);
    EXPECT_FALSE(m.getContinueLogin().disabled);
    EXPECT_EQ(m.getContinueLogin().days.size(), 2u);
    ASSERT_EQ(m_heard.events.size(), before7 + 1);
    EXPECT_EQ(m_heard.events.back().eventId, EVENT_NEW_SEVEN_GIVE);
    EXPECT_EQ(m_heard.events.back().data, nullptr);
    NewSevenGive give;
    give.day = 2;
    // Taking the gift disables it again although the stored query still had day 2 as claimable.
    // The answer is kept for getNewSevenGive.
    m.onGet7Day(give);
    EXPECT_TRUE(m.getContinueLogin().disabled);
    EXPECT_EQ(m.getNewSevenGive().day, 2);
    EXPECT_EQ(m_heard.events.size(), before7 + 1) << "the claim's answer fires nothing";

    UserInfo info;
    info.gameInfo.coin = 1234;
    m.onUserGameInfo(3, info);
    // The same record must reach the listener and stay in the cache, so the coin value is checked
    // on both sides.
    EXPECT_EQ(static_cast<UserInfo*>(m_heard.events.back().data)->gameInfo.coin, 1234);
    EXPECT_EQ(m.getUserInfo().gameInfo.coin, 1234);

    // The second argument is what getPcbhRemain returns later, here 2.
    m.onBankruptcyProtect(3, 2);
    RankList ranks;
    ranks.ranks.resize(3);
    m.onCoinRank(ranks);
    const size_t before = m_heard.events.size();
    // Four different numbers make a mix-up of fields visible: coinRank is the third, so it must
    // read 3.
    m.onMyRank(SelfRank{1, 2, 3, 4});
    EXPECT_EQ(m_heard.events.size(), before);  // silent caches
    EXPECT_EQ(m.getPcbhRemain(), 2);
    EXPECT_EQ(m.getCoinRank().size(), 3u);
    EXPECT_EQ(m.getSelfRank().coinRank, 3);
}

}  // namespace
