// Replies through the dispatch into recording sinks: reply type, handler
// reached, record fields copied, header param passed on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "Achieve.pb.h"
#include "Ans_PushDialogBox.pb.h"
#include "DailyAtt.pb.h"
#include "EmptyBodyProto.pb.h"
#include "First7DayGiving.pb.h"
#include "GamblingPartyTask.pb.h"
#include "Game.pb.h"
#include "GameItem.pb.h"
#include "GameNotify.pb.h"
#include "Goods.pb.h"
#include "Hall.pb.h"
#include "Mail.pb.h"
#include "Match.pb.h"
#include "NewUserNotify.pb.h"
#include "Normal.pb.h"
#include "Rank.pb.h"
#include "Room.pb.h"
#include "Rsp_DailyLoginGiving.pb.h"
#include "Rsp_FinishTask.pb.h"
#include "Rsp_GetMyTask.pb.h"
#include "Rsp_PlayTimeGiftBag.pb.h"
#include "Table.pb.h"
#include "User.pb.h"
#include "WinFare.pb.h"
#include "core/manager/GameServerHandlers.h"
#include "tests/commands/Recorders.h"

using google::protobuf::MessageLite;

namespace {

const int kServerId = 9;
const int kParam = 7;

using Make = std::function<std::unique_ptr<MessageLite>()>;

template <class M>
Make make(std::function<void(M&)> fill) {
    return [fill]() {
        auto m = std::make_unique<M>();
        fill(*m);
        return std::unique_ptr<MessageLite>(std::move(m));
    };
}

tutorial::Ans_NormalReturn* normal(tutorial::Ans_NormalReturn& m) {
    m.set_retcode(-3);
    m.set_retmsg("no");
    return &m;
}

void player(tutorial::Ans_TablePlayerInfo* p, int seat, int user, const std::string& nick) {
    p->set_seatid(seat);
    p->set_userid(user);
    p->set_nickname(nick);
    p->set_headurl("h" + nick);
    p->set_isadmin(1);
    p->set_win(2);
    p->set_loss(3);
    p->set_equal(4);
    p->set_esc(5);
    p->set_coin(600);
    p->set_points(70);
    p->set_sex(1);
    p->set_achieveid(99);  // not copied
    p->set_gameboxid(8);
    p->set_viplv(2);
}

template <class R>
void rankRow(std::string nick, int user, R* r) {
    r->set_nickname(nick);
    r->set_picurl("p");
    r->set_points(1);
    r->set_coin(2);
    r->set_up(3);
    r->set_userid(user);
    r->set_win(4);
    r->set_loss(5);
    r->set_equal(6);
    r->set_achieveid(7);
    r->set_sex(1);
}

void matchInfo(match::MatchInfo* m) {
    m->set_gameid(1);
    m->set_matchid(2);
    m->set_serverid(3);
    m->set_sceneid(4);
    m->set_timestart(5);
    m->set_timeend(6);
    m->set_numapply(7);
}

void userResult(match::UserMatchResult* r, int user) {
    r->set_userid(user);
    r->set_nickname("u" + std::to_string(user));
    r->set_rank(2);
    r->set_score(30);
}

struct Row {
    int cmd;
    Make message;
    std::vector<std::string> sink;
    std::vector<std::string> table;
};

class Dispatch : public ::testing::Test {
protected:
    RecordingSink sink;
    RecordingTableSink table;
    GameServerState state;

