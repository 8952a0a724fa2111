// Replies through the dispatch into recording sinks: reply type, handler
// reached, record fields copied, header param passed on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "core/manager/GameServerHandlers.h"
#include "tests/commands/CommandRows.h"
#include "tests/commands/Recorders.h"

using google::protobuf::MessageLite;
using namespace cmdrows;

namespace {

// Runs gscmd::dispatchReply on its own, without server, socket or queue. A reply goes in as a
// finished message, and its effects are read from three places: the two recording sinks and the
// state. These live as long as the test, so a later reply works on what the earlier ones stored,
// while GoogleTest gives each test a new fixture.
class Dispatch : public ::testing::Test {
protected:
    RecordingSink sink;
    RecordingTableSink table;
    GameServerState state;

    // Builds a new context for each reply around the same sinks and state. The result tells
    // whether a handler took the message, not whether anything changed: a change for an unknown
    // player also returns true.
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

TEST_F(Dispatch, EveryCommandReachesItsHandlerWithTheRecordCopied) {
    for (const Row& row : rows()) {
        SCOPED_TRACE("command " + std::to_string(row.cmd));
        // The comparison below is against this row's calls alone.
        sink.calls.clear();
        table.calls.clear();
        std::unique_ptr<MessageLite> msg = row.message();
        EXPECT_TRUE(msg->IsInitialized());  // a reply that strict parsing accepts
        // The registry creates the same type for the command.
        std::unique_ptr<MessageLite> registered(gscmd::newReplyMessage(row.cmd));
        // An ASSERT because the next line dereferences it. The registry hands over a new object
        // that the caller owns, hence the unique_ptr.
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->GetTypeName(), msg->GetTypeName());
        EXPECT_TRUE(deliver(row.cmd, kParam, *msg));
        EXPECT_EQ(sink.calls, row.sink);
        EXPECT_EQ(table.calls, row.table);
    }
}

TEST_F(Dispatch, RegistryHolds74CommandsWithSharedTypes) {
    std::vector<int> ids = gscmd::replyCommandIds();
    // A reply added to or taken from the registry changes this count, and one with a shared type
    // also changes a count below.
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
    // Ids without a reply type give a null pointer. 217 and 221 are among them although Table
    // sends requests under those numbers.
    for (int id : {0, 99, 103, 104, 122, 205, 217, 221, 301, 100005, 200014})
        EXPECT_EQ(gscmd::newReplyMessage(id), nullptr) << id;
}

TEST_F(Dispatch, WrongTypeOrUnhandledCommandCallsNothing) {
    tutorial::Ans_NormalReturn ret;
    normal(ret);
    // The command has a handler, but the message is of another type, so it is refused before any
    // field is read.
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
    // Each of the 25 fields gets its own number, so two fields swapped in the copy would show up
    // in the joined string below.
    auto* g = u.mutable_gameinfo();
    // Fields 1 to 25 hold 101 to 125; BestCard holds "120".
    g->set_coin(101); g->set_points(102); g->set_win(103); g->set_loss(104); g->set_equal(105);
    g->set_esc(106); g->set_org(107); g->set_title(108); g->set_orgstate(109); g->set_gametime(110);
    g->set_gameboxid(111); g->set_gameboxexpire(112); g->set_servertime(113); g->set_doneguide(114);
    g->set_achieveid(115); g->set_createtime(116); g->set_modifytime(117); g->set_maxcoin(118);
    g->set_maxwincoin(119); g->set_bestcard("120"); g->set_pay(121); g->set_payfeed(122);
    g->set_keeppay(123); g->set_viplv(124); g->set_vipexpire(125);
    // One reply is checked in two places: the profile kept in the state and the record passed to
    // the manager.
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
    // Delivered without a table sink, to show that storing the list does not depend on one.
    ASSERT_TRUE(deliver(201, 0, list, false));
    ASSERT_EQ(state.tableList.tables.size(), 1u);
    EXPECT_EQ(state.tableList.tables[0].tableId, 30);
}

TEST_F(Dispatch, TodayStarAndMatchConfigCopyEveryField) {
    rank::Rsp_jinrizhixingMsg s;
    // Each value tells its field's place in the joined string: 3 is third, and the four texts use
    // the letters with the same place in the alphabet, such as j for the tenth. A wrong or doubled
    // copy stands out at once.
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
    // The first reward has two texts and the second none, so the copy has to keep the nesting and
    // give an empty list, not the texts of the reward before.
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
    // With this pointer set the table sink also writes into the shared vector, which makes the
    // order across both sinks visible.
    table.order = &order;
    // A manager sink that notes its call in the same vector. The test builds its context by hand
    // because deliver would pass the fixture's own sink.
    struct OrderSink : RecordingSink {
        std::vector<std::string>* order;
        void onEnterTable(EnterTable) override { order->push_back("manager:onEnterTable"); }
    } manager;
    manager.order = &order;

    tutorial::Ans_TablePlayerInfo stale;
    stale.set_userid(99);
    // Left from an earlier table; entering has to drop it.
    state.addPlayers(stale);

    tutorial::Ans_Pro_OnEnterTable m;
    m.set_tableid(4);
    player(m.add_players(), 0, 11, "a");
    player(m.add_players(), 1, 12, "b");
    player(m.add_lookers(), -1, 13, "c");
    ReplyContext ctx{kServerId, 0, &manager, &table, &state};
    ASSERT_TRUE(gscmd::dispatchReply(ctx, 200, m));
    ASSERT_EQ(order.size(), 2u);
    // rfind from position 0 tests for a prefix, as the table's entry goes on with the arguments of
    // the call.
    EXPECT_EQ(order[0].rfind("table:onEnterTable", 0), 0u);
    EXPECT_EQ(order[1], "manager:onEnterTable");
    std::vector<int> stored;
    for (const auto& p : state.players) stored.push_back(p.userid());
    // The players come first in message order, then the looker, and 99 is gone.
    EXPECT_EQ(stored, (std::vector<int>{11, 12, 13}));
}

TEST_F(Dispatch, PushTypeIsTheLowFourBitsAndAbsentSeatIsSeatZero) {
    tutorial::Ans_PushDialogBoxMsg push;
    // 0x35 & 0x0F is 5, the type expected in the call; the upper bits, 0x30, are not part of it.
    push.set_params(0x35);
    push.set_content("c");
    ASSERT_TRUE(deliver(107, 0, push));
    EXPECT_EQ(sink.calls.back(), "onPushDialogBox(9,5,c,)");

    tutorial::Ans_Pro_AddTablePlayer add;
    add.mutable_player()->set_userid(11);
    ASSERT_TRUE(deliver(210, 0, add));
    // Just the user id was set, so the rest is zero or empty. An absent seat therefore reads as
    // seat 0, and a looker needs an explicit -1.
    EXPECT_EQ(table.calls.back(), "onPlayerEnter(9,P(0,11,,,0,0,0,0,0,0,0,0,0,0))");
}

TEST_F(Dispatch, PlayerListFollowsEnterAndLeave) {
    tutorial::Ans_Pro_AddTablePlayer add;
    // The same message is filled again for each step, and every deliver sees the values of that
    // moment.
    player(add.mutable_player(), 0, 11, "a");
    ASSERT_TRUE(deliver(210, 0, add));
    player(add.mutable_player(), 1, 12, "b");
    ASSERT_TRUE(deliver(210, 0, add));
    // The same user again replaces the entry and moves it to the end.
    player(add.mutable_player(), 2, 11, "a2");
    ASSERT_TRUE(deliver(210, 0, add));
    // The list went from 11 to 11, 12 and then to 12, 11.
    ASSERT_EQ(state.players.size(), 2u);
    EXPECT_EQ(state.players[0].userid(), 12);
    EXPECT_EQ(state.players[1].nickname(), "a2");

    tutorial::Ans_Pro_DelTablePlayer del;
    del.set_userid(12);
    ASSERT_TRUE(deliver(212, 0, del));
    ASSERT_EQ(state.players.size(), 1u);
    EXPECT_EQ(state.getPlayer(12), nullptr);
    // Removing 12 moved 11 from the second place to the first, and the lookup has to follow that.
    ASSERT_NE(state.getPlayer(11), nullptr);
}

TEST_F(Dispatch, PlayerLookupsMatchTheListThroughEnterAddChangeAndLeave) {
    // Each step is checked against a plain list kept the way the server's
    // changes say: an updated player moves to the end.
    std::vector<std::pair<int, int>> model;  // user id, coin
    // Checks order, ids and coins, and that the lookup finds each entry. An ASSERT inside the
    // lambda leaves the lambda and not the test, which still fails.
    auto check = [&] {
        ASSERT_EQ(state.players.size(), model.size());
        for (size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(state.players[i].userid(), model[i].first);
            const tutorial::Ans_TablePlayerInfo* p = state.getPlayer(model[i].first);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->coin(), model[i].second);
        }
    };
    auto modelAdd = [&](int id, int coin) {
        for (auto it = model.begin(); it != model.end(); ++it)
            if (it->first == id) {
                // The erase invalidates the iterator, so the loop has to end here. An id is in the
                // model at most once.
                model.erase(it);
                break;
            }
        model.emplace_back(id, coin);
    };
    tutorial::Ans_Pro_OnEnterTable enter;
    for (int id = 1; id <= 30; ++id) {
        // The first four sit at seats 0 to 3 and the other 26 look on with seat -1; they end up in
        // one list in this order.
        tutorial::Ans_TablePlayerInfo* p = id <= 4 ? enter.add_players() : enter.add_lookers();
        player(p, id <= 4 ? id - 1 : -1, id, "u");
        p->set_coin(id);
        modelAdd(id, id);
    }
    ASSERT_TRUE(deliver(200, 0, enter));
    check();
    unsigned seed = 7;
    for (int step = 0; step < 300; ++step) {
        seed = seed * 1103515245u + 12345u;
        // The shift leaves at most 16 bits, so the cast cannot turn negative. Ids run from 1 to 40
        // while 30 are stored at first, so the steps also add new users and remove absent ones.
        int id = 1 + static_cast<int>(seed >> 16) % 40;
        // About one step in three removes. Removing an absent user still returns true and changes
        // neither the list nor the model.
        if ((seed >> 8) % 3 == 0) {
            tutorial::Ans_Pro_DelTablePlayer del;
            del.set_userid(id);
            ASSERT_TRUE(deliver(212, 0, del));
            for (auto it = model.begin(); it != model.end(); ++it)
                if (it->first == id) {
                    model.erase(it);
                    break;
                }
        } else {
            tutorial::Ans_Pro_AddTablePlayer add;
            player(add.mutable_player(), -1, id, "v");
            // The coin differs in each step, so a lookup that returns an outdated entry is seen by
            // its value.
            add.mutable_player()->set_coin(1000 + step);
            ASSERT_TRUE(deliver(210, 0, add));
            modelAdd(id, 1000 + step);
        }
        check();
    }
    // check looks up stored users; this also asks for the absent ones, whose lookup must give
    // null.
    for (int id = 1; id <= 40; ++id) {
        bool present = false;
        for (auto& e : model) present = present || e.first == id;
        EXPECT_EQ(state.getPlayer(id) != nullptr, present) << id;
    }
    // A new table starts from its own list.
    tutorial::Ans_Pro_OnEnterTable next;
    player(next.add_players(), 0, 99, "n");
    ASSERT_TRUE(deliver(200, 0, next));
    ASSERT_EQ(state.players.size(), 1u);
    // User 5 could have been stored before, and its lookup has to go together with the old list.
    EXPECT_EQ(state.getPlayer(5), nullptr);
    EXPECT_NE(state.getPlayer(99), nullptr);
}

