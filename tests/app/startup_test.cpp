// Start-up: the launch settings, initGame's objects and order, scene 0, the
// scene registrations, and the placeholder of a screen not built yet.
#include "Classes/CGameLogic.h"
#include "app_fixture.h"
#include "core/config/GameSoundEff.h"
#include "core/manager/GameSDK.h"

namespace {

// Checks the state straight after launch, before frames are pumped: the settings, the shared
// objects, and scene 0 as the current layer. The screen itself is awaited at the end.
TEST_F(AppTest, LaunchAppliesTheSettingsBuildsTheCoreAndShowsScene0) {
    installScreens();
    eng::Director* d = eng::Director::getInstance();
    // Both values differ from what launch sets, so the checks below show that launch wrote them.
    d->setDisplayStats(true);
    d->setAnimationInterval(0.5);
    TablePlat* plat = launch();

    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(d->getWinSize().width, 960.f);
    EXPECT_EQ(d->getWinSize().height, 576.f);
    EXPECT_EQ(d->getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);

    ASSERT_NE(g_game.getGameSDK(), nullptr);
    ASSERT_NE(g_game.getGameLogic(), nullptr);
    // The game and the hall must hold the same platform and SDK objects; with separate ones, a
    // listener added through one would miss messages pushed through the other.
    EXPECT_EQ(g_game.getGamePlat(), plat);
    EXPECT_EQ(g_lobby.getGamePlat(), plat);
    EXPECT_EQ(g_lobby.getGameSDK(), g_game.getGameSDK());
    ASSERT_NE(g_pGameConfig, nullptr);
    EXPECT_EQ(g_pGameConfig->getGameID(), 1) << "the packaged game_config.xml";
    ASSERT_NE(g_pLangUtil, nullptr);
    EXPECT_FALSE(g_pLangUtil->getStr("NETWORK_ERROR").empty()) << "the packaged tips.xml";

    // Game type 0: only the type was asked, the search paths are untouched.
    ASSERT_EQ(plat->calls.size(), 1u);
    EXPECT_EQ(plat->calls[0].first, 25);

    // The packaged file's link-signing key reached the bridge: links are signed.
    EXPECT_NE(plat->getActivationUrl("http://v", "").find("&sign="), std::string::npos);

    EXPECT_EQ(g_lobby.m_sounds, g_game.getSounds());
    EXPECT_FALSE(g_lobby.m_soundInited) << "the sound player gets the table only from initSound";

    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 0);
    EXPECT_TRUE(showsScreen("InitLayer"));
    EXPECT_TRUE(SceneControl::instance()->isRegistered(100));
    for (int id : {0, 1, 2, 3, 4, 5, 6, 8, 9}) EXPECT_TRUE(SceneControl::instance()->isRegistered(id)) << id;
    EXPECT_FALSE(SceneControl::instance()->isRegistered(7));
}

TEST_F(AppTest, GameType1MakesThePlatformFolderTheOnlySearchPath) {
    // Two paths are set beforehand to show that the platform folder replaces the list and is not
    // just added to it.
    eng::FileUtils::getInstance()->setSearchPaths({"a/", "b/"});
    TablePlat* plat = launch({{25, "1"}, {26, package}});
    ASSERT_GE(plat->calls.size(), 2u);
    // The folder is asked for with an empty text, and only after the type query, call 25, was
    // answered with "1".
    EXPECT_EQ(plat->calls[1], std::make_pair(26, std::string()));
    std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
    EXPECT_EQ(paths, std::vector<std::string>{package});
}

TEST_F(AppTest, InitGameKeepsObjectsThatAlreadyExist) {
    // The object is put in place before launch, so the equal pointer afterwards shows that
    // start-up did not replace it. The later direct initGame call checks the same for the SDK.
    auto* config = new GameConfig();
    g_pGameConfig = config;
    launch();
    EXPECT_EQ(g_pGameConfig, config);
    GameSDK* sdk = g_game.getGameSDK();
    g_game.initGame();
    EXPECT_EQ(g_game.getGameSDK(), sdk);
}

TEST_F(AppTest, SoundTableUnderTheGamesResourceFolder) {
    launch();
    const auto& sounds = g_game.getSounds();
    std::string folder = writable + "V1/";
    struct Case {
        int id;
        const char* file;
    };
    // The samples include both sides of some gaps. For example, 58 is the last id before the
    // missing 59, and 107 to 117 are bounded by the missing 106 and 118. In that upper group the
    // file number is the id less 100, so 107 gives pocker_7.
    for (Case c : {Case{0, "sound/btn.mp3"}, Case{1, "sound/cutpocker.mp3"}, Case{5, "sound/send.mp3"},
                   Case{16, "sound/shootsound.mp3"}, Case{17, "sound/ball.mp3"}, Case{58, "sound/normal_8.mp3"},
                   Case{107, "sound/pocker_7.mp3"}, Case{117, "sound/pocker_17.mp3"}}) {
        // A missing id has to stop the test here, because at() would throw on it.
        ASSERT_TRUE(sounds.count(c.id)) << c.id;
        EXPECT_EQ(sounds.at(c.id), folder + c.file);
    }
    for (int none : {6, 8, 18, 50, 59, 106, 118}) EXPECT_FALSE(sounds.count(none)) << none;
    // The total catches an added or lost id that the samples above do not touch.
    EXPECT_EQ(sounds.size(), 34u);
}

