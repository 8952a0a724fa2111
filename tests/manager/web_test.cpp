// The manager's web requests against the web peer: addresses, results and
// the events they queue.
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameEvents.h"
#include "core/web/ActiveConfigStr.h"
#include "core/web/ModifyUserInfo.h"

namespace {

using Web = FlowFixture;

TEST_F(Web, ConfigDownloadOnceThenFromMemory) {
    configure("<regions/>");
    writeWeb("config/27_V5.xml", "<root><servers>" + shardXml(7, 1) + "</servers></root>");
    manager().reqConfigInfo("ch 1&x", "ignored");
    EXPECT_TRUE(m_heard.events.empty());  // queued, not fired at once
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_GAME_CONFIG) == 1; }));
    EXPECT_EQ(word(m_heard.events.back().data), 1);
    ASSERT_EQ(m_web->requests().size(), 1u);
    // The file name carries game id 27, and the channel is percent-encoded: "ch 1&x" becomes
    // ch%201%26x, since a bare & would start a new parameter. The second argument leaves no trace
    // in the address.
    EXPECT_EQ(m_web->requests()[0].target, "/config/27_V5.xml?channelid=ch%201%26x");
    EXPECT_TRUE(manager().isConfigLoaded());
    EXPECT_EQ(m_config->getServerShards().size(), 1u);

    manager().reqConfigInfo("ch", "");
    EXPECT_EQ(m_heard.count(EVENT_GAME_CONFIG), 2);  // at once, no download
    EXPECT_EQ(word(m_heard.events.back().data), 1);
    // Frames are pumped a while longer so that a late second download would show in the request
    // count.
    pumpFor(100);
    EXPECT_EQ(m_web->requests().size(), 1u);
}

TEST_F(Web, ConfigDownloadFailures) {
    for (const char* body : {"", "not xml"}) {  // missing (404), unparsable
        SCOPED_TRACE(body);
        configure("<regions/>");
        // With the empty body no file is written, which is what makes the peer answer 404.
        if (*body) writeWeb("config/27_V5.xml", body);
        manager().reqConfigInfo("ch", "");
        ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_GAME_CONFIG) == 1; }));
        EXPECT_EQ(word(m_heard.events.back().data), 0);
        EXPECT_FALSE(manager().isConfigLoaded());
        // The second body needs a fresh fixture, as its events are counted from zero. Ending with
        // SetUp leaves a live fixture for the TearDown the framework runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(Web, ProfileChange) {
    ModifyUserInfo::setSignKey("0123456789abcdefghijklmnopqrs");
    configure("<regions/>");
    login(account(42));  // no server configured: the account is kept all the same
    // Events fired by the login would otherwise mix with the ids compared below.
    m_heard.events.clear();
    std::vector<std::string> texts;
    // The text is copied during the callback; the recorded data pointer is not followed later.
    m_heard.inspect = [&](int id, void* data) {
        if (id == EVENT_MODIFY_OK || id == EVENT_MODIFY_FAILED) texts.push_back(static_cast<const char*>(data));
    };
    writeWeb("modify.json", R"({"ret":0,"msg":"ok"})");
    manager().reqModifyUserInfo("newnick", "F", "7");
    // One reply gives three events, one per changed field, in the order name, icon, sex, not that
    // of the arguments.
    ASSERT_TRUE(pumpUntil([&] { return texts.size() == 3; }));
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_MODIFY_OK, EVENT_MODIFY_OK, EVENT_MODIFY_OK}));
    EXPECT_EQ(texts, (std::vector<std::string>{"newnick", "7", "F"}));
    ASSERT_EQ(m_web->requests().size(), 1u);
    EXPECT_NE(m_web->requests()[0].target.find("userID=42&gameID=27&"), std::string::npos);
    GameInfoSave* save = GameInfoSave::instance();
    EXPECT_EQ(save->getNickName(42), "newnick");
    EXPECT_EQ(save->getHeadIndex(42), 7);
    EXPECT_FALSE(save->isMan(42));
    writeWeb("modify.json", R"({"ret":0,"msg":"ok"})");
    // Empty arguments stand for fields left alone, so one event follows and the total goes from 3
    // to 4.
    manager().reqModifyUserInfo("", "M", "");
    ASSERT_TRUE(pumpUntil([&] { return texts.size() == 4; }));
    EXPECT_TRUE(save->isMan(42));

    // A nonzero ret turns the reply into a failure event whose text is the server's msg.
    writeWeb("modify.json", R"({"ret":3,"msg":"name taken"})");
    manager().reqModifyUserInfo("other", "", "");
    ASSERT_TRUE(pumpUntil([&] { return texts.size() == 5; }));
    EXPECT_EQ(m_heard.events.back().eventId, EVENT_MODIFY_FAILED);
    EXPECT_EQ(texts.back(), "name taken");
    EXPECT_EQ(save->getNickName(42), "newnick");  // nothing saved
}

TEST_F(Web, ActivityConfiguration) {
    configure("<regions/>");
    login(account(42));
    writeWeb("active.json", R"([{"activename":"New year","activeid":7},{"activename":"Plain","activeid":8}])");
    std::vector<std::string> names;
    m_heard.inspect = [&](int id, void* data) {
        if (id != EVENT_ACTIVE_CONFIG) return;
        for (const ActiveConfigStr& a : *static_cast<ActiveConfigList*>(data)) names.push_back(a.activename);
    };
    manager().reqActiveConf("ch", 3);
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_ACTIVE_CONFIG) == 1; }));
    EXPECT_EQ(names, (std::vector<std::string>{"New year", "Plain"}));
    EXPECT_EQ(m_web->requests().back().target, "/active?gameId=27&channel=ch&version=3&userId=42");

    // Without the file the same request fails, and the failure event carries no data.
    std::remove((m_dir + "/web/active.json").c_str());
    manager().reqActiveConf("ch", 3);
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_ACTIVE_CONFIG_FAILED) == 1; }));
    EXPECT_EQ(m_heard.events.back().data, nullptr);
}

// What was kept of one player is gone when another one logs in; the same
// player logging in again keeps it until the new replies come.
TEST_F(Web, AnotherPlayerStartsWithEmptyCaches) {
    configure("<regions/>");
    login(account(42));
    UserInfo info;
    info.gameInfo.coin = 500;
    // No server is configured, so the replies are fed straight into the manager's own handlers.
    manager().onUserGameInfo(7, info);
    KeepLogin keep;
    keep.curKeep = 3;
    manager().onKeepLogin(7, keep);
    login(account(42));
    EXPECT_EQ(manager().getUserInfo().gameInfo.coin, 500);
    login(account(43));
    // The id changed from 42 to 43, which resets both caches; the repeated login with 42 left the
    // 500 coins in place.
    EXPECT_EQ(manager().getUserInfo().gameInfo.coin, 0);
    EXPECT_EQ(manager().getKeepLoginInfo().curKeep, 0);
    EXPECT_EQ(manager().getUserId(), 43);
}

}  // namespace
