// One whole hand played by the game-server peer on loopback: the replies go
// through GameServer and the table proxy into the logic, which drives a
// recording scene one record per frame; the own arrangement is read back at
// the peer. Every game step is preceded by a damaged copy of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Classes/CGameLogic.h"
#include "EmptyBodyProto.pb.h"
#include "Game.pb.h"
#include "LogicEnv.h"
#include "LogicFixture.h"
#include "Table.pb.h"
#include "Trandeck.pb.h"
#include "core/manager/GameServer.h"
#include "core/manager/Table.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "tests/peers/GsPeer.h"

namespace {

const int kMe = 1001;
const int kServerId = 9;

// The connection's owner; the table replies reach the table proxy as the
// connection's table sink.
class ConnectSink : public IGameServerEvent {
public:
    std::atomic<bool> connected{false};

    void onConnect(int, bool ok) override {  // connection thread
        if (ok) connected = true;
    }
};

void addPlayer(tutorial::Ans_Pro_OnEnterTable& m, int seat, int user, const std::string& nick, int coin) {
    tutorial::Ans_TablePlayerInfo* p = m.add_players();
    p->set_seatid(seat);
    p->set_userid(user);
    p->set_nickname(nick);
    p->set_coin(coin);
}

std::string envelope(int gameCmd, const std::string& payload) {
    tutorial::Pro_GameMsg msg;
    msg.set_roomid(3);
    msg.set_tableid(4);
    msg.set_gamecmdid(gameCmd);
    msg.set_parambytes(payload);
    return gspeer::frame(302, 0, msg.SerializeAsString());
}

std::string emptyBody(int cmd) {
    tutorial::EmptyBody e;
    e.set_option(0);
    return gspeer::frame(cmd, 0, e.SerializeAsString());
}

// A payload cut in the middle of its first field.
std::string damaged(const std::string& payload) { return payload.substr(0, payload.size() / 2) + "\xff"; }

class WholeHand : public ::testing::Test {
protected:
    void SetUp() override {
        env.reset();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        server = std::make_unique<GameServer>(kServerId, 3, "127.0.0.1", peer.port(), false, &sink);
        ASSERT_TRUE(peer.acceptClient());
        ASSERT_TRUE(waitUntil([&] { return sink.connected.load(); }));
        logic = new CGameLogic();
        logic->setUserIdSource([] { return kMe; });
        table.setUserId(kMe);
        table.setGameServer(server.get());
        table.regGame(logic);
        server->setTableEvent(&table);
        scene.logic = logic;
        scene.frameNo = &frame;
        logic->setGameInter(&scene);
    }
    void TearDown() override {
        logic->SetLoop(false);
        server.reset();
        logic->release();
        eng::Director::destroyInstance();
    }
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // One frame of the main thread: receive, hand over one reply, step the
    // director (which runs the logic's drain).
    void step() {
        server->parseBufferMessage();
        server->sendBufferMessage();
        server->onServerUpdate();
        eng::Director::getInstance()->step(1.0f / 60);
        ++frame;
    }
    // Frames until the scene has n calls (bounded), then a few more so that
    // an extra call would show.
    bool pumpTo(size_t n) {
        bool ok = waitUntil([&] {
            step();
            return scene.calls.size() >= n;
        });
        for (int i = 0; i < 5; ++i) step();
        return ok && scene.calls.size() == n;
    }
    // Sends the bytes and frames until the scene has `more` new calls.
    std::vector<std::string> play(const std::string& bytes, size_t more) {
        size_t from = scene.calls.size();
        EXPECT_TRUE(peer.send(bytes));
        EXPECT_TRUE(pumpTo(from + more)) << "calls so far: " << scene.calls.size();
        return std::vector<std::string>(scene.calls.begin() + static_cast<long>(from), scene.calls.end());
    }
    // The next packet of that command the peer receives (others skipped).
    bool readAtPeer(int cmd, gspeer::Packet& out) {
        return waitUntil([&] {
            step();
            gspeer::Packet p;
            while (peer.readPacket(p, 1)) {
                if (p.cmdId == cmd) {
                    out = p;
                    return true;
                }
            }
            return false;
        });
    }

