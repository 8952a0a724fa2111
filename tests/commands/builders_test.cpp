// Every request builder of a GameServer, read back by the peer: command id,
// header param, body flag and body. The connection's game id (77) differs
// from every argument, so a builder that takes the wrong one shows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DailyGiving.pb.h"
#include "core/manager/GameServer.h"
#include "core/net/GameClient.h"
#include "tests/commands/CommandRows.h"
#include "tests/peers/GsPeer.h"

namespace {

// Builders that take a game id as an argument are given 46 instead, so each body shows whether the
// id came from the connection or from the caller.
const int kGameId = 77;

// The partial form serializes even when required fields are unset, where the ordinary call would
// treat that as an error. Rows compare raw bytes, so the same fields must be set as in the
// builder, not merely equal values.
std::string body(const google::protobuf::MessageLite& m) { return m.SerializePartialAsString(); }

// Sets option explicitly, even though it is zero: in a schema that tracks presence, a field set to
// zero is still written, unlike one never set.
std::string optionZero() {
    tutorial::EmptyBody m;
    m.set_option(0);
    return body(m);
}

// Builds a body of game id plus one more number. The setter passed in also tells the compiler the
// message type, so gameAnd(77, &match::Req_MatchApply::set_matchid, 51) needs no template
// argument. It fits setters that take an int32_t.
template <class Req>
std::string gameAnd(int gameId, void (Req::*set)(int32_t), int value) {
    Req m;
    m.set_gameid(gameId);
    (m.*set)(value);
    return body(m);
}

// No argument mentions Req here, so callers have to name the message type themselves.
template <class Req>
std::string gameOnly(int gameId) {
    Req m;
    m.set_gameid(gameId);
    return body(m);
}

template <class Req>
std::string roomAndTable(int roomId, int tableId) {
    Req m;
    m.set_roomid(roomId);
    m.set_tableid(tableId);
    return body(m);
}

// One expected packet, together with the call that should produce it.
struct Row {
    std::function<int(GameServer&)> call;  // empty: a second packet of the row before
    int cmdId;
    int param;
    // Stated separately because it does not follow from the body: reqPropList expects
    // MSG_BODY_PROTO with zero bytes, while reqMailCount expects MSG_BODY_EMPTY.
    int bodyFlag;
    std::string body;
};

// The order of rows is the order in which packets are expected on the wire, since the test makes
// the calls and reads the replies by walking this same list. Expected bodies are serialized when a
// row is added, so later changes to a message do not affect it.
std::vector<Row> rows() {
    const int M = MSG_BODY_PROTO, E = MSG_BODY_EMPTY;
    std::vector<Row> r;
    auto add = [&r](std::function<int(GameServer&)> call, int cmdId, int param, int flag, std::string b) {
        r.push_back(Row{std::move(call), cmdId, param, flag, std::move(b)});
    };

    PlatUserInfo account;
    account.userId = 300;
    account.icon = 5;
    // The account sets just its user id and icon. The icon number 5 is expected as the text "5" in
    // picurl, and the game id has to come from the connection, as accountLogin is not given one.
    test::Req_Login login;
    login.set_userid(300);
    login.set_expiretime(0);
    login.set_certstr("");
    login.set_isnewuser(false);
    login.set_nickname("");
    login.set_picurl("5");
    login.set_pf("pf");
    login.set_sex(0);
    login.set_gameid(kGameId);
    login.set_imei("");
    login.set_channel("");
    // The account is captured by value because the call runs after rows() has returned.
    add([account](GameServer& s) { return s.accountLogin(3, account, "pf"); }, 100, 3, M, body(login));

    // items and goods
    tutorial::Req_UseItem use;
    use.set_itemid(41);
    tutorial::Req_SaleItem sale;
    sale.set_itemid(41);
    // Item 41 and count 42 differ so that swapped arguments would show.
    tutorial::Req_BuyItem buy;
    buy.set_itemid(41);
    buy.set_buycount(42);
    add([](GameServer& s) { return s.reqPropList(); }, 108, 0, M, "");
    add([](GameServer& s) { return s.reqUseProp(41); }, 109, 0, M, body(use));
    add([](GameServer& s) { return s.reqSaleProp(41); }, 110, 0, M, body(sale));
    add([](GameServer& s) { return s.reqPropEffect(); }, 112, 0, M, "");
    add([](GameServer& s) { return s.reqBuyProp(41, 42); }, 113, 0, M, body(buy));
    add([](GameServer& s) { return s.reqMoneyBuyProp(); }, 114, 0, M, "");
    add([](GameServer& s) { return s.reqQuTimeLimitProp(); }, 140, 0, M,
        gameOnly<tutorial::Req_QueryTimelimitGoodsList>(kGameId));
    add([](GameServer& s) { return s.reqGetTimeLimitProp(43); }, 141, 0, M,
        gameAnd(kGameId, &tutorial::Req_GetTimelimitGoods::set_ticket, 43));

    // tasks, gifts and rewards
    proto::Req_DailyGiving aid;
    aid.set_check(44);
    act::Req_GetMsg day;
    day.set_day(47);
    add([](GameServer& s) { return s.reqGameTask(5); }, 115, 5, M, optionZero());
    add([](GameServer& s) { return s.getTimeGift(6); }, 117, 6, M, optionZero());
    add([](GameServer& s) { return s.reqTimeGift(8); }, 118, 8, M, optionZero());
    add([](GameServer& s) { return s.reqBankruptyProtect(44); }, 119, 0, M, body(aid));
    add([](GameServer& s) { return s.reqAchieve(10); }, 120, 10, E, "");
    add([](GameServer& s) { return s.reqCardTask(); }, 123, 0, E, "");
    add([](GameServer& s) { return s.reqKeepLoginAward(46); }, 312, 0, M, gameOnly<tutorial::Req_GetDailyAttStatus>(46));
    add([](GameServer& s) { return s.reqGetKeepLogin(46); }, 313, 0, M, gameOnly<tutorial::Req_DoDailyAtt>(46));
    add([](GameServer& s) { return s.reqFirst7Day(); }, 100010, 0, E, "");
    add([](GameServer& s) { return s.reqGetFirst7Day(47); }, 100011, 0, M, body(day));

    // mail
    mail::Req_MailsListMsg list;
    list.set_typeid_(45);
    mail::Req_DelMail del;
    // The call passes three ids and a count of 2, so only 7 and 9 are expected; 11 lies beyond the
    // count and must not be sent.
    del.add_mailids(7);
    del.add_mailids(9);
    add([](GameServer& s) { return s.reqMailCount(); }, 130, 0, E, "");
    add([](GameServer& s) { return s.reqMailContent(45); }, 131, 0, M, body(list));
    add([](GameServer& s) { return s.reqDelMail({7, 9, 11}, 2); }, 132, 0, M, body(del));

    // hall and table
    tutorial::Req_EnterTable enter;
    // Room, table, seat and scene all have different values, which ties each argument of
    // reqEnterTable to its own field. The leading 11 belongs in the header, not in the body.
    enter.set_roomid(50);
    enter.set_tableid(48);
    enter.set_seatid(2);
    enter.set_secenid(49);
    tutorial::Req_GetTableList tables;
    tables.set_gameid(46);
    tables.set_senceid(49);
    tutorial::Req_Pro_Chat chat;
    chat.set_roomid(50);
    chat.set_tableid(48);
    chat.set_msg("hi");
    tutorial::Req_SitDown sit;
    sit.set_roomid(50);
    sit.set_tableid(48);
    sit.set_seatid(3);
    tutorial::Req_SearchTable search;
    search.set_tableid(48);
    tutorial::Req_Trusteeship trustee;
    trustee.set_roomid(50);
    trustee.set_tableid(48);
    trustee.set_sign(1);
    tutorial::Req_ChangeTable change;
    change.set_gameid(kGameId);
    change.set_secenid(49);
    change.set_roomid(50);
    change.set_tableid(48);
    // Shared ownership keeps the message alive for the lambda, which passes a raw pointer after
    // rows() has returned. The expected body is taken from this same object, so the row checks
    // that the builder sends it unchanged.
    auto envelope = std::make_shared<tutorial::Pro_GameMsg>();
    envelope->set_gamecmdid(1100);
    add([](GameServer& s) { return s.reqEnterTable(11, 50, 48, 2, 49); }, 200, 11, M, body(enter));
    add([](GameServer& s) { return s.reqTableList(12, 46, 49); }, 201, 12, M, body(tables));
    add([](GameServer& s) { return s.reqSendChat(13, 50, 48, "hi"); }, 202, 13, M, body(chat));
    add([](GameServer& s) { return s.reqSitDown(14, 50, 48, 3); }, 203, 14, M, body(sit));
    add([](GameServer& s) { return s.reqStandUp(15, 50, 48); }, 204, 15, M,
        roomAndTable<tutorial::Req_StandUp>(50, 48));
    add([](GameServer& s) { return s.reqLeaveTable(16, 50, 48); }, 207, 16, M,
        roomAndTable<tutorial::Req_LeaveTable>(50, 48));
    add([](GameServer& s) { return s.reqPrepare(17, 50, 48); }, 208, 17, M,
        roomAndTable<tutorial::Req_ReadyGame>(50, 48));
    // reqPrepare sends two packets, 208 and then 319, with the same param and body. This row has
    // no call of its own but still takes its turn in the reading loop; without it each later row
    // would be compared with the packet before its own.
    add(nullptr, 319, 17, M, roomAndTable<tutorial::Req_ReadyGame>(50, 48));
    add([](GameServer& s) { return s.reqSearchTable(48); }, 215, 0, M, body(search));
    add([](GameServer& s) { return s.reqSceneCount(); }, 216, 0, M, "");
    // The first argument, 18, is expected nowhere in the packet: the header param is 0, and the
    // body holds the room, the table and true as sign 1.
    add([](GameServer& s) { return s.reqTrustee(18, 50, 48, true); }, 217, 0, M, body(trustee));
    add([](GameServer& s) { return s.reqChangeDesk(49, 50, 48); }, 221, 0, M, body(change));
    add([envelope](GameServer& s) { return s.sendGameMessage(19, envelope.get()); }, 302, 19, M, body(*envelope));

    // fares
    tutorial::Req_ApllyForFare apply;
    apply.set_gameid(kGameId);
    apply.set_ukey("uk");
    // The single argument 54 is expected in both chgkey and itemid.
    apply.set_chgkey(54);
    apply.set_itemid(54);
    add([](GameServer& s) { return s.reqSearchMyFare(); }, 100001, 0, M, gameOnly<tutorial::Req_SearchMyFare>(kGameId));
    add([](GameServer& s) { return s.reqApllyFare("uk", 54); }, 100002, 0, M, body(apply));
    add([](GameServer& s) { return s.reqSearchGameReFare(); }, 100003, 0, M,
        gameOnly<tutorial::Req_SearchGameRemainFare>(kGameId));
    add([](GameServer& s) { return s.reqStarFare(53); }, 100004, 0, M,
        gameAnd(kGameId, &tutorial::Req_GetStarFare::set_type, 53));

    // ranks
    add([](GameServer& s) { return s.reqMyRank(300); }, 100020, 0, M,
        gameAnd(kGameId, &rank::Req_MyRankMsg::set_userid, 300));
    add([](GameServer& s) { return s.reqMRZX(300); }, 100021, 0, M,
        gameAnd(kGameId, &rank::Req_jinrizhixingMsg::set_userid, 300));
    add([](GameServer& s) { return s.reqCoinRank(300); }, 100022, 0, M,
        gameAnd(kGameId, &rank::Req_CoinRankList::set_userid, 300));
    add([](GameServer& s) { return s.reqPointRank(300); }, 100023, 0, M,
        gameAnd(kGameId, &rank::Req_PointsRankList::set_userid, 300));
    add([](GameServer& s) { return s.reqAchieveRank(300); }, 100024, 0, M,
        gameAnd(kGameId, &rank::Req_AchieveRankList::set_userid, 300));

    // matches
    match::Req_GetMatchPlayerList players;
    players.set_gameid(kGameId);
    players.set_matchid(51);
    players.set_startindex(52);
    add([](GameServer& s) { return s.reqMatchApply(51); }, 200001, 0, M,
        gameAnd(kGameId, &match::Req_MatchApply::set_matchid, 51));
    add([](GameServer& s) { return s.reqMatchCancle(51); }, 200002, 0, M,
        gameAnd(kGameId, &match::Req_CancelMatchApply::set_matchid, 51));
    add([](GameServer& s) { return s.reqMatchExit(51); }, 200003, 0, M,
        gameAnd(kGameId, &match::Req_UserMatchExit::set_matchid, 51));
    add([](GameServer& s) { return s.reqMatchApplyInfo(); }, 200004, 0, M,
        gameOnly<match::Req_MyApplyMatchInfo>(kGameId));
    add([](GameServer& s) { return s.reqMatchUserInfo(51); }, 200006, 0, M,
        gameAnd(kGameId, &match::Req_UserMatchRecord::set_matchid, 51));
    add([](GameServer& s) { return s.reqMatchPlayers(51, 52); }, 200007, 0, M, body(players));
    add([](GameServer& s) { return s.reqMatchInfo(51); }, 200010, 0, M,
        gameAnd(kGameId, &match::Req_MatchInfo::set_matchid, 51));
    add([](GameServer& s) { return s.reqMatchCfg(); }, 200011, 0, M, gameOnly<match::Req_MatchCfg>(kGameId));
    return r;
}

// Supplies the sink the server's constructor takes while ignoring all events; it compiles because
// the interface leaves no callback pure virtual.
class NullSink : public IGameServerEvent {};

// Makes all the calls first, then reads the packets back in the same order, so it checks the
// sequence on one connection as well as each packet.
TEST(RequestBuilders, EveryBuilderThroughAGameServer) {
    gspeer::GsPeer peer;
    NullSink sink;
    // Declared after peer and sink, so it is destroyed before them and its sink pointer stays
    // valid throughout.
    GameServer server(cmdrows::kServerId, kGameId, "127.0.0.1", peer.port(), false, &sink);
    ASSERT_TRUE(peer.acceptClient());
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The peer can accept before the client side has noticed that it is connected, so this polls
    // every 2 ms. The 5-second limit keeps a connection that never completes from hanging the
    // test.
    while (!server.getClient()->isConnected() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::vector<Row> table = rows();
    for (const Row& row : table) {
        // Rows without a call are skipped, as invoking an empty std::function throws.
        if (row.call) {
            // Each builder must return 1, including reqPrepare, although that one sends two
            // packets.
            EXPECT_EQ(1, row.call(server)) << "command " << row.cmdId;
        }
    }
    // Called once, after the last builder and before the first read.
    server.sendBufferMessage();
    for (const Row& row : table) {
        SCOPED_TRACE("command " + std::to_string(row.cmdId));
        gspeer::Packet p;
        // A missing packet ends the test here, because without it the remaining rows could no
        // longer be matched to their packets. The field checks below use EXPECT, so one wrong row
        // does not hide the others.
        ASSERT_TRUE(peer.readPacket(p, 3000));
        EXPECT_EQ(row.cmdId, p.cmdId);
        EXPECT_EQ(row.param, p.param);
        EXPECT_EQ(1, p.kind);
        EXPECT_EQ(row.bodyFlag, p.bodyFlag);
        EXPECT_EQ(row.body, p.body);
    }
}

}  // namespace