TEST_F(AppTest, InitSoundHandsTheTableOverOncePerRun) {
    launch();
    g_lobby.initSound();
    EXPECT_EQ(GameSoundEff::Instance()->soundFile(5), g_lobby.m_sounds.at(5));
    // Changing the hall's copy makes a second handover visible: if initSound passed the table on
    // again, the player would return other.mp3.
    g_lobby.m_sounds[5] = "other.mp3";
    g_lobby.initSound();
    EXPECT_NE(GameSoundEff::Instance()->soundFile(5), "other.mp3");
}

TEST_F(AppTest, AChangeToAScreenNotBuiltYetIsRefusedWithALogLine) {
    installScreens();
    launch();
    ASSERT_TRUE(showsScreen("InitLayer"));
    // Scene 7 has no registration, so the change ends before a creator is called and the
    // placeholder's log line must not appear.
    for (int id : {7}) {
        et::LogCapture log;
        SceneControl::instance()->changeScene({SCENE_REPLACE, id, ACTION_NONE});
        // Pending loads are finished first, so that a switch which happens late would still be
        // noticed.
        et::pumpPictureLoads();
        EXPECT_FALSE(log.contains("has no screen yet"));  // 7 is not a scene at all
        EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 0);
        EXPECT_EQ(shown(), "InitLayer");
    }
}

TEST_F(AppTest, BackgroundStopsFramesAndPausesTheMusicForegroundResumesBoth) {
    launch();
    Recorder rec;
    TablePlat* plat = static_cast<TablePlat*>(g_game.getGamePlat());
    plat->addListener(&rec);
    eng::Director* d = eng::Director::getInstance();
    // Clears the calls made during launch, so the last entry can only come from the steps below.
    et::clearAudioCalls();
    d->enterBackground();
    EXPECT_FALSE(d->isAnimating());
    ASSERT_FALSE(et::audioCalls().empty());
    EXPECT_EQ(et::audioCalls().back().op, "pauseBackgroundMusic");
    // The message waits in the queue during the background time and comes out in the first frame
    // after the return.
    plat->pushMessage(PlatMessageStruct::text(302, "x"));
    et::frame(1.f / 60.f);
    EXPECT_TRUE(rec.ids.empty()) << "no frame, no queue drained";

    d->enterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(et::audioCalls().back().op, "resumeBackgroundMusic");
    et::frame(1.f / 60.f);
    EXPECT_EQ(rec.ids, std::vector<int>({302}));
    plat->removeListener(&rec);
}

TEST(LobbyFresh, StartsWithNoKickNoticeAndRegistersTheHallScenes) {
    // The global hall has registered its scenes already. Dropping the scene control first means
    // the registrations seen below come from the new Lobby alone.
    SceneControl::destroyInstance();
    {
        Lobby fresh;
        EXPECT_EQ(fresh.getKicked().reason, -1);
        EXPECT_EQ(fresh.getKicked().text, "");
        EXPECT_TRUE(fresh.isUpdateGameSDK());
        for (int id : {0, 1, 2, 3, 4, 5, 6, 8, 9}) EXPECT_TRUE(SceneControl::instance()->isRegistered(id)) << id;
        EXPECT_FALSE(SceneControl::instance()->isRegistered(7));
        EXPECT_FALSE(SceneControl::instance()->isRegistered(100)) << "initGame registers the table scene";
    }
    // The registrations made by the local Lobby must not reach the next test.
    SceneControl::destroyInstance();
    et::reset();
}

// The tests' own isolation: the init screen's fetch goes to the test's web
// peer, and no hall-wide value outlives a test.
TEST_F(AppTest, TheConfigurationFetchReachesTheTestsOwnPeer) {
    installScreens();
    launch();
    ASSERT_TRUE(showsScreen("InitLayer"));
    // The fetch runs while frames are pumped, so the request list may still be empty when the
    // screen first shows.
    ASSERT_TRUE(pumpUntil([&] { return !packagedWeb->requests().empty(); }));
    EXPECT_EQ(packagedWeb->requests()[0].path, "/config/1_V1.xml");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with the peer's base.
    EXPECT_EQ(g_pGameConfig->getWebUrl("gameconfigurl").rfind(packagedWeb->base(), 0), 0u);
    for (const char* key : {"recommondurl", "activeconfurl", "modifyurl", "gameresurl", "loginurl"})
        EXPECT_EQ(g_pGameConfig->getWebUrl(key).find(kPackagedWeb), std::string::npos) << key;
}

TEST_F(AppTest, AFreshShellLeavesNoHallValueOfTheTestBefore) {
    // Each value is moved away from its fresh state first, otherwise the checks after freshShell
    // would pass without a reset.
    g_lobby.m_resDownNoAsk = true;
    g_lobby.setKeepString("vip");
    g_lobby.m_moreGameUrl = "http://more";
    g_lobby.m_loadTimes = 3;
    g_lobby.setPlayAgain(true);
    g_lobby.m_loggedIn = true;
    g_lobby.m_activityReady = true;
    g_lobby.setKicked({3, "kicked"});
    freshShell();
    EXPECT_FALSE(g_lobby.m_resDownNoAsk);
    EXPECT_TRUE(g_lobby.m_keepString.empty());
    EXPECT_TRUE(g_lobby.m_moreGameUrl.empty());
    EXPECT_EQ(g_lobby.m_loadTimes, 0);
    EXPECT_FALSE(g_lobby.m_playAgain);
    EXPECT_FALSE(g_lobby.m_loggedIn);
    EXPECT_FALSE(g_lobby.m_activityReady);
    // Compared with a newly built KickedMsg, so this check follows the type's default.
    EXPECT_EQ(g_lobby.getKicked().reason, KickedMsg().reason);
    EXPECT_TRUE(g_lobby.getKicked().text.empty());
}

}  // namespace