    bool deliver(int cmd, int param, const MessageLite& msg, bool withTable = true) {
        ReplyContext ctx;
        ctx.serverId = kServerId;
        ctx.param = param;
        ctx.sink = &sink;
        ctx.tableSink = withTable ? &table : nullptr;
        ctx.state = &state;
        return gscmd::dispatchReply(ctx, cmd, msg);
    }
};

std::vector<Row> rows() {
    using namespace tutorial;
    const std::string P1 = "P(1,11,al,hal,1,2,3,4,5,600,70,1,8,2)";
    return {
        {100, make<test::Ans_Login>([](auto& m) { m.set_ret(0); m.set_retmsg("ok"); m.set_time(55); }),
         {"onLoginRet(7,9,0,ok,55)"}, {}},
        {102, make<test::Ans_Pro_GetUserInfo>([](auto& m) {
             m.mutable_baseinfo()->set_gold(12);
             m.mutable_gameinfo()->set_coin(34);
         }),
         {"onUserGameInfo(9,12,34)"}, {}},
        {106, make<NewUserNotifyMsg>([](auto& m) { m.set_coin(500); m.set_fare(6); }), {"onNewGive(9,500,6)"}, {}},
        {107, make<Ans_PushDialogBoxMsg>([](auto& m) {
             m.set_params(0x12);
             m.set_content("c");
             m.add_extra("x");
             m.add_extra("y");
         }),
         {"onPushDialogBox(9,2,c,x;y;)"}, {}},
        {303, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {"onKicked(NR(-3,no))"}, {}},
        {308, make<GameNotifyMsg>([](auto& m) {
             m.set_type(1);
             m.set_subtype(2);
             m.set_sendtype(3);
             m.set_msg("m");
             m.add_param("a");
             m.add_param("b");
         }),
         {"onNotifyMsg(1,2,3,m,a;b;)"}, {}},
        {108, make<Ans_ItemList>([](auto& m) {
             auto* i = m.add_list();
             i->set_itemid(1);
             i->set_type(2);
             i->set_amount(3);
         }),
         {"onPropList(I(1,2,3))"}, {}},
        {109, make<Ans_UseItem>([](auto& m) {
             m.set_itemid(4);
             auto* g = m.add_goods();
             g->set_type(1);
             g->set_subtype(2);
             g->set_amount(3);
             g->set_desc("d");
         }),
         {"onUseProp(4,G(1,2,3,d))"}, {}},
        {110, make<Ans_SaleItem>([](auto& m) { m.set_itemid(5); }), {"onSaleProp(5)"}, {}},
        {111, make<Ans_UpdateItem>([](auto& m) {
             auto* i = m.add_list();
             i->set_itemid(6);
             i->set_type(7);
             i->set_amount(8);
         }),
         {"onPropUpdate(I(6,7,8))"}, {}},
        {112, make<Ans_ItemEffectList>([](auto& m) {
             auto* e = m.add_list();
             e->set_effectid(1);
             e->set_subeffect(2);
             e->set_expiretime(3);
         }),
         {"onPropEffect(E(1,2,3))"}, {}},
        {113, make<Ans_BuyItem>([](auto& m) { m.set_itemid(1); m.set_buycount(2); m.set_curcount(3); }),
         {"onBuyProp(1,2,3)"}, {}},
        {114, make<Ans_HadBoughtItems>([](auto& m) {
             auto* b = m.add_list();
             b->set_itemid(1);
             b->set_boughtnum(2);
             b->set_boughttime(3);
         }),
         {"onSearchProp(B(1,2,3))"}, {}},
        {140, make<Ans_QueryTimelimitGoodsList>([](auto& m) {
             auto* g = m.add_list();
             g->set_type(1);
             g->set_subtype(2);
             g->set_amount(3);
         }),
         {"onTimeLimitGoods/query(G(1,2,3,))"}, {}},
        {141, make<Ans_GetTimelimitGoods>([](auto& m) {
             auto* g = m.add_goods();
             g->set_type(4);
             g->set_subtype(5);
             g->set_amount(6);
             g->set_desc("z");
         }),
         {"onTimeLimitGoods/get(G(4,5,6,z))"}, {}},
        {115, make<proto::Rsp_GetMyTaskMsg>([](auto& m) {
             m.set_playcount(1);
             m.set_playcounter(2);
             m.set_givingcoin(3);
             m.set_givingfare(4);
         }),
         {"onQueryGameTask(7,1,2,3,4)"}, {}},
        {116, make<proto::Rsp_FinishTaskMsg>([](auto& m) {
             m.set_playcount(1);
             m.set_givingcoin(2);
             m.set_sceneid(3);
             m.set_fare(4);
         }),
         {"onFinishTask(1,2,3,4)"}, {}},
        {117, make<PlayTimeGiftBagGivingMsg>([](auto& m) {
             m.set_seconds(1);
             m.set_givingcoin(2);
             m.set_nextseconds(3);
             m.set_nextgiving(4);
         }),
         {"onGetTimeGift(7,1,2,3,4)"}, {"onGetTimeGift(1,2,3,4)"}},
        {118, make<PlayTimeGiftBagQueryMsg>([](auto& m) { m.set_total(600); m.set_passed(50); }),
         {"onQueryTimeGift(7,600,50)"}, {"onQueryTimeGift(600,50)"}},
        {119, make<proto::DailyLoginGivingQuery>([](auto& m) { m.set_remain(2); }), {"onBankruptcyProtect(9,2)"}, {}},
        {120, make<Rsp_AchieveList>([](auto& m) {
             auto* r = m.add_rows();
             r->set_type(1);
             r->set_id(2);
             r->set_count(3);
             r->set_counter(4);
             r->set_lastupdatetime(5);
         }),
         {"onAchieveList(9,A(1,2,3,4,5))"}, {}},
        {121, make<Rsp_AchieveCompleted>([](auto& m) { m.set_id(3); m.set_lastupdatetime(4); }),
         {"onAchieveComplete(9,3,4)"}, {}},
        {123, make<Ans_GamblingPartyTask>([](auto& m) {
             m.set_tableid(1);
             m.set_taskid(2);
             m.set_taskname("n");
             m.set_desc("d");
             m.set_coins(3);
             m.set_points(4);
             m.set_fares(5);
         }),
         {}, {"onCardTask(1,2,n,d,3,4,5)"}},
        {124, make<Ans_GamblingPartyTaskResult>([](auto& m) {
             m.set_tableid(1);
             m.set_taskid(2);
             auto* r = m.add_list();
             r->set_userid(11);
             r->set_coins(3);
             r->set_points(4);
             r->set_fares(5);
         }),
         {}, {"onTaskFinish(1,2,CR(11,3,4,5))"}},
        {312, make<Ans_GetDailyAttStatus>([](auto& m) {
             m.set_canget(1);
             m.set_maxkeep(7);
             m.set_curkeep(3);
             m.set_att(2);
             m.set_reserve(9);
         }),
         {"onKeepLogin(9,1,7,3,2,0)"}, {}},
        {313, make<Ans_DoDailyAtt>([](auto& m) { m.set_coins(300); m.set_points(1); }), {"onKeepLoginGet(9,300)"}, {}},
        {100010, make<act::QueryMsg>([](auto& m) {
             auto* r = m.add_row();
             r->set_day(1);
             r->set_giving(2);
             r->set_state(3);
             r->set_points(9);
             r->set_fare(4);
             m.set_disabled(true);
         }),
         {"on7DayQuery(D(1,2,3,4),1)"}, {}},
        {100011, make<act::GetMsg>([](auto& m) { m.set_day(2); m.set_giving(3); m.set_points(9); m.set_fare(4); }),
         {"onGet7Day(2,3,4)"}, {}},
        {130, make<mail::Rsp_MailsCountMsg>([](auto& m) {
             auto* c = m.add_countinfo();
             c->set_typeid_(1);
             c->set_count(2);
             m.set_total(2);
         }),
         {"onMailCount(C(1,2),2)"}, {}},
        {131, make<mail::Rsp_MailsListMsg>([](auto& m) {
             auto* x = m.add_mail();
             x->set_content("hello");
             x->set_typeid_(1);
             x->set_hadread(true);
             x->set_mailid(77);
             x->set_time(5);
             x->set_subtypeid(6);
             m.set_empty(false);
         }),
         {"onMailList(Mail(hello,1,1,77,5,6),0)"}, {}},
        {132, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {"onDelMail(NR(-3,no))"}, {}},
        {200, make<Ans_Pro_OnEnterTable>([](auto& m) {
             m.set_gameid(1);
             m.set_senceid(2);
             m.set_roomid(3);
             m.set_tableid(4);
             m.set_tablename("t");
             m.set_tabletype(5);
             player(m.add_players(), 1, 11, "al");
             player(m.add_lookers(), -1, 12, "bo");
         }),
         {"onEnterTable(4,1,1)"},
         {"onEnterTable(9,1,2,3,4,t,5," + P1 + "|P(-1,12,bo,hbo,1,2,3,4,5,600,70,1,8,2))"}},
        {201, make<Ans_Pro_GetTableListInfo>([](auto& m) {
             m.set_gameid(1);
             m.set_senceid(2);
             auto* t = m.add_infos();
             t->set_roomid(3);
             t->set_tableid(4);
             t->set_tablename("n");
             t->set_propid(5);
             t->set_playernum(6);
             t->set_standnum(7);
         }),
         {"onTableList(9,1,2,T(3,4,n,5,6,7))"}, {}},
        {202, make<Ans_Pro_Chat>([](auto& m) { m.set_fromuserid(11); m.set_msg("hi"); m.set_fromnickname("al"); }),
         {}, {"onPlayerChat(9,11,hi)"}},
        {203, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {}, {"onSitdown(9,-3,no)"}},
        {204, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {}, {"onStandup(9,-3,no)"}},
        {207, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {}, {"onLeaveTable(9,-3,no)"}},
        {208, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {}, {"onReady(9,-3,no)"}},
        {210, make<Ans_Pro_AddTablePlayer>([](auto& m) { player(m.mutable_player(), 1, 11, "al"); }), {},
         {"onPlayerEnter(9," + P1 + ")"}},
        {212, make<Ans_Pro_DelTablePlayer>([](auto& m) { m.set_userid(11); }), {}, {"onPlayerLeave(9,11)"}},
        {213, make<Ans_Pro_NotifySitDown>([](auto& m) { m.set_userid(11); m.set_seatid(2); }), {},
         {"onPlayerSitDown(9,11,2)"}},
        {214, make<Ans_Pro_NotifyStandUp>([](auto& m) { m.set_userid(11); }), {}, {"onPlayerStandUp(9,11)"}},
        {215, make<Ans_Pro_SearchTable>([](auto& m) {
             m.set_senceid(2);
             auto* t = m.mutable_info();
             t->set_roomid(3);
             t->set_tableid(4);
             t->set_tablename("n");
             t->set_propid(5);
             t->set_playernum(6);
             t->set_standnum(7);
         }),
         {"onSearchTable(2,3,4,n,5,6,7)"}, {}},
        // Lists kept as sent, even of different lengths.
        {216, make<Ans_GetPlayerNum>([](auto& m) {
             m.add_senceids(1);
             m.add_senceids(2);
             m.add_senceids(3);
             m.add_nums(40);
         }),
         {"onScenePlayerNum(9,1;2;3;|40;)"}, {}},
        {218, make<Ans_NotifyTrusteeship>([](auto& m) { m.set_userid(11); m.set_sign(2); }), {}, {"onTrustee(11,1)"}},
        {300, make<EmptyBody>([](auto& m) { m.set_option(0); }), {}, {"onGameStart(9)"}},
        {302, make<Pro_GameMsg>([](auto& m) { m.set_gamecmdid(1202); m.set_parambytes("xy"); }), {},
         {"onGameMessage(7,tutorial.Pro_GameMsg,1202,xy)"}},
        {305, make<EmptyBody>([](auto& m) { m.set_option(0); }), {}, {"onGameEnd(9)"}},
        {319, make<Ans_NotifyReady>([](auto& m) { m.set_userid(11); }), {}, {"onPlayerReady(11)"}},
        {100001, make<Ans_SearchMyFare>([](auto& m) { m.set_gameid(1); m.set_fare(42); }), {"onMyFare(42)"}, {}},
        {100002, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {"onApllyFare(NR(-3,no))"}, {}},
        {100003, make<Ans_SearchGameRemainFare>([](auto& m) {
             m.set_gameid(1);
             auto* f = m.add_list();
             f->set_sceneid(1);
             f->set_remain(2);
             f->set_total(3);
             f->set_nexttime(4);
         }),
         {"onRemainFare(F(1,2,3,4))"}, {}},
        {100004, make<Ans_GetStarFare>([](auto& m) { m.set_gameid(1); m.set_type(2); m.set_getfare(3); m.set_nowfare(4); }),
         {"onRankFare(2,3,4)"}, {}},
        {100020, make<rank::Rsp_MyRankMsg>([](auto& m) {
             m.set_pointsrank(1);
             m.set_pointsrankup(2);
             m.set_coinrank(3);
             m.set_coinrankup(4);
         }),
         {"onMyRank(1,2,3,4)"}, {}},
        {100021, make<rank::Rsp_jinrizhixingMsg>([](auto& m) { m.set_nicknamecz("cz"); m.set_useridyq(5); }),
         {"onTodayStar(cz,5)"}, {}},
        {100022, make<rank::Rsp_CoinRankList>([](auto& m) { rankRow("a", 1, m.add_msg()); rankRow("b", 2, m.add_msg()); }),
         {"onCoinRank(R(a,p,1,2,3,1,4,5,6,7,1)R(b,p,1,2,3,2,4,5,6,7,1))"}, {}},
        {100023, make<rank::Rsp_PointsRankList>([](auto& m) { rankRow("c", 3, m.add_msg()); }),
         {"onPointRank(R(c,p,1,2,3,3,4,5,6,7,1))"}, {}},
        {100024, make<rank::Rsp_AchieveRankList>([](auto& m) { rankRow("d", 4, m.add_msg()); }),
         {"onAchieveRank(R(d,p,1,2,3,4,4,5,6,7,1))"}, {}},
        {200001, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {"onMatchApply(NR(-3,no))"}, {}},
        {200002, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {"onMatchCancle(NR(-3,no))"}, {}},
        {200003, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {"onMatchExit(NR(-3,no))"}, {}},
        {200004, make<match::Ans_MyApplyMatchInfo>([](auto& m) { matchInfo(m.add_reglist()); }),
         {"onMatchApplyInfo(M(1,2,3,4,5,6,7))"}, {}},
        {200005, make<match::Ans_MatchStart>([](auto& m) { matchInfo(m.mutable_matchinfo()); }),
         {"onMatchStart(1,2,3,4,5,6,7)"}, {}},
        {200006, make<match::Ans_UserMatchRecord>([](auto& m) {
             auto* r = m.mutable_recordinfo();
             r->set_matchid(1);
             r->set_playtime(2);
             r->set_bestrank(3);
             r->set_wincount(4);
             r->set_winplayer(5);
         }),
         {"onMatchUserInfo(1,2,3,4,5)"}, {}},
        {200007, make<match::Ans_GetMatchPlayerList>([](auto& m) {
             m.set_matchid(1);
             m.set_startindex(20);
             m.set_totalplayernum(30);
             auto* p = m.add_playlist();
             p->set_userid(11);
             p->set_nickname("al");
             p->set_sex(1);
             p->set_coin(2);
             p->set_point(3);
             p->set_rank(4);
         }),
         {"onMatchPlayerList(1,20,30,MP(11,al,1,2,3,4))"}, {}},
        {200008, make<match::Ans_MyMatchResult>([](auto& m) { userResult(m.mutable_result(), 11); m.set_isrise(1); }),
         {"onMatchMyResult(U(11,u11,2,30),1)"}, {}},
        {200009, make<match::Ans_MatchResult>([](auto& m) {
             m.set_gameid(1);
             m.set_matchid(2);
             userResult(m.mutable_myresults(), 11);
             userResult(m.add_userresults(), 12);
             userResult(m.add_userresults(), 13);
         }),
         {"onMatchResult(1,2,U(11,u11,2,30),U(12,u12,2,30)U(13,u13,2,30))"}, {}},
        {200010, make<match::Ans_MatchInfo>([](auto& m) { matchInfo(m.mutable_matchinfo()); }),
         {"onMatchInfo(M(1,2,3,4,5,6,7))"}, {}},
        {200011, make<match::Ans_MatchCfg>([](auto& m) { m.add_matchcfglist()->set_matchid(1); }), {"onMatchCfg(1)"}, {}},
        {200012, make<match::Ans_UserCurMatchingInfo>([](auto& m) {
             m.set_curturn(1);
             m.set_curpockround(2);
             m.set_maxpockround(3);
             auto* u = m.add_usermatchinfo();
             u->set_userid(11);
             u->set_nickname("al");
             u->set_rank(4);
             u->set_score(5);
             u->set_turnscore(6);
         }),
         {"onMatchCurInfo(1,2,3,UC(11,al,4,5,6))"}, {}},
        {200013, make<match::Ans_TurnRemain>([](auto& m) {
             m.set_gameid(1);
             m.set_matchid(2);
             m.set_remaintable(3);
             m.set_isfinal(1);
         }),
         {"onMatchTurnRemain(1,2,3,1)"}, {}},
    };
}

TEST_F(Dispatch, EveryCommandReachesItsHandlerWithTheRecordCopied) {
    for (const Row& row : rows()) {
        SCOPED_TRACE("command " + std::to_string(row.cmd));
        sink.calls.clear();
        table.calls.clear();
        std::unique_ptr<MessageLite> msg = row.message();
        // The registry creates the same type for the command.
        std::unique_ptr<MessageLite> registered(gscmd::newReplyMessage(row.cmd));
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->GetTypeName(), msg->GetTypeName());
        EXPECT_TRUE(deliver(row.cmd, kParam, *msg));
        EXPECT_EQ(sink.calls, row.sink);
        EXPECT_EQ(table.calls, row.table);
    }
}

