// The table's menus in the running shell: leave, change table, stand up,
// the options overlay, the bag, the back key and the higher-table offer.
#include <algorithm>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "engine/MenuItem.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/LoadingLayer.h"
#include "lobbylayer/gameset/OptionLayer.h"
#include "tests/app/app_fixture.h"
#include "tests/gamelayer/shell_table_fixture.h"

namespace {

constexpr int kMe = TableSceneTest::kMe;
// Has to match the first record that SetUp() configures.
constexpr int kScene = 11;

// The dialog's shown button of a handler (OK and the single button share one).
eng::MenuItem* shownItem(eng::Node* n, const std::string& handler) {
    // A hidden node ends the search for its whole subtree. That is how the right button is found
    // when two share a handler: the one in the hidden part is never reached.
    if (!n || !n->isVisible()) return nullptr;
    auto* item = dynamic_cast<eng::MenuItem*>(n);
    if (item && item->getHandlerName() == handler) return item;
    for (eng::Node* c : n->getChildren())
        if (eng::MenuItem* hit = shownItem(c, handler)) return hit;
    return nullptr;
}

// One table record: its id, its play type and the range of coins it takes, where up -1 sets no
// upper limit.
struct Scene {
    int id, type, lower, up;
};

// Runs the menus against a fake game whose calls arrive in fake.calls as text, such as "leave",
// "standup" or "change -1". Dialogs are recognised by their tags: 104 for the ordinary ones, 135
// for the higher-table offer, 102 for the options overlay.
class MenusTest : public TableSceneTest {
protected:
    void SetUp() override {
        // A failed ASSERT inside a called function returns from that function alone; the wrapper
        // stops this one as well.
        ASSERT_NO_FATAL_FAILURE(TableSceneTest::SetUp());
        // The entered scene 11 (play type 1, 100 coins up); 12 and 13 of play
        // type 1, 14 of play type 2.
        configure({{11, 1, 100, -1}, {12, 1, 1000, 5000}, {13, 1, 3000, -1}, {14, 2, 0, -1}});
        login();
        // 20000 coins lie above the floors of all four scenes, so a test that needs a poorer
        // player sets its own amount.
        setCoins(20000);
        ASSERT_NO_FATAL_FAILURE(enterScene(kScene, true));
    }
    // The scenes' records.
    void configure(const std::vector<Scene>& scenes) {
        // A scene is spread over two elements joined by its id: "table" carries the coin range and
        // "region" the play type. The attribute spellings are part of the format and have to stay
        // as they are.
        std::string doc = "<root><webs>" + silentRecommendation() + "</webs><servers><server serverid=\"1\" servername=\"s\" serverip=\"127.0.0.1\" "
                          "serverport=\"1\"/></servers><scenes>";
        for (const Scene& s : scenes)
            doc += "<table scenetype=\"" + std::to_string(s.id) + "\" goldlower=\"" + std::to_string(s.lower) +
                   "\" goldup=\"" + std::to_string(s.up) + "\" desc=\"d\"/>";
        doc += "</scenes><regions>";
        for (const Scene& s : scenes)
            doc += "<region senceid=\"" + std::to_string(s.id) + "\" sencetype=\"" + std::to_string(s.type) + "\"/>";
        doc += "</regions></root>";
        ASSERT_TRUE(g_pGameConfig->parseGameConfig(doc.data(), doc.size()));
    }
    static void setCoins(int coins) {
        UserInfo info;
        info.gameInfo.coin = coins;
        mgr().onUserGameInfo(0, info);
    }
    int count(int tag) const {
        int n = 0;
        // Children that are not running are left out, and the comparison adds 1 or 0.
        for (eng::Node* c : table->getChildren()) n += c->getTag() == tag && c->isRunning();
        return n;
    }
    // Drags the options panel open by its tab and taps one of its buttons.
    void tapOption(const std::string& handler) {
        // The drag starts on the tab at the left edge and pulls the panel out far enough for it to
        // stay open.
        et::drag(eng::Point(20, 300), eng::Point(190, 300));
        ASSERT_TRUE(table->isOptionOpen());
        et::TapResult r = et::tapNode(et::findMenuItemByHandler(table, handler));
        ASSERT_TRUE(r) << handler << ": " << r.error();
        EXPECT_FALSE(table->isOptionOpen()) << handler << " closes the panel";
    }
    void tapMain(const std::string& handler) {
        et::TapResult r = et::tapNode(et::findMenuItemByHandler(table, handler));
        ASSERT_TRUE(r) << handler << ": " << r.error();
    }
    // The loading layer may hang on the running scene or on the table itself, so both are
    // searched.
    bool loading() const {
        for (eng::Node* c : eng::Director::getInstance()->getRunningScene()->getChildren())
            if (dynamic_cast<LoadingLayer*>(c)) return true;
        for (eng::Node* c : table->getChildren())
            if (dynamic_cast<LoadingLayer*>(c)) return true;
        return false;
    }
    // The own departure as the logic hands it over.
    void departed() {
        // The departure goes into the scene's queue; the frames after it let the scene take it out
        // and act.
        table->onReadySave(MoveAction{GameLayer::kMoveBackToHall, ""});
        frames();
    }
};

TEST_F(MenusTest, BetweenHandsActAtOnceDuringAHandAsk) {
    // States 0 and 5 are between hands and act at once; state 2 is within a hand and brings up a
    // dialog first.
    struct Case {
        std::string handler;
        bool inOptions;
        // z is the dialog's order in the table. buttons 0 means OK carries the action out, 1 means
        // a single button that just closes the dialog.
        int z, buttons;
        std::string key, atOnce;
    };
    const std::vector<Case> cases = {
        {"gameBackClick", true, 602, 0, "STR_ALERT_LEAVE", "leave"},
        {"onChangeTableClick", false, 601, 0, "STR_ALERT_LEAVE", "change -1"},
        {"onStandUpClick", false, 601, 1, "STR_ALERT_STANDUP", "standup"},
    };
    for (const Case& c : cases) {
        for (int state : {0, 5, 2}) {
            SCOPED_TRACE(c.handler + " in state " + std::to_string(state));
            fake.calls.clear();
            table->SetGameState(state);
            if (c.inOptions)
                tapOption(c.handler);
            else
                tapMain(c.handler);
            frames(1);
            // An action can put up a loading layer, as changing table does; it is removed so that
            // it does not lie over the menus in the next round.
            table->removeLoading();
            if (state != 2) {
                EXPECT_EQ(fake.calls, std::vector<std::string>{c.atOnce});
                EXPECT_EQ(count(104), 0);
                continue;
            }
            EXPECT_TRUE(fake.calls.empty());
            // With tag 104 counted as one, the checks below look at the dialog of this round and
            // not at a leftover.
            ASSERT_EQ(count(104), 1);
            AlertDialogLayer* d = table->getDialog();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->getZOrder(), c.z);
            EXPECT_EQ(d->getMessageLabel()->getString(), g_pLangUtil->getStr(c.key));
            // OK runs the action; the one-button stand-up only explains.
            ASSERT_TRUE(et::tapNode(shownItem(d, "onOKClick")));
            frames(1);
            table->removeLoading();
            EXPECT_EQ(count(104), 0);
            // The table has to forget the dialog as well as remove it, or the next menu would work
            // with a closed one.
            EXPECT_EQ(table->getDialog(), nullptr);
            if (c.buttons == 0)
                EXPECT_EQ(fake.calls, std::vector<std::string>{c.atOnce});
            else
                EXPECT_TRUE(fake.calls.empty());
        }
    }
}

