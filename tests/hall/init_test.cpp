// The init screen: the configuration fetch and its retry, the goods
// registration and platform login in order, the network-error dialog.
#include <fstream>
#include <memory>

#include "ScreenFixture.h"
#include "core/config/GameInfoSave.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/login/InitLayer.h"
#include "tests/peers/WebPeer.h"

namespace {

// Runs the init screen against a copy of the app's resources and a local web peer, so a test
// chooses the configuration that gets downloaded. Call serveConfig() before start(), because the
// screen fetches as soon as it runs.
class InitTest : public ScreenTest {
protected:
    // The app package's files with the configuration at a web peer.
    void serveConfig(const std::string& downloaded) {
        res = writable + "res/";
        // The resources are copied because game_config.xml is overwritten below. The dot after the
        // closing quote joins the quoted folder name, so the folder's contents are copied and not
        // the folder itself.
        std::string cmd = "mkdir -p '" + res + "' && cp -r '" QC_RES_DIR "'. '" + res + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        WebPeer::Options o;
        o.dataDir = writable + "web";
        eng::FileUtils::createDirectories(o.dataDir + "/config");
        web.reset(new WebPeer(o));
        // The peer must be running before its base address is written into the configuration.
        ASSERT_GT(web->start(), 0);
        // Game id 1 and version 1 lead to the file 1_V1.xml, which is written into the peer's
        // config folder below. Both streams are temporaries, so each file is closed and complete
        // at the end of its statement.
        std::ofstream(res + "game_config.xml")
            << "<config><game gameid=\"1\" confversion=\"1\"/><webs>"
            << "<web webkey=\"gameconfigurl\" weburl=\"" << web->base() << "/config/\"/>"
            << "<web webkey=\"updateurl\" weburl=\"http://up.example/\"/>"
            << "<web webkey=\"loginurl\" weburl=\"http://login.example/\"/>"
            << "</webs></config>";
        std::ofstream(writable + "web/config/1_V1.xml", std::ios::binary) << downloaded;
        // The root is switched last, when the copy already holds the new configuration.
        eng::FileUtils::getInstance()->setResourceRoot(res);
    }
    void TearDown() override {
        // The screen is torn down while the peer still exists, and the peer is stopped after it.
        ScreenTest::TearDown();
        web.reset();
    }
    // Gives the first dialog that is a direct child of the init screen, or null when there is none
    // or another screen is shown. It cannot tell one dialog from two.
    AlertDialogLayer* openDialog() {
        InitLayer* init = et::shownScreenAs<InitLayer>();
        if (!init) return nullptr;
        for (eng::Node* n : init->getChildren())
            if (auto* d = dynamic_cast<AlertDialogLayer*>(n)) return d;
        return nullptr;
    }
    std::string res;
    std::unique_ptr<WebPeer> web;
};

TEST_F(InitTest, AFetchedConfigurationRegistersTheGoodsThenLogsIn) {
    serveConfig(R"(<config><goods channel="default">
        <good goodid="11" goodname="Coins" goodmoney="6.5"/><good goodid="12" goodname="More" goodmoney="12"/>
      </goods><mysshop channel="default"><good goodid="61" goodname="Secret" preprice="12.5" price="6.25"/></mysshop>
      </config>)");
    start({{11, "default"}, {9, "3"}});
    // Login is the last call of the sequence, so once it is logged the earlier ones can be checked
    // as well.
    ASSERT_TRUE(pumpUntil([&] { return !plat->with("login").empty(); }));
    std::vector<std::string> calls;
    // Keeps the lines that begin with one of the four prefixes, in the order they were logged.
    // Other platform calls do not disturb the comparison.
    for (const std::string& l : plat->log)
        if (l.rfind("item", 0) == 0 || l.rfind("action 14", 0) == 0 || l.rfind("init", 0) == 0 ||
            l.rfind("login", 0) == 0)
            calls.push_back(l);
    // Prices are passed in hundredths, so 6.5 becomes 650. An ordinary good has one price and
    // sends it twice; the shop's good sends its price of 6.25 as 625, then its earlier price of
    // 12.5 as 1250. The goods go first, then the update address, the login address and the login
    // itself.
    EXPECT_EQ(calls, std::vector<std::string>({"item 11 650 650", "item 12 1200 1200", "item 61 625 1250",
                                               "action 14 http://up.example/", "init 1 http://login.example/",
                                               "login 1"}));
    EXPECT_TRUE(et::shownScreenAs<InitLayer>()->isConfigReceived());
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(InitTest, AFailedFetchOffersARetryWhoseOkFetchesAgain) {
    serveConfig("");  // an empty document does not parse
    start();
    ASSERT_TRUE(pumpUntil([&] { return openDialog() != nullptr; }));
    EXPECT_EQ(openDialog()->getMessageLabel()->getString(), g_pLangUtil->getStr("GET_CONGIF_FAIL"));
    EXPECT_EQ(openDialog()->getZOrder(), InitLayer::kDialogZ);
    EXPECT_EQ(et::shownScreenAs<InitLayer>()->getLoading(), nullptr);
    // Taken before the tap, so that a higher count later can only come from the retry.
    const size_t fetched = web->requests().size();
    ASSERT_TRUE(et::tapMember("m_btnok", openDialog()));
    EXPECT_NE(et::shownScreenAs<InitLayer>()->getLoading(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return web->requests().size() > fetched; }));
    ASSERT_TRUE(pumpUntil([&] { return openDialog() != nullptr; })) << "each failed fetch opens a new dialog";
    ASSERT_TRUE(et::tapMember("m_btncancel", openDialog()));
    // Cancel asks the platform to leave with 1, where the back key in a later test leaves with 0.
    EXPECT_EQ(plat->with("exit"), std::vector<std::string>({"exit 1"}));
}

TEST_F(InitTest, TwoNetworkFailuresOpenOneDialogWhoseOkLogsInAgain) {
    serveConfig(R"(<config><goods channel="default"><good goodid="11"/></goods></config>)");
    start({{11, "default"}});
    ASSERT_TRUE(pumpUntil([&] { return !plat->with("login").empty(); }));
    plat->log.clear();
    // The same trouble is reported twice, by the message manager and by the platform, before a
    // frame has run. The second report must not put another dialog over the first.
    mgr().fireEvent(0, 108, nullptr);
    plat->fireEvent(0, 302, nullptr);
    et::advance(0.3f);
    // The dialogs are counted here because openDialog() stops at the first one it finds.
    size_t dialogs = 0;
    for (eng::Node* n : et::shownScreen()->getChildren())
        if (dynamic_cast<AlertDialogLayer*>(n)) dialogs++;
    EXPECT_EQ(dialogs, 1u);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(openDialog()->getMessageLabel()->getString(), g_pLangUtil->getStr("NETWORK_ERROR"));
    ASSERT_TRUE(et::tapMember("m_btnok", openDialog()));
    // The configuration has already arrived, so OK goes straight to the login. The log was cleared
    // earlier, so this is a new call and not the one made on start.
    EXPECT_EQ(plat->with("login"), std::vector<std::string>({"login 1"}));
    EXPECT_NE(et::shownScreenAs<InitLayer>()->getLoading(), nullptr);

    // A new failure after the dialog closed itself opens a new one.
    mgr().fireEvent(0, 108, nullptr);
    et::advance(0.3f);
    EXPECT_NE(openDialog(), nullptr);
}

TEST_F(InitTest, ReLoginBeforeAnyConfigurationFetchesItAgain) {
    serveConfig("");
    start();
    ASSERT_TRUE(pumpUntil([&] { return openDialog() != nullptr; }));
    // Cancel only logs the exit request here, so the test goes on with the init screen still shown
    // and no configuration loaded.
    ASSERT_TRUE(et::tapMember("m_btncancel", openDialog()));  // the retry dialog leaves (exit asked)
    plat->log.clear();
    const size_t fetched = web->requests().size();
    mgr().fireEvent(0, 108, nullptr);
    et::advance(0.3f);
    ASSERT_NE(openDialog(), nullptr);
    ASSERT_TRUE(et::tapMember("m_btnok", openDialog()));
    // The same network dialog leads elsewhere in this state: without a configuration, OK has to
    // fetch again and not log in.
    EXPECT_TRUE(plat->with("login").empty()) << "nothing to log in with yet";
    EXPECT_TRUE(pumpUntil([&] { return web->requests().size() > fetched; })) << "the configuration is asked again";
}

TEST_F(InitTest, TheBackKeyLeavesTheAppAfterTheLoading) {
    serveConfig(R"(<config><goods channel="default"><good goodid="11"/></goods></config>)");
    start({{11, "default"}});
    ASSERT_TRUE(pumpUntil([&] { return !plat->with("login").empty(); }));
    ASSERT_NE(et::shownScreenAs<InitLayer>()->getLoading(), nullptr) << "shown while the login is under way";
    et::advance(0.5f);
    ASSERT_TRUE(et::pressBack());
    // The first press closes the loading overlay and must not reach the exit; the second finds no
    // overlay and leaves.
    EXPECT_TRUE(plat->with("exit").empty()) << "the loading overlay first";
    et::advance(0.5f);
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(plat->with("exit"), std::vector<std::string>({"exit 0"}));
}

}  // namespace