TEST_F(Dispatch, RegistryHolds74CommandsWithSharedTypes) {
    std::vector<int> ids = gscmd::replyCommandIds();
    EXPECT_EQ(ids.size(), 74u);
    int normalReturn = 0, emptyBody = 0;
    for (int id : ids) {
        std::unique_ptr<MessageLite> m(gscmd::newReplyMessage(id));
        ASSERT_NE(m, nullptr) << id;
        if (m->GetTypeName() == "tutorial.Ans_NormalReturn") ++normalReturn;
        if (m->GetTypeName() == "tutorial.EmptyBody") ++emptyBody;
    }
    EXPECT_EQ(normalReturn, 11);
    EXPECT_EQ(emptyBody, 3);
    for (int id : {0, 99, 103, 104, 122, 205, 217, 221, 301, 100005, 200014})
        EXPECT_EQ(gscmd::newReplyMessage(id), nullptr) << id;
}

TEST_F(Dispatch, WrongTypeOrUnhandledCommandCallsNothing) {
    tutorial::Ans_NormalReturn ret;
    normal(ret);
    EXPECT_FALSE(deliver(200, 0, ret));   // not an enter-table reply
    EXPECT_FALSE(deliver(217, 0, ret));   // no reply type
    EXPECT_FALSE(deliver(101, 0, ret));   // registered, handled nowhere
    tutorial::EmptyBody beat;
    EXPECT_FALSE(deliver(105, 0, beat));  // the heartbeat never reaches a handler
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(Dispatch, ProfileAndTablesAreCopiedWholeAndStored) {
    test::Ans_Pro_GetUserInfo u;
    auto* b = u.mutable_baseinfo();
    b->set_gold(1);
    b->set_nikename("nick");
    b->set_picurl("pic");
    b->set_loginnum(2);
    b->set_loginip(3);
    b->set_lastlogintime(4);
    b->set_createtime(5);
    auto* g = u.mutable_gameinfo();
    // Fields 1 to 25 hold 101 to 125; BestCard holds "120".
    g->set_coin(101); g->set_points(102); g->set_win(103); g->set_loss(104); g->set_equal(105);
    g->set_esc(106); g->set_org(107); g->set_title(108); g->set_orgstate(109); g->set_gametime(110);
    g->set_gameboxid(111); g->set_gameboxexpire(112); g->set_servertime(113); g->set_doneguide(114);
    g->set_achieveid(115); g->set_createtime(116); g->set_modifytime(117); g->set_maxcoin(118);
    g->set_maxwincoin(119); g->set_bestcard("120"); g->set_pay(121); g->set_payfeed(122);
    g->set_keeppay(123); g->set_viplv(124); g->set_vipexpire(125);
    ASSERT_TRUE(deliver(102, 0, u));
    const UserInfo& s = state.profile;
    EXPECT_EQ(rec::line("b", s.baseInfo.gold, s.baseInfo.nikeName, s.baseInfo.picUrl, s.baseInfo.loginNum,
                        s.baseInfo.loginIP, s.baseInfo.lastLoginTime, s.baseInfo.createTime),
              "b(1,nick,pic,2,3,4,5)");
    const UserGameInfo& o = s.gameInfo;
    EXPECT_EQ(rec::line("g", o.coin, o.points, o.win, o.loss, o.equal, o.esc, o.org, o.title, o.orgState, o.gameTime,
                        o.gameBoxId, o.gameBoxExpire, o.serverTime, o.doneGuide, o.achieveId, o.createTime,
                        o.modifyTime, o.maxCoin, o.maxWinCoin, o.bestCard, o.pay, o.payFeed, o.keepPay, o.vipLv,
                        o.vipExpire),
              "g(101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119,120,121,122,123,124,125)");
    EXPECT_EQ(sink.lastUser.gameInfo.vipExpire, 125);

    tutorial::Ans_Pro_GetTableListInfo list;
    list.set_gameid(1);
    list.set_senceid(2);
    list.add_infos()->set_tableid(30);
    ASSERT_TRUE(deliver(201, 0, list, false));
    ASSERT_EQ(state.tableList.tables.size(), 1u);
    EXPECT_EQ(state.tableList.tables[0].tableId, 30);
}

TEST_F(Dispatch, TodayStarAndMatchConfigCopyEveryField) {
    rank::Rsp_jinrizhixingMsg s;
    s.set_nicknamecz("a"); s.set_picurlcz("b"); s.set_coincz(3); s.set_pointscz(4); s.set_wincz(5);
    s.set_losscz(6); s.set_equalcz(7); s.set_achieveidcz(8); s.set_sexcz(9); s.set_nicknameyq("j");
    s.set_picurlyq("k"); s.set_coinyq(12); s.set_pointsyq(13); s.set_winyq(14); s.set_lossyq(15);
    s.set_equalyq(16); s.set_achieveidyq(17); s.set_sexyq(18); s.set_useridcz(19); s.set_useridyq(20);
    ASSERT_TRUE(deliver(100021, 0, s));
    const TodayStar& t = sink.lastStar;
    EXPECT_EQ(rec::line("s", t.nickNameCz, t.picUrlCz, t.coinCz, t.pointsCz, t.winCz, t.lossCz, t.equalCz,
                        t.achieveIdCz, t.sexCz, t.nickNameYq, t.picUrlYq, t.coinYq, t.pointsYq, t.winYq, t.lossYq,
                        t.equalYq, t.achieveIdYq, t.sexYq, t.userIdCz, t.userIdYq),
              "s(a,b,3,4,5,6,7,8,9,j,k,12,13,14,15,16,17,18,19,20)");

    match::Ans_MatchCfg cfg;
    auto* c = cfg.add_matchcfglist();
    c->set_matchid(1); c->set_serverid(2); c->set_sceneid(3); c->set_minplayer(4); c->set_maxplayer(5);
    c->set_apllycoin(6); c->set_entercoinlower(7); c->set_entercoinupper(8); c->set_desc("d");
    auto* w = c->add_rewardarr();
    w->set_rankto(3);
    w->add_info("gold");
    w->add_info("cup");
    c->add_rewardarr()->set_rankto(10);
    ASSERT_TRUE(deliver(200011, 0, cfg));
    ASSERT_EQ(sink.lastCfg.configs.size(), 1u);
    const MatchCfgStruct& m = sink.lastCfg.configs[0];
    EXPECT_EQ(rec::line("c", m.matchId, m.serverId, m.sceneId, m.minPlayer, m.maxPlayer, m.apllyCoin,
                        m.enterCoinLower, m.enterCoinUpper, m.desc, m.rewards.size()),
              "c(1,2,3,4,5,6,7,8,d,2)");
    EXPECT_EQ(m.rewards[0].rankTo, 3);
    EXPECT_EQ(m.rewards[0].infos, (std::vector<std::string>{"gold", "cup"}));
    EXPECT_TRUE(m.rewards[1].infos.empty());
}

TEST_F(Dispatch, EnterTableStoresPlayersThenLookersAndTellsTheTableFirst) {
    std::vector<std::string> order;
    table.order = &order;
    struct OrderSink : RecordingSink {
        std::vector<std::string>* order;
        void onEnterTable(EnterTable) override { order->push_back("manager:onEnterTable"); }
    } manager;
    manager.order = &order;

    tutorial::Ans_TablePlayerInfo stale;
    stale.set_userid(99);
    state.addPlayers(stale);

    tutorial::Ans_Pro_OnEnterTable m;
    m.set_tableid(4);
    player(m.add_players(), 0, 11, "a");
    player(m.add_players(), 1, 12, "b");
    player(m.add_lookers(), -1, 13, "c");
    ReplyContext ctx{kServerId, 0, &manager, &table, &state};
    ASSERT_TRUE(gscmd::dispatchReply(ctx, 200, m));
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].rfind("table:onEnterTable", 0), 0u);
    EXPECT_EQ(order[1], "manager:onEnterTable");
    std::vector<int> stored;
    for (const auto& p : state.players) stored.push_back(p.userid());
    EXPECT_EQ(stored, (std::vector<int>{11, 12, 13}));
}