TEST_F(MenusTest, ConfirmedLeaveGoesBackWhenTheDepartureComes) {
    table->SetGameState(2);
    tapOption("gameBackClick");
    ASSERT_EQ(count(104), 1);
    // The dialog covers the panel: the second press comes by the handler.
    press("gameBackClick");
    EXPECT_EQ(count(104), 1) << "the second press replaces the first dialog";
    ASSERT_TRUE(et::tapNode(shownItem(table->getDialog(), "onOKClick")));
    // Two presses and one confirmation make a single leave.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"leave"});
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 100) << "the scene waits for the departure";
    departed();
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

TEST_F(MenusTest, ADialogThatClosedItselfIsNotRemovedAgain) {
    table->SetGameState(2);
    tapMain("onStandUpClick");
    AlertDialogLayer* first = table->getDialog();
    ASSERT_NE(first, nullptr);
    // Keeps the dialog alive after it closes, so its parent can still be read. It also keeps its
    // address taken, which makes the comparison with the second dialog at the end meaningful.
    eng::RefPtr<AlertDialogLayer> keep(first);
    et::TapResult r = et::tapNode(shownItem(first, "onOKClick"));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(first->getParent(), nullptr);
    // Someone else's child under the same tag stays.
    eng::Node* other = eng::Node::create();
    // Removing the old dialog by its tag would take this node away; the table has to go by the
    // dialog it remembers, which has no parent any more.
    table->addChild(other, 0, 104);
    tapMain("onChangeTableClick");
    EXPECT_EQ(other->getParent(), table);
    ASSERT_NE(table->getDialog(), nullptr);
    EXPECT_NE(table->getDialog(), first);
}

TEST_F(MenusTest, ChangingTableChecksTheScenesFloor) {
    // Exactly the floor: a change.
    setCoins(100);
    table->SetGameState(0);
    tapMain("onChangeTableClick");
    EXPECT_EQ(fake.calls, std::vector<std::string>{"change -1"});
    EXPECT_TRUE(loading());
    // A result arriving now belongs to the table being left, so it must not enter the queue.
    table->onReadySave(MoveAction{GameLayer::kMoveResult, "r"});
    EXPECT_EQ(table->pendingMoves(), 0u) << "results are dropped while changing";
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 100);

    // One fewer: leave, and the departure takes the scene back though
    // results are dropped.
    fake.calls.clear();
    // Clears the loading layer of the first change, so the menu can be tapped again.
    table->removeLoading();
    setCoins(99);
    table->SetGameState(5);
    tapMain("onChangeTableClick");
    EXPECT_EQ(fake.calls, std::vector<std::string>{"leave"});
    departed();
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

