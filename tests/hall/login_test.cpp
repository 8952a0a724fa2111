// The login screen: the player panel, the pending quick start, resource
// packs with the download prompt, activity pages and the kick notices.
#include <memory>

#include "ScreenFixture.h"
#include "core/config/GameInfoSave.h"
#include "engine/Label.h"
#include "engine/Transition.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/login/LoginLayer.h"
#include "tests/peers/WebPeer.h"

namespace {

// Enters the login screen through real scene changes and checks what it shows, what it asks of the
// platform and which games it starts. A test first sets the configuration and the shared state in
// g_lobby, then calls go(1, "LoginLayer"), and runs frames where an update or a dialog needs time
// to take effect. Results are read from the node tree, the calls recorded by plat and the captured
// log. Because g_lobby outlives a visit, tests that need another entry go to the table screen and
// come back.
const char* kScenes = R"(
  <regions><region senceid="1" sencetype="1"/><region senceid="2" sencetype="1"/></regions>
  <scenes><table scenetype="1" goldlower="0" goldup="9999" desc="Beginner"/>
          <table scenetype="2" goldlower="10000" goldup="-1" desc="Master"/></scenes>
  <givecoins><protect lowcoin="500" givecoin="1000" count="3"/></givecoins>)";

// Module and version both end up in the name of the requested file: head with version 3 becomes
// R1_head_3_default.zip.
const char* kPacks = R"(<resources><resource module="sound" resversion="2"/><resource module="head" resversion="3"/>
  <resource module="active" resversion="4"/></resources>)";

class LoginTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The platform's answers by number. Answer 9 is the text of the version label, and 22 says
        // whether the device is on Wi-Fi: "0" here, "1" in the tests that download without asking.
        start({{11, "default"}, {9, "1.0.3"}, {22, "0"}});
        configure(silentWebs() + kScenes);
    }
    LoginLayer* login() { return et::shownScreenAs<LoginLayer>(); }
    // Null when another screen is showing or no child has the tag, so a test can use it to check
    // that no dialog is open.
    AlertDialogLayer* ownDialog() {
        return login() ? dynamic_cast<AlertDialogLayer*>(login()->getChildByTag(LoginLayer::kDialogTag)) : nullptr;
    }
    // Game starts are counted by their log line, so changing that text in the program breaks these
    // tests.
    size_t startedGames(const et::LogCapture& log) const { return log.count("startGame enter scene:"); }
};

TEST_F(LoginTest, ThePlayerPanel) {
    GameInfoSave::instance()->setStringForKey("nick-1", "Longnickname");
    ASSERT_TRUE(go(1, "LoginLayer"));
    setCoins(123456);
    et::frame();
    // The cast is unchecked: the member must exist in the layout and be a Label.
    auto label = [&](const char* m) { return static_cast<eng::Label*>(et::findByMemberName(login(), m))->getString(); };
    EXPECT_EQ(label("m_pCoin"), "123456");
    // The name has 12 characters; the panel keeps the first nine and adds two dots.
    EXPECT_EQ(label("m_pLabNickname"), "Longnickn..");
    EXPECT_EQ(label("m_pBanBenHaoLabel"), "1.0.3");
    EXPECT_EQ(label("m_pLabelQQNum"), g_pLangUtil->getStr("QQ_GROUP"));
    EXPECT_EQ(label("m_LabelStatic1"), g_pLangUtil->getStr("STR_BANBEN"));
}

TEST_F(LoginTest, QuickStartBeforeTheLoginIsCarriedOutOnceWhenTheUserArrives) {
    g_lobby.m_loggedIn = false;
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::LogCapture log;
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(login(), "OnQuickStart")));
    EXPECT_EQ(plat->with("login"), std::vector<std::string>({"login 1"}));
    // 1 is the remembered quick start. It has to outlast the login, which ends only when the
    // user's data arrives.
    EXPECT_EQ(login()->getPendingAction(), 1);
    EXPECT_EQ(startedGames(log), 0u);
    g_lobby.m_loggedIn = true;
    setCoins(20000);
    et::frame();
    EXPECT_EQ(startedGames(log), 1u);
    // 20000 coins are above the first table's limit of 9999 and above the second's lower bound of
    // 10000, so scene 2 is chosen. The second table's goldup of -1 does not shut the player out.
    EXPECT_TRUE(log.contains("startGame enter scene:2"));
    EXPECT_EQ(login()->getPendingAction(), 0);
    // The same update again: the pending action was cleared by the first one, so nothing is left
    // to carry out.
    setCoins(20000);
    et::frame();
    EXPECT_EQ(startedGames(log), 1u) << "a later user update does not start again";
}