TEST_F(Dispatch, ReAddingAStoredEntryMovesThatEntry) {
    tutorial::Ans_TablePlayerInfo a, b;
    player(&a, 0, 11, "a");
    player(&b, 1, 12, "b");
    state.addPlayers(a);
    state.addPlayers(b);
    // addPlayers has to hold its own copy before it removes the old entry. Once 11 is erased, 12
    // moves into its place, and the reference would then read the wrong player.
    state.addPlayers(state.players[0]);  // refers into the list it changes
    ASSERT_EQ(state.players.size(), 2u);
    EXPECT_EQ(state.players[0].userid(), 12);
    EXPECT_EQ(state.players[1].userid(), 11);
    EXPECT_EQ(state.players[1].nickname(), "a");
}

// The opposite of entering a table, where the table is told first.
TEST_F(Dispatch, GiftRepliesReachTheManagerBeforeTheTable) {
    std::vector<std::string> order;
    table.order = &order;
    struct OrderSink : RecordingSink {
        std::vector<std::string>* order;
        void onQueryTimeGift(int, TimeGiftBQuery) override { order->push_back("manager:onQueryTimeGift"); }
        void onGetTimeGift(int, TimeGiftGiving) override { order->push_back("manager:onGetTimeGift"); }
    } manager;
    manager.order = &order;
    ReplyContext ctx{kServerId, 0, &manager, &table, &state};
    tutorial::PlayTimeGiftBagGivingMsg giving;
    giving.set_seconds(1);
    giving.set_givingcoin(2);
    giving.set_nextseconds(3);
    giving.set_nextgiving(4);
    tutorial::PlayTimeGiftBagQueryMsg query;
    query.set_total(5);
    query.set_passed(6);
    ASSERT_TRUE(gscmd::dispatchReply(ctx, 117, giving));
    ASSERT_TRUE(gscmd::dispatchReply(ctx, 118, query));
    // Both replies share one vector, so it shows the order within each reply as well as between
    // the two.
    EXPECT_EQ(order, (std::vector<std::string>{"manager:onGetTimeGift", "table:onGetTimeGift(1,2,3,4)",
                                               "manager:onQueryTimeGift", "table:onQueryTimeGift(5,6)"}));
}

