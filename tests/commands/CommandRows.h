/*
 * Builds a list of sample server replies, each paired with the text of the calls that handling it
 * should produce. A row carries a maker that creates and fills a new protobuf message on demand,
 * so rows can be used repeatedly without sharing message state. The expected text is split between
 * two receivers, the sink and the table, and a reply may concern either or both. Helpers fill the
 * recurring structures with fixed values, which lets the text for them stay fixed too. Messages
 * must be sent with kParam and kServerId, because their values are written out in many of the
 * expected lines.
 */
#pragma once
// One reply per command id with the calls its handler must make: shared by
// the dispatch tests and the tests through a connected GameServer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace cmdrows {

using google::protobuf::MessageLite;

// The header param every row is sent with, and the connection's server id.
const int kServerId = 9;
// Differs from the server id so that a swap shows: onLoginRet(7,9,0,ok,55) has the param first and
// the server id second. The expected texts contain both as plain digits, so a new value here needs
// the same change there.
const int kParam = 7;

using Make = std::function<std::unique_ptr<MessageLite>()>;

// Turns a fill function for one message type into a maker that hides the type, so that rows of
// different messages fit in one vector. M has to be named by the caller, since it cannot be
// deduced from a lambda with an auto parameter.
template <class M>
Make make(std::function<void(M&)> fill) {
    // The fill function is captured by value because the maker outlives this call; a reference
    // would dangle once rows() hands its result out.
    return [fill]() {
        auto m = std::make_unique<M>();
        fill(*m);
        // Ownership moves to the caller as a base-class pointer, and each call gives a separate
        // message.
        return std::unique_ptr<MessageLite>(std::move(m));
    };
}

// Fills the generic result used by many commands. The text is NR(-3,no) where the whole message is
// passed on, or -3,no where the receiver takes two arguments, as in onSitdown(9,-3,no). The
// negative code also shows that the sign is kept.
inline tutorial::Ans_NormalReturn* normal(tutorial::Ans_NormalReturn& m) {
    m.set_retcode(-3);
    m.set_retmsg("no");
    return &m;
}