TEST_F(LoginTest, EnteringTheHallBeforeTheLoginGoesThereOnTheUsersArrival) {
    g_lobby.m_loggedIn = false;
    ASSERT_TRUE(go(1, "LoginLayer"));
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(login(), "OnEnterHall")));
    // The tap alone must not change the screen while nobody is logged in.
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 1);
    g_lobby.m_loggedIn = true;
    setCoins(100);
    et::advance(0.5f);
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
}

TEST_F(LoginTest, KickNotices) {
    struct Case {
        int reason;
        int coins;
        int type;  // -1: no dialog
        std::string text;
    };
    // Reason 1 is tried on both sides of the lowcoin value 500 in kScenes: 600 coins bring the
    // notice, 400 do not. Reason 4 puts the coins and the name of the fitting table into its text,
    // so 20000 gives "Master". Reason 7 has no notice.
    const Case cases[] = {
        {1, 600, 0, g_pLangUtil->getStr("KICKED_REASON")},
        {1, 400, -1, ""},
        {3, 600, 1, g_pLangUtil->getStr("KICKED_REASON_3")},
        {4, 20000, 0, g_pLangUtil->getStr("KICKED_REASON_4", "%d%s", 20000, "Master")},
        {-103015, 600, 1, g_pLangUtil->getStr("KICKED_REASON_2")},
        {7, 600, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Leaving first makes the next go() a real entry, which is when the kick is looked at.
        ASSERT_TRUE(go(2, "TableLayer"));
        setCoins(c.coins);
        g_lobby.setKicked({c.reason, "kicked"});
        // Cleared after the detour, so that the vibration counted below belongs to the login
        // screen.
        plat->log.clear();
        ASSERT_TRUE(go(1, "LoginLayer"));
        et::advance(0.2f);
        // Expected in every case, also in those with type -1: the vibration follows the kick, not
        // the dialog.
        EXPECT_EQ(plat->with("action 3").size(), 1u) << "vibrates on the notice";
        AlertDialogLayer* d = ownDialog();
        ASSERT_EQ(d != nullptr, c.type >= 0);
        if (d) {
            EXPECT_EQ(d->getType(), c.type);
            EXPECT_EQ(d->getMessageLabel()->getString(), c.text);
        }
        // Showing the notice uses up the kick. If the reason stayed set, the next entry would
        // announce it again.
        EXPECT_EQ(g_lobby.getKicked().reason, 0);
        EXPECT_TRUE(g_lobby.getKicked().text.empty());
    }
    // Reason 4's OK is a quick start.
    et::LogCapture log;
    // With a user logged in the quick start runs at once instead of being kept as a pending
    // action.
    g_lobby.m_loggedIn = true;
    ASSERT_TRUE(go(2, "TableLayer"));
    g_lobby.setKicked({4, "kicked"});
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::advance(0.2f);
    ASSERT_NE(ownDialog(), nullptr);
    ASSERT_TRUE(et::tapMember("m_btnok", ownDialog()));
    EXPECT_EQ(startedGames(log), 1u);
}

TEST_F(LoginTest, OnWifiEveryMissingPackIsDownloadedInOrderWithoutAPrompt) {
    WebPeer::Options o;
    o.dataDir = writable + "web";
    eng::FileUtils::createDirectories(o.dataDir);
    WebPeer web(o);
    ASSERT_GT(web.start(), 0);
    // The address comes from the running server, so the configuration can only be built after
    // start().
    configure(silentWebs() + kScenes + kPacks + "<webs><web webkey=\"gameresurl\" weburl=\"" + web.base() +
              "/res/\"/></webs>");
    plat->answers[22] = "1";
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::frame();
    // The downloads go on in the background, so the test keeps pumping until the third request has
    // arrived.
    ASSERT_TRUE(pumpUntil([&] { return web.requests().size() >= 3; }));
    std::vector<std::string> paths;
    for (const WebRequest& r : web.requests()) paths.push_back(r.path);
    // The order is that of the resource elements in kPacks.
    EXPECT_EQ(paths, std::vector<std::string>({"/res/R1_sound_2_default.zip", "/res/R1_head_3_default.zip",
                                               "/res/R1_active_4_default.zip"}));
    EXPECT_EQ(ownDialog(), nullptr);
    // The downloader is a shared instance that outlives this test, while the server is a local.
    // Waiting until it is idle keeps it from working against a server that is already gone.
    ASSERT_TRUE(pumpUntil([] { return !GameResDown::instance()->isBusy(); }));
}

TEST_F(LoginTest, AnEmptyPackAddressQueuesNothing) {
    configure(silentWebs() + kScenes + kPacks + R"(<webs><web webkey="gameresurl" weburl=""/></webs>)");
    plat->answers[22] = "1";
    et::LogCapture log;
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::frame();
    // One line for each of the three packs: the address is checked per pack.
    EXPECT_EQ(log.count("no gameresurl"), 3u);
    EXPECT_FALSE(log.contains("savePath:"));
}

TEST_F(LoginTest, ATickedPromptIsNotAskedAgainThisRun) {
    // With an empty address the OK button can be tapped without starting a download.
    configure(silentWebs() + kScenes + kPacks + R"(<webs><web webkey="gameresurl" weburl=""/></webs>)");
    for (const char* button : {"m_btnok", "m_btncancel"}) {
        SCOPED_TRACE(button);
        // The flag lives in g_lobby and would carry the first button's tick over to the second
        // round.
        g_lobby.m_resDownNoAsk = false;
        ASSERT_TRUE(go(2, "TableLayer"));
        ASSERT_TRUE(go(1, "LoginLayer"));
        AlertDialogLayer* d = ownDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getMessageLabel()->getString(), g_pLangUtil->getStr("STR_WIFI_DOWNRES"));
        // The box is ticked before the button is tapped, and the choice counts whichever of the
        // two buttons closes the dialog.
        ASSERT_TRUE(et::tapMember("m_btnCheck", d));
        ASSERT_TRUE(et::tapMember(button, d));
        EXPECT_TRUE(g_lobby.m_resDownNoAsk);
        // A user update brings back an unticked prompt, as the end of this test shows. The two
        // frames match the ones used there, so a prompt that was merely late would be noticed.
        setCoins(1);
        et::frame();
        et::frame();
        EXPECT_EQ(ownDialog(), nullptr) << "no prompt on the next user update";
        ASSERT_TRUE(go(2, "TableLayer"));
        ASSERT_TRUE(go(1, "LoginLayer"));
        EXPECT_EQ(ownDialog(), nullptr) << "nor on the next visit";
    }
    // Unticked, the prompt comes again.
    g_lobby.m_resDownNoAsk = false;
    ASSERT_TRUE(go(2, "TableLayer"));
    ASSERT_TRUE(go(1, "LoginLayer"));
    // Cancelled without a tick, so the flag stays false and the next update may ask again.
    ASSERT_TRUE(et::tapMember("m_btncancel", ownDialog()));
    setCoins(1);
    et::frame();
    et::frame();
    EXPECT_NE(ownDialog(), nullptr);
}