TEST_F(MenusTest, WithoutTheScenesRecordTheChangeGoesWithoutTheCoinCheck) {
    // No record has id 77. With 0 coins the floor of scene 11 would have turned this into a leave,
    // so the change shows that no floor was applied.
    fake.info.senceId = 77;
    setCoins(0);
    table->SetGameState(0);
    tapMain("onChangeTableClick");
    EXPECT_EQ(fake.calls, std::vector<std::string>{"change -1"});
}

// After the player is moved off the table, the offer looks for a table of the same play type that
// fits his coins. With 4000 coins both 12 (1000 to 5000) and 13 (3000 up) fit and 13 is taken;
// with 2000, 13 is out of reach; with 900000, 12 is too small.
TEST_F(MenusTest, HigherTableOffer) {
    struct Case {
        int senceId, coins;
        int wanted;  // 0: back to the hall
    };
    const std::vector<Case> cases = {
        {kScene, 4000, 13},   // 12 and 13 fit: the last one wins
        {kScene, 2000, 12},   // only 12
        {kScene, 900000, 13}, // goldup -1 fits any coins above the floor
        {kScene, 50, 0},      // nothing of play type 1 fits; 14 is of type 2
        {99, 4000, 0},        // no record of the entered scene
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.senceId) + " with " + std::to_string(c.coins));
        fake.calls.clear();
        fake.info.senceId = c.senceId;
        setCoins(c.coins);
        // Starts from a value that no case expects, so the check below proves that the chosen
        // scene was stored.
        GameInfoSave::instance()->setIntegerForKey("game_scene_id", 1);
        // The message has to be in place before the departure: it is what turns the return to the
        // hall into an offer.
        g_lobby.setKicked(KickedMsg{4, ""});
        departed();
        AlertDialogLayer* d = table->getDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTag(), 135);
        ASSERT_TRUE(et::tapNode(shownItem(d, "onOKClick")));
        frames();
        if (c.wanted) {
            EXPECT_EQ(fake.calls, std::vector<std::string>{"change " + std::to_string(c.wanted)});
            // The choice is also saved, not just sent to the game.
            EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("game_scene_id", 0), c.wanted);
            EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 100);
            Trandeck::Ans_OnEnterGame snapshot;  // the new table's snapshot
            table->getTableInfo(snapshot);
            table->removeLoading();
        } else {
            EXPECT_TRUE(fake.calls.empty());
            EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
            return;  // the scene is gone
        }
    }
}

TEST_F(MenusTest, HigherTableCancelGoesBackToTheHall) {
    g_lobby.setKicked(KickedMsg{4, ""});
    departed();
    ASSERT_NE(table->getDialog(), nullptr);
    ASSERT_TRUE(et::tapNode(shownItem(table->getDialog(), "onCancleClick")));
    frames();
    // Declining asks the game for nothing; it just returns to the hall.
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

TEST_F(MenusTest, OptionsAndBag) {
    plat->calls.clear();
    tapOption("onBagClick");
    ASSERT_FALSE(plat->calls.empty());
    // The bag opens no layer of its own: the platform is asked to show the "not open" text.
    EXPECT_EQ(plat->calls.back(), std::make_pair(4, g_pLangUtil->getStr("MODEL_NOTOPEN")));
    tapOption("voiceCtlClick");
    eng::Node* options = table->getChildByTag(102);
    ASSERT_NE(dynamic_cast<OptionLayer*>(options), nullptr);
    // Above the leave and change dialogs, which sit at 602 and 601.
    EXPECT_EQ(options->getZOrder(), 620);
}

TEST_F(MenusTest, BackKeyClosesTheTopmostThingFirst) {
    table->SetGameState(2);
    table->onKeyBack();  // nothing open: the leave dialog
    // Pressed through the handler, because the dialog from the line above covers the panel.
    press("voiceCtlClick");
    ASSERT_EQ(count(102), 1);
    ASSERT_EQ(count(104), 1);
    // The dialog goes first although the overlay was opened after it. One key press closes one
    // thing.
    table->onKeyBack();
    EXPECT_EQ(count(104), 0);
    EXPECT_EQ(table->getDialog(), nullptr);
    EXPECT_EQ(count(102), 1);
    table->onKeyBack();
    EXPECT_EQ(count(102), 0);
    // Nothing open during a hand: the leave dialog; between hands: leave.
    table->onKeyBack();
    EXPECT_EQ(count(104), 1);
    EXPECT_TRUE(fake.calls.empty());
    // This press closes the dialog just opened, so the last one meets an empty table in state 5
    // and leaves without asking.
    table->onKeyBack();
    table->SetGameState(5);
    table->onKeyBack();
    EXPECT_EQ(fake.calls, std::vector<std::string>{"leave"});
}

TEST_F(MenusTest, BackKeyOnTheHigherTableOfferGoesToTheHall) {
    g_lobby.setKicked(KickedMsg{4, ""});
    departed();
    ASSERT_EQ(count(135), 1);
    // The key counts as declining the offer: the scene does not stay behind on a table the player
    // has already left.
    table->onKeyBack();
    frames();
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
}

}  // namespace