// Seat, user and nickname vary while the rest is fixed. The recorded form is
// P(seat,user,nick,head,admin,win,loss,equal,esc,coin,points,sex,gamebox,vip), so most values
// differ from their neighbours and a swapped pair of fields becomes visible.
inline void player(tutorial::Ans_TablePlayerInfo* p, int seat, int user, const std::string& nick) {
    p->set_seatid(seat);
    p->set_userid(user);
    p->set_nickname(nick);
    // Derived from the nickname, so "al" gives "hal" and two players in one message can be told
    // apart by their pictures as well.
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

// A template, because the coin, points and achievement lists need only share these setter names,
// not a row type. The recorded order differs from the order here: the user id follows the first
// three numbers, so rankRow("b", 2, r) reads R(b,p,1,2,3,2,4,5,6,7,1).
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

// The values count up in the order the fields are recorded, giving M(1,2,3,4,5,6,7). A field out
// of place breaks the sequence. The match start row expects the same seven numbers without the M.
inline void matchInfo(match::MatchInfo* m) {
    m->set_gameid(1);
    m->set_matchid(2);
    m->set_serverid(3);
    m->set_sceneid(4);
    m->set_timestart(5);
    m->set_timeend(6);
    m->set_numapply(7);
}

// The nickname is made from the id, so user 12 reads U(12,u12,2,30). Rank and score are equal for
// all users, which leaves the id and name to show whose result went where.
inline void userResult(match::UserMatchResult* r, int user) {
    r->set_userid(user);
    r->set_nickname("u" + std::to_string(user));
    r->set_rank(2);
    r->set_score(30);
}

// One reply with its expected effects. The order of the members matters, since rows() fills them
// by position.
struct Row {
    int cmd;
    // Called by the user of the row to get the message; nothing is built while the list itself is
    // created.
    Make message;
    // Expected calls on the sink, as text. An empty list stands for no call there, as with the
    // chat reply, which concerns the table alone.
    std::vector<std::string> sink;
    // Expected calls on the table receiver, kept apart from the sink because some replies, such as
    // 117, 118 and 200, go to both with different arguments.
    std::vector<std::string> table;
};

// Returns a new vector on each call, so a test may change or filter its copy. Being inline, the
// function can be defined in a header that several test sources include.
inline std::vector<Row> rows() {
    using namespace tutorial;
    // The text of player(p, 1, 11, "al"), shared by the rows for entering a table and for a player
    // joining it. It has to be changed together with the player helper.
    const std::string P1 = "P(1,11,al,hal,1,2,3,4,5,600,70,1,8,2)";
    return {
        {100, make<test::Ans_Login>([](auto& m) { m.set_ret(0); m.set_retmsg("ok"); m.set_time(55); }),
         {"onLoginRet(7,9,0,ok,55)"}, {}},
        {102, make<test::Ans_Pro_GetUserInfo>([](auto& m) {
             // Only gold 12 and coin 34 appear in onUserGameInfo(9,12,34). The two come from
             // different parts of the message, so the line shows that both parts were read.
             auto* b = m.mutable_baseinfo();
             b->set_gold(12);
             b->set_nikename("n");
             b->set_picurl("p");
             b->set_loginnum(1);
             b->set_loginip(2);
             b->set_lastlogintime(3);
             b->set_createtime(4);
             auto* g = m.mutable_gameinfo();
             g->set_coin(34);
             // Goes through the setters as member pointers. They must all have the same signature,
             // or the braced list would have no single type to loop over.
             for (auto set : {&test::Ans_GameInfo::set_points, &test::Ans_GameInfo::set_win,
                              &test::Ans_GameInfo::set_loss, &test::Ans_GameInfo::set_equal,
                              &test::Ans_GameInfo::set_esc, &test::Ans_GameInfo::set_org,
                              &test::Ans_GameInfo::set_title, &test::Ans_GameInfo::set_orgstate,
                              &test::Ans_GameInfo::set_gametime})
                 (g->*set)(0);
         }),
         {"onUserGameInfo(9,12,34)"}, {}},
        {106, make<NewUserNotifyMsg>([](auto& m) { m.set_coin(500); m.set_fare(6); }), {"onNewGive(9,500,6)"}, {}},
        {107, make<Ans_PushDialogBoxMsg>([](auto& m) {
             // 0x12 is 18, yet the expected value is 2: the 0x10 bit is not part of what the sink
             // receives.
             m.set_params(0x12);
             m.set_content("c");
             // Repeated texts are recorded in the order they were added, each followed by a
             // semicolon, so x and y read "x;y;".
             m.add_extra("x");
             m.add_extra("y");
         }),
         {"onPushDialogBox(9,2,c,x;y;)"}, {}},
        {303, make<Ans_NormalReturn>([](auto& m) { normal(m); }), {"onKicked(NR(-3,no))"}, {}},
        {308, make<GameNotifyMsg>([](auto& m) {
             // Type, subtype and send type get three different numbers, because all three are
             // passed side by side and would be easy to mix up.
             m.set_type(1);
             m.set_subtype(2);
             m.set_sendtype(3);
             m.set_msg("m");
             m.add_param("a");
             m.add_param("b");
         }),
         {"onNotifyMsg(1,2,3,m,a;b;)"}, {}},
        {108, make<Ans_ItemList>([](auto& m) {
             // An item is recorded as I(id,type,amount). The update reply 111 uses the same form
             // with other numbers.
             auto* i = m.add_list();
             i->set_itemid(1);
             i->set_type(2);
             i->set_amount(3);
         }),
         {"onPropList(I(1,2,3))"}, {}},
        {109, make<Ans_UseItem>([](auto& m) {
             // The used item's id comes first, then the goods it gave as
             // G(type,subtype,amount,desc).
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
             // An effect is recorded as E(effect,subeffect,expiry), with no server id or param in
             // front.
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
             // No description is set, so the text ends in an empty field: G(1,2,3,). This reply
             // and 141 share one callback name, and the part after the slash tells the query from
             // the actual pick-up.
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
             // The header param leads the line here, while the finish reply 116 is recorded
             // without it.
             m.set_playcount(1);
             m.set_playcounter(2);
             m.set_givingcoin(3);
             m.set_givingfare(4);
         }),
         {"onQueryGameTask(7,1,2,3,4)"}, {}},
        {116, make<proto::Rsp_FinishTaskMsg>([](auto& m) {
             // Scene 3 comes before fare 4 in the recorded line, after the play count and the
             // coins.
             m.set_playcount(1);
             m.set_givingcoin(2);
             m.set_sceneid(3);
             m.set_fare(4);
         }),
         {"onFinishTask(1,2,3,4)"}, {}},
        {117, make<PlayTimeGiftBagGivingMsg>([](auto& m) {
             // Both receivers are told. The sink's line starts with the header param 7, and the
             // table's holds the four message values alone. The query reply 118 follows the same
             // pattern.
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
             // The achievement row keeps the order type, id, count, counter, time, and the
             // connection's server id 9 stands before it.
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
             // A card task concerns the open table, so the sink list is empty. All seven fields
             // are passed on in the order they are set.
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
             // Table and task id come first, followed by each player's reward as
             // CR(user,coins,points,fares).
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
             // The time 8 and the reserve 9 do not show up in onKeepLogin(9,1,7,3,2,0). The last
             // argument is 0, so a handler that passed either of them there would fail this row.
             m.set_canget(1);
             m.set_maxkeep(7);
             m.set_curkeep(3);
             m.set_att(2);
             m.set_time(8);
             m.set_reserve(9);
         }),
         {"onKeepLogin(9,1,7,3,2,0)"}, {}},
        {313, make<Ans_DoDailyAtt>([](auto& m) { m.set_coins(300); m.set_points(1); }), {"onKeepLoginGet(9,300)"}, {}},
        {100010, make<act::QueryMsg>([](auto& m) {
             // The day's entry is D(day,giving,state,fare). Points is set to 9, a value found
             // nowhere in the expected line, which shows that it is left out; reply 100011 does
             // the same. The disabled flag is recorded as 1.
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
             // The count of one mail type, C(1,2), is kept apart from the overall total that
             // follows it.
             auto* c = m.add_countinfo();
             c->set_typeid_(1);
             c->set_count(2);
             m.set_total(2);
         }),
         {"onMailCount(C(1,2),2)"}, {}},
        {131, make<mail::Rsp_MailsListMsg>([](auto& m) {
             // The flags are recorded as numbers: a read mail gives 1, and the false empty flag
             // gives the 0 at the end. The mail id comes after the read flag, although the id is
             // set later.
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
             // The table receives the full contents, with players before the bar and lookers after
             // it, while the sink gets a short line of three numbers.
             m.set_gameid(1);
             m.set_senceid(2);
             m.set_roomid(3);
             m.set_tableid(4);
             m.set_tablename("t");
             m.set_tabletype(5);
             player(m.add_players(), 1, 11, "al");
             // A looker has no seat, so the seat is -1 and must arrive with its sign. Another user
             // and nickname keep the two lists from being confused.
             player(m.add_lookers(), -1, 12, "bo");
         }),
         {"onEnterTable(4,1,1)"},
         {"onEnterTable(9,1,2,3,4,t,5," + P1 + "|P(-1,12,bo,hbo,1,2,3,4,5,600,70,1,8,2))"}},
        {201, make<Ans_Pro_GetTableListInfo>([](auto& m) {
             // One table is recorded as T(room,table,name,prop,players,standing), after the
             // server, game and scene ids.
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
             // Carries the same table fields as reply 201, but recorded flat behind the scene id
             // and without the server id.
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
             // Three scene ids stand against one number, expected as "1;2;3;|40;". A handler that
             // paired them by index would have nothing to read for scenes 2 and 3.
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
             // The game id is not in the expected line; what counts is
             // F(scene,remain,total,nexttime).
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
             // Each rank is followed by its change, points before coins, so onMyRank(1,2,3,4)
             // would reveal a mix-up between the two pairs.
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
             // The five record values are passed on as single arguments and not as a struct text,
             // in the order they are set here.
             auto* r = m.mutable_recordinfo();
             r->set_matchid(1);
             r->set_playtime(2);
             r->set_bestrank(3);
             r->set_wincount(4);
             r->set_winplayer(5);
         }),
         {"onMatchUserInfo(1,2,3,4,5)"}, {}},
        {200007, make<match::Ans_GetMatchPlayerList>([](auto& m) {
             // Start index 20 and total 30 describe the page, and they are independent of the
             // list, which holds a single player here.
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
             // The user's own result is a separate field and is expected before the list of the
             // others. The entries of that list follow each other without a separator, in the
             // order they were added.
             m.set_gameid(1);
             m.set_matchid(2);
             userResult(m.mutable_myresults(), 11);
             userResult(m.add_userresults(), 12);
             userResult(m.add_userresults(), 13);
         }),
         {"onMatchResult(1,2,U(11,u11,2,30),U(12,u12,2,30)U(13,u13,2,30))"}, {}},
        {200010, make<match::Ans_MatchInfo>([](auto& m) { matchInfo(m.mutable_matchinfo()); }),
         {"onMatchInfo(M(1,2,3,4,5,6,7))"}, {}},
        {200011, make<match::Ans_MatchCfg>([](auto& m) {
             // The expected line has a single number, onMatchCfg(1), so the values 2 to 8 set here
             // are not compared by this row.
             auto* c = m.add_matchcfglist();
             c->set_matchid(1);
             c->set_serverid(2);
             c->set_sceneid(3);
             c->set_minplayer(4);
             c->set_maxplayer(5);
             c->set_apllycoin(6);
             c->set_entercoinlower(7);
             c->set_entercoinupper(8);
         }),
         {"onMatchCfg(1)"}, {}},
        {200012, make<match::Ans_UserCurMatchingInfo>([](auto& m) {
             // The turn and the two round numbers lead the line, then each user as
             // UC(user,nick,rank,score,turnscore). Score 5 and turn score 6 differ so that they
             // cannot be exchanged unnoticed.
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
             // The final flag is recorded as the number 1, behind the three tables that remain.
             m.set_gameid(1);
             m.set_matchid(2);
             m.set_remaintable(3);
             m.set_isfinal(1);
         }),
         {"onMatchTurnRemain(1,2,3,1)"}, {}},
    };
}

}  // namespace cmdrows