TEST_F(LoginTest, ActivityPagesOpenOnlyInsideTheirTimeAndOnlyForWebLinks) {
    // Five pages that differ from a valid one in at most one respect. Both ends of the time are
    // excluded: with 10 and 20 as limits, a server time of 15 opens the page, while 10 and 20 do
    // not. The fourth has a link that is no web address, the fifth an activeid other than 100.
    ActiveConfigList list(5);
    for (ActiveConfigStr& a : list) {
        a.activeid = 100;
        a.starttime = 10;
        a.endtime = 20;
        a.servertime = 15;
    }
    list[0].activelink = "https://act.example/a";
    list[1].activelink = "https://act.example/starts";
    list[1].servertime = 10;
    list[2].activelink = "https://act.example/ends";
    list[2].servertime = 20;
    list[3].activelink = "intent://act.example/x";
    list[4].activelink = "https://act.example/other";
    list[4].activeid = 7;
    g_lobby.m_activities = list;
    g_lobby.m_activityReady = true;
    ASSERT_TRUE(go(1, "LoginLayer"));
    EXPECT_EQ(plat->with("activity"), std::vector<std::string>({"activity https://act.example/a 0"}));
    // Opening the pages clears the flag, so the next entry does not open them again.
    EXPECT_FALSE(g_lobby.m_activityReady);
}

TEST_F(LoginTest, TheBackKeyClosesTheOwnDialogThenLeaves) {
    g_lobby.setKicked({3, "kicked"});
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::advance(0.6f);
    ASSERT_NE(ownDialog(), nullptr);
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(ownDialog(), nullptr);
    // The first press is spent on the dialog and must not reach the exit as well.
    EXPECT_TRUE(plat->with("exit").empty());
    et::advance(0.5f);
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(plat->with("exit"), std::vector<std::string>({"exit 0"}));
}

}  // namespace