// ---- 211: partial player changes ----

class PlayerChange : public Dispatch {
protected:
    // Stores 11 and then 12. The members a and b stay as they were, so the tests can compare the
    // stored entries with them.
    void SetUp() override {
        player(&a, 0, 11, "al");
        player(&b, 1, 12, "bo");
        state.addPlayers(a);
        state.addPlayers(b);
    }
    // userId picks the entry, and infos holds the serialized fields to merge into it. The result
    // is true also when the fields cannot be read or the user is unknown, since the handler was
    // reached.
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
    // Comparing the serialized form covers every field at once, including those that must not have
    // changed.
    tutorial::Ans_TablePlayerInfo expected = a;
    expected.set_coin(900);
    EXPECT_EQ(state.players[1].SerializeAsString(), expected.SerializeAsString());
    EXPECT_EQ(table.calls, (std::vector<std::string>{"onPlayerUpdate(9,P(0,11,al,hal,1,2,3,4,5,900,70,1,8,2))"}));
}

TEST_F(PlayerChange, EmptyChangeKeepsEveryFieldAndStillReports) {
    // Zero bytes are a valid message with no field set, so this counts as a change: the entry
    // moves to the end and the table is told.
    ASSERT_TRUE(change(11, ""));
    EXPECT_EQ(state.players[1].SerializeAsString(), a.SerializeAsString());
    ASSERT_EQ(table.calls.size(), 1u);
}