TEST_F(Dispatch, PushTypeIsTheLowFourBitsAndAbsentSeatIsSeatZero) {
    tutorial::Ans_PushDialogBoxMsg push;
    push.set_params(0x35);
    push.set_content("c");
    ASSERT_TRUE(deliver(107, 0, push));
    EXPECT_EQ(sink.calls.back(), "onPushDialogBox(9,5,c,)");

    tutorial::Ans_Pro_AddTablePlayer add;
    add.mutable_player()->set_userid(11);
    ASSERT_TRUE(deliver(210, 0, add));
    EXPECT_EQ(table.calls.back(), "onPlayerEnter(9,P(0,11,,,0,0,0,0,0,0,0,0,0,0))");
}

TEST_F(Dispatch, PlayerListFollowsEnterAndLeave) {
    tutorial::Ans_Pro_AddTablePlayer add;
    player(add.mutable_player(), 0, 11, "a");
    ASSERT_TRUE(deliver(210, 0, add));
    player(add.mutable_player(), 1, 12, "b");
    ASSERT_TRUE(deliver(210, 0, add));
    // The same user again replaces the entry and moves it to the end.
    player(add.mutable_player(), 2, 11, "a2");
    ASSERT_TRUE(deliver(210, 0, add));
    ASSERT_EQ(state.players.size(), 2u);
    EXPECT_EQ(state.players[0].userid(), 12);
    EXPECT_EQ(state.players[1].nickname(), "a2");

    tutorial::Ans_Pro_DelTablePlayer del;
    del.set_userid(12);
    ASSERT_TRUE(deliver(212, 0, del));
    ASSERT_EQ(state.players.size(), 1u);
    EXPECT_EQ(state.getPlayer(12), nullptr);
    ASSERT_NE(state.getPlayer(11), nullptr);
}

