// The base screen's event router, entering a table, quick start, the coin
// shortage and the back key, on the real shell.
#include "ScreenFixture.h"
#include "core/config/GameInfoSave.h"
#include "engine/Clock.h"
#include "lobbylayer/common/LoadingLayer.h"

namespace {

// Fires numbered manager and platform events at the table screen of a running shell and judges the
// outcome by scene id, login flag, loading overlay and the lines recorded by the platform bridge.
// Much of what an event triggers is deferred, so a frame or a longer advance usually comes between
// firing and checking. The lobby, the scene control and the saved settings are shared by the
// rounds of a case table, so the rounds set up again what they depend on. In this configuration a
// table's scenetype is matched with a region's senceid, while sencetype is the region's kind.
const char* kHall = R"(
  <regions><region senceid="1" sencetype="1"/><region senceid="2" sencetype="1"/>
           <region senceid="3" sencetype="3"/><region senceid="4" sencetype="2"/></regions>
  <scenes>
    <table scenetype="1" goldlower="1000" goldup="50000" goodid="11" goodcount="2"/>
    <table scenetype="4" goldlower="0" goldup="-1"/>
    <table scenetype="2" goldlower="20000" goldup="-1" goodid="-1"/>
    <table scenetype="3" goldlower="0" goldup="-1" goodid="99"/>
  </scenes>
  <goods channel="default"><good goodid="11" goodname="Coins"/><good goodid="21" goodname="Gift"/></goods>)";

class BaseEventsTest : public ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        start({{11, "default"}});
        // The configuration goes in after the launch and before the table screen opens, so the
        // launch itself runs without these scenes and goods.
        configure(silentWebs() + kHall);
        ASSERT_TRUE(go(2, "TableLayer"));
        // Drops the lines recorded during launch and screen change, so that a test counts just
        // what its own events cause.
        plat->log.clear();
    }
    void platEvent(int id, void* data) { plat->fireEvent(0, id, data); }
    // The manager's events carry an untyped pointer. Some ids expect a struct behind it, while 102
    // takes a plain number stored in the pointer itself, with null meaning success.
    void managerEvent(int id, void* data = nullptr) { mgr().fireEvent(0, id, data); }
    // The scene after the deferred work and any move-in.
    int settledScene() {
        // Half a second is longer than the 0.4 s that go() allows for a move-in, so the scene id
        // is read when the change is over.
        et::advance(0.5f);
        return SceneControl::instance()->getCurrentLayer();
    }
    std::vector<std::string> started(const et::LogCapture& log) const {
        std::vector<std::string> out;
        // The offset 6 is the length of "scene:". A line ending in "startGame enter scene:2" gives
        // "2", and an empty result means that no game was started.
        for (const std::string& l : log.lines())
            if (l.find("startGame enter scene:") != std::string::npos) out.push_back(l.substr(l.find("scene:") + 6));
        return out;
    }
};

