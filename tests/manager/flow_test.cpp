// Login, server choice and connection results against game-server peers.
#include <vector>

#include "FlowFixture.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameEvents.h"

namespace {

using gspeer::Step;
using Flow = FlowFixture;

const std::vector<int> kOpening{216, 201, 201, 119, 120, 100010, 100022, 100023, 100024, 100021, 100020, 312, 200011, 108};

TEST_F(Flow, OpeningSequenceThenLoginEvent) {
    gspeer::GsPeer peer;
    loadConfig("<root><regions><region senceid=\"1\"/><region senceid=\"2\"/></regions><servers>" +
               shardXml(7, peer.port()) + "</servers></root>");
    std::vector<Step> script{Step(Step::Expect, 100), Step(Step::Send, 0, loginReply(0))};
    for (int cmd : kOpening) script.emplace_back(Step::Expect, cmd);
    peer.runScript(script);
    login(account());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_LOGIN_RESULT) == 1; }));
    ASSERT_TRUE(peer.waitScript());
    std::vector<int> want{100};
    want.insert(want.end(), kOpening.begin(), kOpening.end());
    EXPECT_EQ(commands(peer.received()), want);
    EXPECT_EQ(m_heard.events.back().key, 7);
    EXPECT_EQ(word(m_heard.events.back().data), 0);
    EXPECT_EQ(manager().getLoginRet().time, 1700000000);
    EXPECT_EQ(manager().getUserId(), 42);
    EXPECT_EQ(manager().getTable().getUserId(), 42);
    EXPECT_EQ(manager().getTable().getGameServer(), manager().getCurServer());
    EXPECT_EQ(GameInfoSave::instance()->getNickName(42), "nick42");
    EXPECT_EQ(GameInfoSave::instance()->getHeadIndex(42), 3);
    EXPECT_EQ(m_heard.count(EVENT_NET_CLOSE), 0);

    // A lost connection is reported once.
    peer.closeClient();
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 1; }));
    pumpFor(300);
    EXPECT_EQ(m_heard.count(EVENT_NET_CLOSE), 1);
    EXPECT_EQ(m_heard.events.back().key, 7);
}

TEST_F(Flow, RefusedLoginOpensNothing) {
    gspeer::GsPeer peer;
    loadConfig("<root><regions><region senceid=\"1\"/></regions><servers>" + shardXml(7, peer.port()) +
               "</servers></root>");
    peer.runScript({Step(Step::Expect, 100), Step(Step::Send, 0, loginReply(-3))});
    login(account());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_LOGIN_RESULT) == 1; }));
    ASSERT_TRUE(peer.waitScript());
    EXPECT_EQ(word(m_heard.events.back().data), -3);
    pumpFor(400);  // two network ticks: nothing more goes out
    gspeer::Packet p;
    while (peer.readPacket(p, 50)) EXPECT_EQ(p.cmdId, 105);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_LOGIN_RESULT}));
}

TEST_F(Flow, NoConfiguredServer) {
    login(account());
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_GAME_CONFIG}));
    EXPECT_EQ(word(m_heard.events[0].data), 0);
    EXPECT_EQ(manager().getServerManager().serverCount(), 0u);
}

// A shard picked at random is not retried: its failure is 108 at once.
TEST_F(Flow, RandomPickFailingGives108) {
    gspeer::ClosedPort closed;
    loadConfig("<root><servers>" + shardXml(9, closed.port()) + "</servers></root>");
    login(account());
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_NET_CLOSE) == 1; }));
    EXPECT_EQ(m_heard.events.back().key, 9);
    pumpFor(200);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_NET_CLOSE}));
}

}  // namespace