// ---- 211: partial player changes ----

class PlayerChange : public Dispatch {
protected:
    void SetUp() override {
        player(&a, 0, 11, "al");
        player(&b, 1, 12, "bo");
        state.addPlayers(a);
        state.addPlayers(b);
    }
    bool change(int userId, const std::string& infos) {
        tutorial::Ans_Pro_TablePlayerInfoChange m;
        m.set_userid(userId);
        m.set_infos(infos);
        return deliver(211, 0, m);
    }
    tutorial::Ans_TablePlayerInfo a, b;
};

TEST_F(PlayerChange, OnlyTheFieldsPresentChangeAndTheEntryMovesToTheEnd) {
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(900);
    ASSERT_TRUE(change(11, partial.SerializeAsString()));
    ASSERT_EQ(state.players.size(), 2u);
    EXPECT_EQ(state.players[0].userid(), 12);
    tutorial::Ans_TablePlayerInfo expected = a;
    expected.set_coin(900);
    EXPECT_EQ(state.players[1].SerializeAsString(), expected.SerializeAsString());
    EXPECT_EQ(table.calls, (std::vector<std::string>{"onPlayerUpdate(9,P(0,11,al,hal,1,2,3,4,5,900,70,1,8,2))"}));
}

TEST_F(PlayerChange, EmptyChangeKeepsEveryFieldAndStillReports) {
    ASSERT_TRUE(change(11, ""));
    EXPECT_EQ(state.players[1].SerializeAsString(), a.SerializeAsString());
    ASSERT_EQ(table.calls.size(), 1u);
}