TEST_F(PlayerChange, DamagedChangeLeavesTheStoredPlayerUntouched) {
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(900);
    partial.set_nickname("zz");
    // Complete bytes for coin 900 and nickname "zz"; without the last byte the nickname announces
    // two characters and has one.
    std::string good = partial.SerializeAsString();
    // The coin field parses, then the nickname's length runs past the end.
    std::string damaged = good.substr(0, good.size() - 1);
    const std::string before0 = state.players[0].SerializeAsString();
    const std::string before1 = state.players[1].SerializeAsString();
    // The coin is read before the error is met, so the merge has to work on a copy and be stored
    // after it succeeded. Merging in place would leave 900 behind.
    ASSERT_TRUE(change(11, damaged));
    // Both bytes have the continuation bit set, so the tag has no end. The length is given because
    // the text is meant as two raw bytes.
    ASSERT_TRUE(change(11, std::string("\xFF\xFF", 2)));  // a broken tag
    // The places are compared too: 11 is still first, as a failed change does not move the entry.
    EXPECT_EQ(state.players[0].SerializeAsString(), before0);
    EXPECT_EQ(state.players[1].SerializeAsString(), before1);
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(PlayerChange, AChangedUserIdDoesNotMoveTheEntryToAnotherKey) {
    tutorial::Ans_TablePlayerInfo partial;
    // The inner message names the other stored user, while the outer one still says 11.
    partial.set_userid(12);
    partial.set_coin(1);
    ASSERT_TRUE(change(11, partial.SerializeAsString()));
    ASSERT_EQ(state.players.size(), 2u);
    ASSERT_NE(state.getPlayer(11), nullptr);
    // The entry stays under the id of the outer message, and 12 keeps its own 600 coins. Taking
    // the key from the merged fields would give two entries for 12 and none for 11.
    EXPECT_EQ(state.getPlayer(11)->coin(), 1);
    EXPECT_EQ(state.getPlayer(12)->coin(), 600);
}

TEST_F(PlayerChange, UnknownUserChangesNothingAndCallsNothing) {
    tutorial::Ans_TablePlayerInfo partial;
    partial.set_coin(1);
    // A change does not add a player: 77 has no entry to merge into, so list and order stay as
    // they are.
    ASSERT_TRUE(change(77, partial.SerializeAsString()));
    EXPECT_EQ(state.players.size(), 2u);
    EXPECT_EQ(state.players[0].coin(), 600);
    EXPECT_TRUE(table.calls.empty());
}

TEST_F(Dispatch, WithoutSinksOnlyTheStoredStateChanges) {
    // Neither sink is set, so each handler has to test its sink before a call. The state is still
    // given, as the handlers write to it.
    ReplyContext ctx;
    ctx.serverId = kServerId;
    ctx.state = &state;
    tutorial::Ans_Pro_AddTablePlayer add;
    player(add.mutable_player(), 0, 11, "a");
    for (const Row& row : rows()) {
        std::unique_ptr<MessageLite> msg = row.message();
        EXPECT_TRUE(gscmd::dispatchReply(ctx, row.cmd, *msg)) << row.cmd;
    }
    // Comes after the rows, since one of them may replace the player list and would take 11 out
    // again.
    EXPECT_TRUE(gscmd::dispatchReply(ctx, 210, add));
    EXPECT_NE(state.getPlayer(11), nullptr);
    // No table list is built in this test, so the value comes from a row and shows that the rows
    // too were stored without sinks.
    EXPECT_EQ(state.tableList.senceId, 2);
}

}  // namespace