namespace {

// The init screen plays the hall music from the game's resource folder at
// the saved volumes (0.5 each when none are saved).
TEST_F(InitTest, HallMusicAtTheSavedVolumes) {
    struct Case {
        bool saved;
        float effects, music;
    };
    // The case without saved values has to come first, because the second one stores them. Its
    // effects volume of 0 also shows that a saved zero is kept and not mistaken for a missing
    // value, which would give 0.5.
    for (const Case& c : {Case{false, 0.5f, 0.5f}, Case{true, 0.f, 0.25f}}) {
        SCOPED_TRACE(c.saved ? "saved" : "nothing saved");
        if (c.saved) {
            GameInfoSave::instance()->setFloatForKey("EffectsVol", c.effects);
            GameInfoSave::instance()->setFloatForKey("BGMusicVol", c.music);
        }
        et::clearAudioCalls();
        if (c.saved) {
            // The init screen from the first case is still shown, so the test goes to another
            // screen and back to have a new one made. The calls are cleared in between, which
            // leaves just those of the new screen.
            ASSERT_TRUE(go(1, "LoginLayer"));
            et::clearAudioCalls();
            ASSERT_TRUE(go(0, "InitLayer"));  // a new init screen
        } else {
            start();
        }
        std::vector<eng::AudioCall> volumes;
        eng::AudioCall music;
        for (const eng::AudioCall& a : et::audioCalls()) {
            if (a.op == "setEffectsVolume" || a.op == "setBackgroundMusicVolume") volumes.push_back(a);
            if (a.op == "playBackgroundMusic") music = a;
        }
        // Stops before the indexing below if a call is missing or made twice. The order is fixed
        // too: effects first, then music.
        ASSERT_EQ(volumes.size(), 2u);
        EXPECT_EQ(volumes[0].op, "setEffectsVolume");
        EXPECT_FLOAT_EQ(volumes[0].value, c.effects);
        EXPECT_FLOAT_EQ(volumes[1].value, c.music);
        EXPECT_EQ(music.path, writable + "V1/sound/hall_bg.mp3");
        EXPECT_TRUE(music.loop);
    }
}

}  // namespace