    LogicEnv env;
    gspeer::GsPeer peer;
    ConnectSink sink;
    Table table;
    std::unique_ptr<GameServer> server;
    RecordingInter scene;
    CGameLogic* logic = nullptr;
    int frame = 0;
};

TEST_F(WholeHand, EnterDealArrangeResult) {
    using V = std::vector<std::string>;

    // Enter a table: me on seat 1, two others. Nothing reaches the logic
    // until the first game message announces the table.
    tutorial::Ans_Pro_OnEnterTable enter;
    enter.set_gameid(3);
    enter.set_senceid(2);
    enter.set_roomid(3);
    enter.set_tableid(4);
    enter.set_tablename("t4");
    enter.set_tabletype(0);
    addPlayer(enter, 1, kMe, "me", 5000);
    addPlayer(enter, 2, 2002, "bo", 4000);
    addPlayer(enter, 3, 3003, "cy", 3000);
    EXPECT_TRUE(play(gspeer::frame(200, 0, enter.SerializeAsString()), 0).empty());
    // The table scene enters: the loop takes the entered table's scene.
    logic->SetLoop(true);
    EXPECT_EQ(2, logic->getSceneId());

    // 1200 snapshot after a damaged one. The first game message announces
    // the table: the own enter drains with the damaged message (which shows
    // nothing), the snapshot with the next enter a frame later, the last
    // enter a frame after that: one record of each queue per frame.
    Trandeck::Ans_OnEnterGame snap;
    snap.set_tablestatus(0);
    for (int s = 1; s <= 3; ++s) {
        Trandeck::Ans_SeatInfo* si = snap.add_infolist();
        si->set_userid(s == 1 ? kMe : s * 1001);
        si->set_seatid(s);
        si->set_status(0);
    }
    size_t from = scene.calls.size();
    V calls = play(envelope(kCmdEnterGame, damaged(snap.SerializeAsString())) +
                       envelope(kCmdEnterGame, snap.SerializeAsString()),
                   8);
    EXPECT_EQ((V{"SetPlayerInfo(0,1001)", "onSelfSitDown(1001,1)", "setUserInfo(3,0)", "getTableInfo(0)",
                 "SetPlayerInfo(1,2002)", "onPlayerState(6,2002)", "SetPlayerInfo(2,3003)", "onPlayerState(6,3003)"}),
              calls);
    std::vector<int> f(scene.frames.begin() + static_cast<long>(from), scene.frames.end());
    ASSERT_EQ(8u, f.size());
    EXPECT_EQ(f[0], f[1]);
    EXPECT_EQ(f[1] + 1, f[2]);
    EXPECT_EQ(f[2], f[5]);
    EXPECT_EQ(f[5] + 1, f[6]);
    EXPECT_EQ(f[6], f[7]);
    EXPECT_EQ(3u, scene.lastUsers.size());
    EXPECT_EQ(0, logic->getGameState());
    EXPECT_EQ(1, logic->getMyState());

    // 300: hand start, then the table fee lowered through the logic.
    EXPECT_EQ((V{"SetGameState(2)", "onGameStart"}), play(emptyBody(300), 2));
    EXPECT_EQ(2, logic->getGameState());
    EXPECT_EQ(3, logic->getMyState());
    EXPECT_TRUE(logic->changeMeCoin(-100));
    EXPECT_EQ(4900, logic->getMePlayerInfo().coin);
    gspeer::Packet pkt;
    EXPECT_TRUE(readAtPeer(115, pkt));  // the task request of the hand start

    // 1202 deal: the damaged copy still hides the own hand first.
    Trandeck::Ans_DealPocker deal;
    const int mine[] = {0x2D, 0x11, 0x15, 0x45, 0x83, 0x1C, 0x25, 0x12};
    for (int s = 1; s <= 3; ++s) {
        Trandeck::SeatPocker* sp = deal.add_pockerarr();
        sp->set_userid(s == 1 ? kMe : s * 1001);
        sp->set_seatid(s);
        for (int c : mine) sp->add_pockers(s == 1 ? c : 0);
    }
    EXPECT_EQ((V{"ShowHoldPoker(0)", "ShowHoldPoker(0)", "PlaySendPokerAnim(3)"}),
              play(envelope(kCmdDealPocker, damaged(deal.SerializeAsString())) +
                       envelope(kCmdDealPocker, deal.SerializeAsString()),
                   3));
    ASSERT_EQ(3u, scene.lastDeal.size());
    EXPECT_EQ((std::vector<int>{0x12, 0x83, 0x45, 0x25, 0x15, 0x1C, 0x2D, 0x11}), scene.lastDeal[0].cards);
    EXPECT_EQ(1, scene.lastDeal[1].viewSeat);
    EXPECT_EQ(2, scene.lastDeal[2].viewSeat);

    // 1203 patterns: arranging.
    Trandeck::Ans_SeatCutPoker pat;
    for (int s = 1; s <= 3; ++s) {
        Trandeck::SeatPokerPattern* p = pat.add_pattren();
        p->set_seatid(s);
        p->set_type(0);
        Trandeck::PokerP* pp = p->add_pokebetpattern();
        pp->set_dun1(1);
        pp->set_dun2(2);
        pp->set_dun3(3);
    }
    EXPECT_EQ((V{"onSaveNotiCutPocker(3)"}),
              play(envelope(kCmdSeatCutPoker, damaged(pat.SerializeAsString())) +
                       envelope(kCmdSeatCutPoker, pat.SerializeAsString()),
                   1));
    EXPECT_EQ(4, logic->getGameState());

    // The own arrangement as the peer receives it.
    GPockerInfo info;
    info.dun1 = 2;
    info.dun2 = 3;
    info.dun3 = 6;
    info.cards = {0x11, 0x21, 0x12, 0x13, 0x14, 0x19, 0x29, 0x49};
    EXPECT_EQ(1, logic->setCutPoker(info));
    ASSERT_TRUE(readAtPeer(302, pkt));
    tutorial::Pro_GameMsg sentEnv;
    ASSERT_TRUE(sentEnv.ParseFromString(pkt.body));
    EXPECT_EQ(1, pkt.kind);
    EXPECT_EQ(0, pkt.param);
    EXPECT_EQ(kCmdCutPokerOver, sentEnv.gamecmdid());
    EXPECT_EQ(3, sentEnv.roomid());
    EXPECT_EQ(4, sentEnv.tableid());
    Trandeck::Req_CutPokerOver sent;
    ASSERT_TRUE(sent.ParseFromString(sentEnv.parambytes()));
    EXPECT_EQ(2, sent.ppokers().dun1());
    EXPECT_EQ(3, sent.ppokers().dun2());
    EXPECT_EQ(6, sent.ppokers().dun3());
    EXPECT_EQ(info.cards, std::vector<int>(sent.ppokers().pockers().begin(), sent.ppokers().pockers().end()));

    // 1204 per seat: only the own seat moves the state to 3.
    const int order[] = {2, 1, 3};
    const int stateAfter[] = {4, 3, 3};
    for (int i = 0; i < 3; ++i) {
        Trandeck::Ans_NotifyAllOneCupOver over;
        over.set_seatid(order[i]);
        EXPECT_EQ((V{"onUserCutOver(" + std::to_string(order[i]) + ",-1)"}),
                  play(envelope(kCmdOneCutOver, "") + envelope(kCmdOneCutOver, over.SerializeAsString()), 1));
        EXPECT_EQ(stateAfter[i], logic->getGameState());
    }

    // 1206 result: its bytes reach the scene unchanged; the one without its
    // shoot-all entry is dropped.
    Trandeck::Ans_Result res;
    Trandeck::ResultSeatInfo* r = res.add_resultinfo();
    r->set_seatid(1);
    r->set_userid(kMe);
    r->set_totalwin(12);
    res.mutable_shootallseatid()->set_userid(0);
    res.mutable_shootallseatid()->set_seatid(-1);
    Trandeck::Ans_Result noShootAll = res;
    noShootAll.clear_shootallseatid();
    std::string resultBytes = res.SerializeAsString();
    EXPECT_EQ((V{"onReadySave(1)"}), play(envelope(kCmdResult, noShootAll.SerializePartialAsString()) +
                                               envelope(kCmdResult, resultBytes),
                                           1));
    EXPECT_EQ(5, logic->getGameState());
    EXPECT_EQ(resultBytes, scene.saves.back().data);

    // 305: the hand ends; nothing more is shown, the state stays.
    EXPECT_TRUE(play(emptyBody(305), 0).empty());
    EXPECT_EQ(5, logic->getGameState());
    // A damaged envelope is dropped before it reaches the logic.
    EXPECT_TRUE(play(gspeer::frame(302, 0, "\x1a\x03zz"), 0).empty());
}

}  // namespace