namespace {

// The login screen moving out to the hall has stopped listening: a quick
// start the platform asks for during the move-in starts one game.
TEST_F(LoginTest, AQuickStartDuringTheMoveToTheHallStartsOnce) {
    g_lobby.m_loggedIn = true;
    setCoins(100);
    ASSERT_TRUE(go(1, "LoginLayer"));
    // Kept from before the tap, because login() looks up the shown screen and that is about to be
    // the hall.
    LoginLayer* leaving = login();
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(login(), "OnEnterHall")));
    ASSERT_TRUE(showsScreen("TableLayer"));
    // The rest only means something while both screens exist. Once the transition is over, the old
    // screen could not react anyway.
    ASSERT_NE(dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene()), nullptr)
        << "still moving in";
    EXPECT_FALSE(leaving->isListening());
    et::LogCapture log;
    plat->pushMessage(PlatMessageStruct::text(306, "1"));
    // A manager event sent in the same moment: if both screens were listening, its log line would
    // appear twice.
    g_game.getGameSDK()->manager().pushManagerMsg(ManagerMessage::none(108, 0));
    // Three steps of 0.01 seconds deliver the messages while the transition has barely moved.
    for (int i = 0; i < 3; ++i) et::frame(0.01f);
    EXPECT_EQ(startedGames(log), 1u);
    EXPECT_EQ(log.count("BaseLayer event:108"), 1u) << "the manager's events reach the new screen only";
}

}  // namespace

namespace {

// The buttons that only hand over to the platform or switch.
TEST_F(LoginTest, TheButtons) {
    g_lobby.m_loggedIn = true;
    // This replaces the fixture's whole document, so only these two addresses are configured.
    configure(R"(<webs><web webkey="gamehelpurl" weburl="http://help.example/"/>
                 <web webkey="loginurl" weburl="http://login.example/"/></webs>)");
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::advance(0.6f);
    struct Case {
        const char* handler;
        std::vector<std::string> calls;  // the platform's calls, in order
    };
    // Calls are compared in sequence. Changing the user passes 0 to login, where a quick start
    // before the login passes 1. Copying the number vibrates first, then hands over the number and
    // last the confirmation text.
    const Case cases[] = {
        {"OnChangeUser", {"init 1 http://login.example/", "login 0"}},
        {"onHelpClick", {"help http://help.example/ -1 []"}},
        {"onCopyQQ", {"action 3 ", "action 1 " + g_pLangUtil->getStr("QQ_GROUP"),
                      "action 4 " + g_pLangUtil->getStr("QQ_GROUP_COPY")}},
        {"onMoreGameClick", {"action 16 "}},
        {"onAboutGameClick", {"action 17 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        plat->log.clear();
        ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(login(), c.handler)));
        // Keeps the lines that begin with one of the prefixes. The space at the end of each prefix
        // matters: without it "action 1" would also match "action 16" and "action 17".
        std::vector<std::string> calls;
        // The screen's own calls, not the questions the bridge asks inside init and gameHelp.
        for (const std::string& l : plat->log)
            for (const char* own : {"init ", "login ", "help ", "action 1 ", "action 3 ", "action 4 ", "action 16 ",
                                    "action 17 "})
                if (l.rfind(own, 0) == 0) calls.push_back(l);
        EXPECT_EQ(calls, c.calls);
    }
    // Without a help address the help button does nothing.
    configure(R"(<webs><web webkey="gamehelpurl" weburl=""/></webs>)");
    // Here the log is checked unfiltered, so even a question from the bridge would fail the test.
    plat->log.clear();
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(login(), "onHelpClick")));
    EXPECT_TRUE(plat->log.empty());
    // Logged in, the hall is one tap away.
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(login(), "OnEnterHall")));
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

// The VIP message kept from a push is shown on entering; its second button
// opens the activity page, or the free coins without one.
TEST_F(LoginTest, TheVipGiftShowsOnEnteringAndItsButtonLeadsOn) {
    for (bool withPage : {true, false}) {
        SCOPED_TRACE(withPage ? "activity page" : "free coins");
        // An empty address stands for having no activity page, which is the second round.
        configure(std::string("<webs><web webkey=\"activityurl\" weburl=\"") + (withPage ? "http://act.example/" : "") +
                  "\"/></webs>");
        ASSERT_TRUE(go(2, "TableLayer"));
        g_lobby.setKeepString("VIP gift waiting");
        ASSERT_TRUE(go(1, "LoginLayer"));
        auto* vip = dynamic_cast<AlertDialogLayer*>(login()->getChildByTag(BaseLayer::kVipDialogTag));
        ASSERT_NE(vip, nullptr);
        EXPECT_EQ(vip->getMessageLabel()->getString(), "VIP gift waiting");
        EXPECT_EQ(vip->getZOrder(), 99);
        // Taken over by the dialog, so the message is shown once and not on every entry.
        EXPECT_TRUE(g_lobby.m_keepString.empty());
        EXPECT_EQ(static_cast<eng::Label*>(et::findByMemberName(vip, "m_btn2text"))->getString(),
                  g_pLangUtil->getStr("STR_VIP_BTN1"));
        plat->log.clear();
        et::LogCapture log;
        // This member is the dialog's second button, the one whose text was checked above.
        ASSERT_TRUE(et::tapMember("m_btncancel", vip));
        if (withPage) {
            // The last argument is 1 here, while the timed activity pages are opened with 0.
            EXPECT_EQ(plat->with("activity"), std::vector<std::string>{"activity http://act.example/ 1"});
        } else {
            EXPECT_TRUE(plat->with("activity").empty());
            EXPECT_TRUE(log.contains("changeScene enter layerid:9"));
        }
    }
}