// One round per event id, always from the table screen with a loading overlay up and the login
// flag preset. Where an event should change the flag, the preset is the opposite value, so a
// handler that does nothing fails the case.
TEST_F(BaseEventsTest, TheRouter) {
    struct Case {
        const char* name;
        std::function<void(BaseEventsTest*)> fire;
        bool loggedInBefore;
        std::vector<std::string> toasts;
        int scene;
        bool loggedInAfter;
    };
    // Static storage lets the lambdas use the buffer without a capture, and the array is writable
    // because the event takes a non-const pointer.
    static char web[] = "https://act.example/page";
    const Case cases[] = {
        {"102 ok", [](BaseEventsTest* t) { t->managerEvent(102, nullptr); }, false, {}, 1, true},
        {"102 failed", [](BaseEventsTest* t) { t->managerEvent(102, reinterpret_cast<void*>(5)); }, true,
         {errorText(102)}, 2, false},
        {"108", [](BaseEventsTest* t) { t->managerEvent(108); }, true,
         {errorText(108), g_pLangUtil->getStr("NETWORK_ERROR")}, 0, true},
        {"120", [](BaseEventsTest* t) { t->managerEvent(120); }, true, texts({"OTHER_PLACE_LOGIN"}), 0, false},
        {"121", [](BaseEventsTest* t) { t->managerEvent(121); }, true,
         {errorText(121), g_pLangUtil->getStr("GET_CONFIG_ERROR")}, 2, true},
        {"301 without an account", [](BaseEventsTest* t) { t->platEvent(301, nullptr); }, true, {errorText(301)}, 2,
         false},
        {"302", [](BaseEventsTest* t) { t->platEvent(302, web); }, true, {}, 2, false},
        {"305", [](BaseEventsTest* t) { t->platEvent(305, web); }, true, {}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(go(2, "TableLayer"));
        screen()->addLoading("");
        g_lobby.m_loggedIn = c.loggedInBefore;
        plat->log.clear();
        c.fire(this);
        EXPECT_EQ(settledScene(), c.scene);
        EXPECT_EQ(plat->toasts(), c.toasts);
        EXPECT_EQ(g_lobby.m_loggedIn, c.loggedInAfter);
        // Where the scene changed, screen() is a different screen and says nothing about the
        // overlay added above. The check therefore covers the cases that stay on scene 2, leaving
        // out the two named here.
        if (c.scene == 2 && std::string(c.name) != "102 failed" && std::string(c.name) != "305") {
            EXPECT_EQ(screen()->getLoading(), nullptr) << "loading removed";
        }
    }
    // The log is cleared in each round, so this sees the last case alone. The 305 case has to stay
    // at the end of the table.
    EXPECT_EQ(plat->with("activation"), std::vector<std::string>({"activation https://act.example/page"}));
}

// The log is not cleared between the addresses, so a single activation line at the end shows that
// the other three were dropped. The accepted one is in capitals, so the scheme is matched without
// regard to case.
TEST_F(BaseEventsTest, OnlyWebAddressesFromOutsideOpen) {
    for (const char* address : {"file:///data/app.db", "javascript:alert(1)", "", "HTTP://ok.example/"}) {
        // The event needs writable memory that is still there when the frame below runs. For the
        // empty address, &copy[0] points at the terminating zero, which makes a valid empty
        // string.
        std::string copy = address;
        platEvent(305, &copy[0]);
        et::frame();
    }
    EXPECT_EQ(plat->with("activation"), std::vector<std::string>({"activation HTTP://ok.example/"}));
}

// The stored text comes from the language file under a key built from the reason, sign included:
// -103015 looks up "KICKED_REASON_-103015". The text sent by the server must not show up in the
// stored notice.
TEST_F(BaseEventsTest, KickNoticesAreStoredWithTheirOwnText) {
    for (int reason : {1, 3, 4, -103015}) {
        SCOPED_TRACE(reason);
        KickedMsg k{reason, "server text"};
        managerEvent(122, &k);
        EXPECT_EQ(g_lobby.getKicked().reason, reason);
        EXPECT_EQ(g_lobby.getKicked().text, g_pLangUtil->getStr("KICKED_REASON_" + std::to_string(reason)));
        EXPECT_FALSE(g_lobby.getKicked().text.empty()) << "the screens vibrate on a non-empty text";
    }
}

// Both events arrive before any frame has run, so the deferred work of the second is already
// waiting when that of the first is done.
TEST_F(BaseEventsTest, TheSoundTableIsHandedOverOnceForTwoUnpackedPacks) {
    GameResDown::instance()->fireEvent(0, 403, nullptr);
    GameResDown::instance()->fireEvent(0, 403, nullptr);
    EXPECT_FALSE(g_lobby.m_soundInited) << "deferred";
    et::frame();
    EXPECT_TRUE(g_lobby.m_soundInited);
}

// A scene id without a region, such as 9, still leads to the table scene. Region 3 has type 3, for
// which no scene exists: the player stays on the table list with one toast and without the
// overlay.
TEST_F(BaseEventsTest, EnteringATable) {
    struct Case {
        const char* name;
        int sceneId;  // of the entered table
        int scene;    // shown afterwards
        bool toast;
    };
    const Case cases[] = {
        {"a region of type 1", 1, 100, false},
        {"no region", 9, 100, false},
        {"type 3: no such scene", 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(go(2, "TableLayer"));
        plat->log.clear();
        screen()->addLoading("");
        EnterTable t;
        t.senceId = c.sceneId;
        mgr().onEnterTable(t);
        if (c.scene == 100) {
            ASSERT_TRUE(showsScreen("GameLayer"));
        }
        EXPECT_EQ(settledScene(), c.scene);
        // Checked in the failing case as well, since a pump left off there would stop the handling
        // of later manager events.
        EXPECT_TRUE(g_lobby.isUpdateGameSDK()) << "the pump is never left off";
        EXPECT_EQ(plat->toasts().size(), c.toast ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(screen()->getLoading(), nullptr);
        }
    }
    // Inside the table scene: nothing switches and the pump keeps running.
    ASSERT_EQ(shown(), "TableLayer");
    // The second half enters a table while the table scene is already showing, where no scene
    // change follows that could turn the pump on again.
    ASSERT_TRUE(go(100, "GameLayer"));
    EnterTable t;
    t.senceId = 1;
    mgr().onEnterTable(t);
    EXPECT_TRUE(g_lobby.isUpdateGameSDK());
    EXPECT_EQ(settledScene(), 100);
}

// Candidates are the regions of type 1, here scenes 1 (1000 to 50000 coins) and 2 (20000 and up,
// -1 being no upper limit). With 30000 coins both fit and the later one wins; 5000 fits scene 1.
// With 10 coins none fits: scene 1 is started all the same, but the saved scene keeps its old
// value.
TEST_F(BaseEventsTest, QuickStartChoosesTheScene) {
    struct Case {
        const char* name;
        bool loggedIn;
        int coins;
        const char* config;  // empty: kHall
        std::vector<std::string> started;
        int savedScene;
        bool login;
    };
    const char* noQuickType = R"(<regions><region senceid="1" sencetype="2"/></regions>
                                 <scenes><table scenetype="1" goldlower="0" goldup="-1"/></scenes>)";
    const Case cases[] = {
        {"coins below every type-1 scene", true, 10, "", {"1"}, 77, false},
        {"two fit, the later one with goldup -1", true, 30000, "", {"2"}, 2, false},
        {"only the first fits", true, 5000, "", {"1"}, 1, false},
        {"not logged in", false, 30000, "", {}, 77, true},
        {"no type-1 scene", true, 30000, noQuickType, {}, 77, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configure(silentWebs() + (*c.config ? c.config : kHall));
        g_lobby.m_loggedIn = c.loggedIn;
        setCoins(c.coins);
        // 77 is no configured scene, so finding it afterwards proves that quick start did not
        // write the setting.
        GameInfoSave::instance()->setIntegerForKey("game_scene_id", 77);
        plat->log.clear();
        et::LogCapture log;
        // The payload 5 is none of the expected scenes, so a handler that simply started the scene
        // it was given would fail.
        int scene = 5;
        platEvent(306, &scene);
        et::frame();
        EXPECT_EQ(started(log), c.started);
        EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("game_scene_id", 0), c.savedScene);
        EXPECT_EQ(plat->with("login").size(), c.login ? 1u : 0u);
        // The overlay must be up exactly when a game was started. It is removed at the end of the
        // round because it would otherwise still be there in the next one.
        EXPECT_EQ(screen()->getLoading() != nullptr, !c.started.empty());
        if (std::string(c.name) == "no type-1 scene") {
            EXPECT_EQ(plat->toasts(), texts({"GET_CONFIG_ERROR"}));
        }
        screen()->removeLoading();
    }
}

// The saved scene picks the table row whose goods are offered. Row 1 gives "buy 2 11 -1", which is
// count, goods id and user id. Rows 2 and 3 have a row but nothing to sell, so they stay silent,
// while scene 42 has no row and gets a toast.
TEST_F(BaseEventsTest, CoinShortageOffersTheScenesGoods) {
    struct Case {
        const char* name;
        int savedScene;
        std::vector<std::string> buys;
        bool toast;
    };
    const Case cases[] = {
        {"goods of the channel", 1, {"buy 2 11 -1"}, false},
        {"negative goods id", 2, {}, false},
        {"goods not in the channel", 3, {}, false},
        {"no scene configuration", 42, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameInfoSave::instance()->setIntegerForKey("game_scene_id", c.savedScene);
        screen()->addLoading("");
        plat->log.clear();
        screen()->onCoinNotEnough();
        // The prefix "buy" also matches "buyItem" lines, so a purchase made without the dialog
        // would be noticed too.
        EXPECT_EQ(plat->with("buy"), c.buys);
        EXPECT_EQ(screen()->getLoading(), nullptr);
        EXPECT_EQ(plat->toasts().size(), c.toast ? 1u : 0u);
    }
    EXPECT_EQ(screen()->getGoodIdBySceneId(0), 0);
    EXPECT_EQ(screen()->getGoodIdBySceneId(1), 11);
    // Row 3 names goods 99, which the channel does not sell, and comes back as -1. Scene 0 has no
    // row and gives 0, so the two failures can be told apart.
    EXPECT_EQ(screen()->getGoodIdBySceneId(3), -1);
}

class BackKeyTest : public BaseEventsTest {
protected:
    // Presses back after ms milliseconds of the clock.
    void pressAfter(int ms) {
        // The clock is moved in microseconds, and the LL suffix makes the multiplication 64 bits
        // wide. The press is expected to be taken even when the screen ignores it for coming too
        // soon.
        et::advanceMicros(ms * 1000LL, ms * 1000LL);
        EXPECT_TRUE(et::pressBack());
    }
};

// The overlays close in the order loading, system notice, pay dialog, vip dialog, and then the
// screen's own back action runs. They are opened together here so that one press closing two of
// them would show.
TEST_F(BackKeyTest, ClosesTheBaseOverlaysInOrderOnePerAcceptedPress) {
    BaseLayer* s = screen();
    s->addLoading("");
    NotifyStru sys;
    sys.type = 4;
    sys.msg = "maintenance at noon";
    managerEvent(115, &sys);
    et::frame();
    ASSERT_NE(s->getChildByTag(BaseLayer::kSysDialogTag), nullptr);
    s->onShowPayMsg("pay");
    s->onShowMsg("vip");

    pressAfter(500);
    EXPECT_EQ(s->getLoading(), nullptr);
    ASSERT_NE(s->getChildByTag(BaseLayer::kSysDialogTag), nullptr);
    pressAfter(300);
    EXPECT_NE(s->getChildByTag(BaseLayer::kSysDialogTag), nullptr) << "300 ms: ignored";
    // 300 + 101 ms is 401 ms since the last accepted press. That this press works shows that an
    // ignored press does not start the wait anew.
    pressAfter(101);
    EXPECT_EQ(s->getChildByTag(BaseLayer::kSysDialogTag), nullptr);
    pressAfter(401);
    EXPECT_EQ(s->getChildByTag(BaseLayer::kPayDialogTag), nullptr);
    EXPECT_FALSE(s->isPayDialogOpen());
    pressAfter(401);
    EXPECT_EQ(s->getChildByTag(BaseLayer::kVipDialogTag), nullptr);
    EXPECT_EQ(shown(), "TableLayer");
    et::LogCapture log;
    pressAfter(401);
    EXPECT_TRUE(log.contains("TableLayer::onKeyBack enter")) << "the screen's own back action";
}

TEST_F(BackKeyTest, TheDebounceHoldsAcrossAScreenChange) {
    // Both screens' pictures loaded once, so the change below is immediate.
    ASSERT_TRUE(go(1, "LoginLayer"));
    ASSERT_TRUE(go(2, "TableLayer"));
    screen()->addLoading("");
    pressAfter(500);
    ASSERT_EQ(screen()->getLoading(), nullptr);
    SceneControl::instance()->changeScene({SCENE_REPLACE, 1, ACTION_NONE});
    et::frame();
    ASSERT_EQ(shown(), "LoginLayer");
    screen()->addLoading("");
    pressAfter(200);
    EXPECT_NE(screen()->getLoading(), nullptr) << "the new screen shares the last press's time";
    // 200 + 250 ms is 450 ms since the press made on the old screen, enough for the new screen to
    // accept this one.
    pressAfter(250);
    EXPECT_EQ(screen()->getLoading(), nullptr);
}

}  // namespace

namespace {

// A successful login asks for the activity configuration with the channel
// and the app version, at the configured address (the test's own peer).
TEST_F(BaseEventsTest, ALoginSuccessRequestsTheActivityConfiguration) {
    // The bridge's answer to action 9 is what must come back as version=7 in the request.
    plat->answers[9] = "7";
    packagedWeb->clearRequests();
    managerEvent(102, nullptr);
    et::frame();
    // The init screen's own configuration fetch may reach the peer too.
    WebRequest r;
    // The request leaves over a real connection, so its arrival is polled for. The path filter
    // skips whatever else the peer receives, and r stays empty until a match is found.
    ASSERT_TRUE(pumpUntil([&] {
        for (const WebRequest& q : packagedWeb->requests())
            if (q.path == "/active") r = q;
        return !r.path.empty();
    }));
    EXPECT_NE(r.target.find("channel=default"), std::string::npos) << r.target;
    EXPECT_NE(r.target.find("version=7"), std::string::npos) << r.target;
    EXPECT_TRUE(g_lobby.m_loggedIn);
}

}  // namespace