TEST_F(PlayerChange, DamagedChangeLeavesTheStoredPlayerUntouched) {
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(900);
    partial.set_nickname("zz");
    std::string good = partial.SerializeAsString();
    // The coin field parses, then the nickname's length runs past the end.
    std::string damaged = good.substr(0, good.size() - 1);
    const std::string before0 = state.players[0].SerializeAsString();
    const std::string before1 = state.players[1].SerializeAsString();
    ASSERT_TRUE(change(11, damaged));
    ASSERT_TRUE(change(11, std::string("\xFF\xFF", 2)));  // a broken tag
    EXPECT_EQ(state.players[0].SerializeAsString(), before0);
    EXPECT_EQ(state.players[1].SerializeAsString(), before1);
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(PlayerChange, AChangedUserIdDoesNotMoveTheEntryToAnotherKey) {
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_userid(12);
    partial.set_coin(1);
    ASSERT_TRUE(change(11, partial.SerializeAsString()));
    ASSERT_EQ(state.players.size(), 2u);
    ASSERT_NE(state.getPlayer(11), nullptr);
    EXPECT_EQ(state.getPlayer(11)->coin(), 1);
    EXPECT_EQ(state.getPlayer(12)->coin(), 600);
}

TEST_F(PlayerChange, UnknownUserChangesNothingAndCallsNothing) {
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(1);
    ASSERT_TRUE(change(77, partial.SerializeAsString()));
    EXPECT_EQ(state.players.size(), 2u);
    EXPECT_EQ(state.players[0].coin(), 600);
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(Dispatch, WithoutSinksOnlyTheStoredStateChanges) {
    ReplyContext ctx;
    ctx.serverId = kServerId;
    ctx.state = &state;
    tutorial::Ans_Pro_AddTablePlayer add;
    player(add.mutable_player(), 0, 11, "a");
    for (const Row& row : rows()) {
        std::unique_ptr<MessageLite> msg = row.message();
        EXPECT_TRUE(gscmd::dispatchReply(ctx, row.cmd, *msg)) << row.cmd;
    }
    EXPECT_TRUE(gscmd::dispatchReply(ctx, 210, add));
    EXPECT_NE(state.getPlayer(11), nullptr);
    EXPECT_EQ(state.tableList.senceId, 2);
}

}  // namespace
