// The client core's whole road against the demo services, short of the JVM
// and the screens: the packaged configuration of the app package (its web
// services moved to the web peer), the configuration download, the platform
// account's login through the recommendation, the opening requests, quick
// start into a scene, one hand played by the table game's logic (the host's
// presses: the arrangement chosen by the rules) and leaving the table; and a
// server that closes the connection mid-hand (event 108).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/CGameLogic.h"
#include "core/manager/GameEvents.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "tests/demo/DemoFixture.h"
#include "tests/logic/LogicFixture.h"
#include "tests/manager/ManagerFixture.h"
#include "tests/peers/WebPeer.h"

namespace {

const int kMe = 10001;

std::string readFile(const std::string& path) { return eng::FileUtils::getInstance()->getFileData(path); }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class ManagerSession : public ManagerFixture {
protected:
    void startServices(int dropInHand) {
        options.speed = 10;
        options.seed = 4;
        options.dropInHand = dropInHand;
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;

        // The demo web data with the game server's port, served by the web peer.
        namespace fs = std::filesystem;
        fs::copy(QC_SOURCE_DIR "/tests/peers/demo-data", m_dir + "/web", fs::copy_options::recursive);
        std::string cfg = readFile(m_dir + "/web/config/1_V1.xml");
        replaceAll(cfg, "@GAME_PORT@", std::to_string(server.port()));
        std::ofstream(m_dir + "/web/config/1_V1.xml", std::ios::binary) << cfg;
        WebPeer::Options o;
        o.dataDir = m_dir + "/web";
        web.reset(new WebPeer(o));
        ASSERT_GT(web->start(), 0);

        // The app package's configuration, its web services on the peer.
        std::string packaged = readFile(QC_SOURCE_DIR "/res/game_config.xml");
        ASSERT_FALSE(packaged.empty());
        replaceAll(packaged, "http://127.0.0.1:18080", web->base());
        std::ofstream(m_dir + "/res/game_config.xml", std::ios::binary) << packaged;
        m_config->parseConfig();
    }
    void TearDown() override {
        if (logic) logic->SetLoop(false);
        m_sdk.reset();  // connections and the network thread first
        server.stop();
        if (logic) logic->release();
        ManagerFixture::TearDown();  // the HTTP client's connections close first
        web.reset();
    }
    // Steps the engine too, so that the logic's per-frame drain runs.
    bool play(const std::function<bool()>& done, int timeoutMs = 10000) {
        return pumpUntil(
            [&] {
                eng::Director::getInstance()->step(1.0f / 60);
                return done();
            },
            timeoutMs);
    }
    bool sceneHas(const std::string& prefix) const {
        for (const auto& c : scene.calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Configuration, login, quick start in scene 11; the scene is shown.
    void enterTable() {
        manager().reqConfigInfo("1003", "1");
        ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_GAME_CONFIG) == 1; }));
        ASSERT_EQ(m_config->getServerShards().size(), 1u);
        logic = new CGameLogic();
        logic->setUserIdSource([this] { return manager().getUserId(); });
        scene.logic = logic;
        logic->setGameInter(&scene);
        m_sdk->regGame(logic);
        eng::Director::getInstance()->runWithScene(eng::Scene::create());

        PlatUserInfo account;
        account.flag = true;
        account.userId = kMe;
        account.accountName = "Tester";
        account.icon = 3;
        account.key = "demo-key";
        account.channelId = "1003";
        m_sdk->init(1, &account);
        ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_LOGIN_RESULT) == 1; }));
        for (const HeardEvent& e : m_heard.events) {
            if (e.eventId == EVENT_LOGIN_RESULT) {
                EXPECT_EQ(word(e.data), 0);
            }
        }
        ASSERT_TRUE(pumpUntil([&] { return manager().getTableList().tables.size() == 3; }));
        EXPECT_EQ(manager().getUserInfo().gameInfo.coin, 20000);

        manager().startGame(11);
        ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_ENTER_TABLE) == 1; }));
        EXPECT_EQ(manager().getEnterTableInfo().senceId, 11);
        logic->SetLoop(true);  // the table scene entered
    }

    demo::Options options;
    DemoServerThread server;
    std::unique_ptr<WebPeer> web;
    RecordingInter scene;
    CGameLogic* logic = nullptr;
};

TEST_F(ManagerSession, LoginQuickStartOneHandAndLeave) {
    startServices(0);
    enterTable();
    ASSERT_TRUE(play([&] { return sceneHas("onSaveNotiCutPocker"); }));
    std::vector<int> mine;
    for (const PlayerPoker& p : scene.lastDeal)
        if (p.viewSeat == 0) mine = p.cards;
    ASSERT_EQ(mine.size(), 8u);
    logic->setCutPoker(arrangedByRules(mine));
    ASSERT_TRUE(play([&] { return sceneHas("onReadySave(1)"); }));
    Trandeck::Ans_Result result;
    ASSERT_TRUE(result.ParseFromString(scene.saves.back().data));
    EXPECT_EQ(result.resultinfo_size(), 4);

    ASSERT_NE(logic->getTable(), nullptr);
    logic->getTable()->reqLeaveTable();
    ASSERT_TRUE(play([&] { return sceneHas("onReadySave(2)"); }));
    EXPECT_EQ(m_heard.count(EVENT_NET_CLOSE), 0);
}

TEST_F(ManagerSession, ServerClosingMidHandReportsTheLostConnection) {
    startServices(1);
    enterTable();
    // The deal and the close can arrive in one tick; the logic shows the deal
    // on a later frame than the manager reports the close.
    ASSERT_TRUE(play([&] { return m_heard.count(EVENT_NET_CLOSE) >= 1 && sceneHas("PlaySendPokerAnim"); }));
    EXPECT_EQ(m_heard.count(EVENT_NET_CLOSE), 1u);
    EXPECT_TRUE(server.logHas("dropping Tester in the middle of hand 1"));
    EXPECT_FALSE(sceneHas("onReadySave"));
}

}  // namespace