// 210 while the login screen shows opens the running activity pages.
TEST_F(LoginTest, AnActivityListArrivingOnTheScreenOpensItsPages) {
    ASSERT_TRUE(go(1, "LoginLayer"));
    ActiveConfigList list(1);
    list[0].activeid = 100;
    list[0].starttime = 10;
    list[0].endtime = 20;
    list[0].servertime = 15;
    list[0].activelink = "https://act.example/now";
    // The event carries the address of a local list. It stays alive to the end of the test, past
    // the frame that handles the event.
    mgr().fireEvent(0, 210, &list);
    EXPECT_TRUE(plat->with("activity").empty()) << "deferred to the next frame";
    et::frame();
    EXPECT_EQ(plat->with("activity"), std::vector<std::string>{"activity https://act.example/now 0"});
    EXPECT_FALSE(g_lobby.m_activityReady);
}

}  // namespace

namespace {

// Off Wi-Fi the download prompt opens, then a kick notice over it (both tag
// 102): the notice's OK is the notice's, and the back key closes the notice
// first; the prompt's OK alone queues the downloads.
TEST_F(LoginTest, AKickNoticeOverTheDownloadPromptTakesTheTapsAndTheBackKeyFirst) {
    configure(kPacks);
    g_lobby.setKicked({3, "kicked"});
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::advance(0.6f);
    std::vector<AlertDialogLayer*> dialogs;
    // Both dialogs have the same tag, so a lookup by tag cannot return the pair. The children are
    // walked instead, with the prompt expected first and the notice after it.
    for (eng::Node* n : login()->getChildren())
        if (n->getTag() == LoginLayer::kDialogTag) dialogs.push_back(dynamic_cast<AlertDialogLayer*>(n));
    ASSERT_EQ(dialogs.size(), 2u);
    AlertDialogLayer* prompt = dialogs[0];
    AlertDialogLayer* notice = dialogs[1];
    // Makes sure that the first one really is the prompt, which has the box to tick.
    ASSERT_NE(et::findByMemberName(prompt, "m_btnCheck"), nullptr);
    // The guards keep both dialogs alive after they leave the screen, so that getParent() can
    // still be asked.
    eng::RefGuard keepPrompt(prompt);
    eng::RefGuard keepNotice(notice);
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(notice->getParent(), nullptr) << "the one on top goes first";
    EXPECT_EQ(prompt->getParent(), login());

    // Again, closing the notice with its button.
    ASSERT_TRUE(go(2, "TableLayer"));
    // The first entry used up the kick, so it has to be set again for the second.
    g_lobby.setKicked({3, "kicked"});
    et::LogCapture log;
    ASSERT_TRUE(go(1, "LoginLayer"));
    et::advance(0.6f);
    // The old pointers belong to the previous visit's screen.
    dialogs.clear();
    for (eng::Node* n : login()->getChildren())
        if (n->getTag() == LoginLayer::kDialogTag) dialogs.push_back(dynamic_cast<AlertDialogLayer*>(n));
    ASSERT_EQ(dialogs.size(), 2u);
    // The notice for reason 3 is of type 1 and closes with this button, while the prompt's OK is
    // m_btnok.
    ASSERT_TRUE(et::tapMember("m_btn3ok", dialogs[1]));
    EXPECT_EQ(dialogs[0]->getParent(), login()) << "the prompt stays open";
    // There is no event to wait for when nothing should happen, so a wrongly started download gets
    // 200 ms to reach the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const WebRequest& r : packagedWeb->requests())
        EXPECT_EQ(r.path.find("/res/"), std::string::npos) << "nothing downloaded without the player's consent";
    EXPECT_FALSE(g_lobby.m_resDownNoAsk);
}

}  // namespace
