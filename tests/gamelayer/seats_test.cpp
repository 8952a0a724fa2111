// The table scene's people and the edges of a hand in the running shell:
// the real logic fed with table events, a recording table, a stepped clock.
// Seat heads, the sit request, the own and table labels, the snapshot, the
// own departure and the player detail popup.
#include <algorithm>
#include <cmath>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/CompairItemLayer.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/UserDetailLayer.h"
#include "Classes/GameLayer/UserHeadBase.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "engine/MenuItem.h"
#include "lobbylayer/common/LoadingLayer.h"
#include "tests/app/app_fixture.h"
#include "tests/gamelayer/shell_table_fixture.h"

namespace {

constexpr int kMe = TableSceneTest::kMe;
// Has to equal the scenetype written out in configure(), or the scene would find no record for its
// ticket, name and coin limit.
constexpr int kScene = 11;

float dist(const eng::Point& a, const eng::Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Head picture 7 differs from the 3 the own user logs in with, so a test can tell whether a head
// shows the record's picture or the saved one.
PlayerInfo player(int userId, int seat, const std::string& nick = "Robot", int coins = 5000) {
    PlayerInfo p;
    p.userId = userId;
    p.seatId = seat;
    p.nickName = nick;
    p.headUrl = "7";
    p.coin = coins;
    return p;
}

class SeatsTest : public TableSceneTest {
protected:
    void SetUp() override {
        // A fatal assert inside a called function leaves just that function. The wrapper makes
        // this SetUp stop as well, instead of going on with a half-built scene.
        ASSERT_NO_FATAL_FAILURE(TableSceneTest::SetUp());
        configure(true, true);
        login(3);
        setProfile(20000, 0);
        ASSERT_NO_FATAL_FAILURE(enterScene(kScene, true));
        ASSERT_NE(table->m_allPlayer.get(), nullptr);
        // Borrowed: the scene owns the heads, so this is good only as long as the scene is.
        heads = table->m_allPlayer;
    }
    // The downloaded configuration: the recommendation service, one game
    // server, the scene's record when asked.
    void configure(bool withScene, bool withActivity) {
        std::string doc = "<root><webs>" + silentRecommendation();
        // With the activity off the entry stays in the document but its address is empty. The own
        // VIP badge depends on that.
        doc += std::string("<web webkey=\"activityurl\" weburl=\"") + (withActivity ? "http://127.0.0.1:1/act" : "") +
               "\"/>";
        doc += "</webs><servers><server serverid=\"1\" servername=\"s\" serverip=\"127.0.0.1\" serverport=\"1\"/>"
               "</servers>";
        if (withScene)
            doc += "<scenes><table scenetype=\"11\" goldup=\"-1\" goldlower=\"100\" pointlower=\"1000\" ticket=\"5\" "
                   "desc=\"Classic novice\" skin=\"10\" goodid=\"2001\" goodcount=\"3\"/></scenes>";
        doc += "<goods channel=\"default\"><good goodid=\"2001\" goodname=\"coins\"/></goods>";
        doc += "</root>";
        ASSERT_TRUE(g_pGameConfig->parseGameConfig(doc.data(), doc.size()));
    }
    // The numbers arrive through the manager's callback for the user's game record, the way an
    // answer would, rather than being written into the scene.
    static void setProfile(int coins, int vip) {
        UserInfo info;
        info.gameInfo.coin = coins;
        info.gameInfo.vipLv = vip;
        mgr().onUserGameInfo(0, info);
    }
    UserHeadBase* head(int seat) { return heads->getUserHead(seat); }
    // The logic hears of the player first, and the frames then let the news reach the scene.
    // Without them a test would read heads that have not changed yet.
    void enter(const PlayerInfo& p) {
        logic()->onPlayerEnter(true, p);
        frames();
    }
    // Own sit-down through the logic, the heads' rotation run to its end.
    void sitMe(int seat) {
        // The turn of the heads is over within 1.1 s. The nickname is a dummy, and the coins match
        // the profile from SetUp so that sitting down does not change them.
        enter(player(kMe, seat, "ignored", 20000));
        run(1100000);
    }
    // Names the three looks of a head. A player on it comes first; without one, a visible seat
    // layer means the place can be taken ("free"), and a hidden one means a bare place ("empty").
    static std::string state(UserHeadBase* h) {
        if (!h->isEmpty()) return "seated";
        return h->m_pSeatLayer->isVisible() ? "free" : "empty";
    }
    // Looks among the scene's direct children and gives null when no detail is open, so the tests
    // use it to check opening and closing alike.
    UserDetailLayer* popup() {
        for (eng::Node* n : table->getChildren())
            if (auto* d = dynamic_cast<UserDetailLayer*>(n)) return d;
        return nullptr;
    }
    // The cache hands out one texture for a path, so comparing pointers is enough to tell whether
    // two sprites show the same picture.
    eng::Texture2D* picture(const std::string& path) { return eng::TextureCache::getInstance()->addImage(path); }

    UserInfoLayer* heads = nullptr;
};

// ---- heads ----

TEST_F(SeatsTest, BeforeTheOwnSitDownEverySeatIsAFreeSeatAtItsOwnViewSeat) {
    // While the user has no seat there is nothing to turn towards, so seat and view seat are the
    // same number.
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(state(head(seat)), "free");
        EXPECT_EQ(head(seat)->getViewSeat(), seat);
        EXPECT_EQ(head(seat)->getPosition(), heads->getHomes()[seat]);
        EXPECT_FALSE(head(seat)->m_pLabBobo->isVisible());
    }
}

TEST_F(SeatsTest, OwnSitDownTurnsTheHeadsAlongTheRim) {
    enter(player(900001, 0, "Ava"));
    enter(player(kMe, 2, "Srv", 20000));
    const std::vector<eng::Point>& home = heads->getHomes();
    // On the way each head passes the view seat between its old and new
    // place: along the rim, not across the table.
    const int via[] = {1, 2, 3, 0};
    // Starts far beyond any real distance, so the first step always replaces it. Each entry then
    // keeps the closest the head has come to its halfway place.
    float nearest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    // 110 steps of 10 ms cover the whole turn. The position is sampled at each step because a head
    // only passes its halfway place and does not stop there.
    for (int step = 0; step < 110; ++step) {
        run(10000);
        for (int seat = 0; seat < 4; ++seat)
            nearest[seat] = std::min(nearest[seat], dist(head(seat)->getPosition(), home[via[seat]]));
    }
    // A straight path across the table would miss the places in between by far more than 5 units.
    for (int seat = 0; seat < 4; ++seat) EXPECT_LT(nearest[seat], 5.f) << seat;
    // The own seat 2 moves to view seat 0 and the rest follow in order: (seat - 2 + 4) % 4, which
    // gives 2 for seat 0, 3 for seat 1 and 1 for seat 3.
    const int views[] = {2, 3, 0, 1};
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(head(seat)->getViewSeat(), views[seat]);
        EXPECT_EQ(head(seat)->getPosition(), home[views[seat]]);
    }
    // The own head: the saved head picture; the sit-down's record gives the
    // label its nickname, the scene's own label the saved one.
    EXPECT_EQ(state(head(2)), "seated");
    EXPECT_EQ(head(2)->m_pLabNickname->getString(), "Srv");
    // The record passed in names picture 7, but for the own head the saved picture 3 wins. Ava's
    // head does follow her record.
    EXPECT_EQ(head(2)->getHeadText(), picture(g_lobby.getHeadPath(3)));
    EXPECT_EQ(head(0)->getHeadText(), picture(g_lobby.getHeadPath(7)));
    // Seated: the other free seats become empty places.
    EXPECT_EQ(state(head(0)), "seated");
    EXPECT_EQ(state(head(1)), "empty");
    EXPECT_EQ(table->m_pPlayerNickNameLabel->getString(), "Tester");
    EXPECT_EQ(table->m_pPlayerCoins->getString(), "20000");
}

TEST_F(SeatsTest, SitDownAtSeatZeroMovesNothingAndAfterAnotherSeatGoesHome) {
    sitMe(0);
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(head(seat)->getPosition(), heads->getHomes()[seat]);
    EXPECT_EQ(head(0)->getNumberOfRunningActions(), 0u);

    sitMe(3);
    EXPECT_EQ(head(3)->getPosition(), heads->getHomes()[0]);
    // Calls enter() and not sitMe(), which would run the turn to its end before the running action
    // could be counted.
    enter(player(kMe, 0, "ignored", 20000));
    EXPECT_EQ(head(1)->getNumberOfRunningActions(), 1u);
    run(1100000);
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(head(seat)->getViewSeat(), seat);
        // From seat 3 the heads must turn back until seat and view seat agree again, so the second
        // sit-down has to start from the turned places and not from the home ones.
        EXPECT_NEAR(head(seat)->getPositionX(), heads->getHomes()[seat].x, 0.01);
        EXPECT_NEAR(head(seat)->getPositionY(), heads->getHomes()[seat].y, 0.01);
    }
}

TEST_F(SeatsTest, ALeaverLeavesAFreeSeatWhileWatchingAndAnEmptyPlaceWhileSeated) {
    // Watching: the own seat is outside the table.
    enter(player(900001, 1, "Ava"));
    EXPECT_TRUE(heads->meIsLooker());
    // What a leaver leaves behind depends on the watcher. A user without a seat may take the
    // place, so it is offered as free; for a seated one it is just empty.
    logic()->onPlayerLeave(900001);
    frames();
    EXPECT_EQ(state(head(1)), "free");

    sitMe(0);
    enter(player(900002, 2, "Bruno"));
    EXPECT_EQ(state(head(2)), "seated");
    logic()->onPlayerStandUp(900002);
    frames();
    EXPECT_EQ(state(head(2)), "empty");
    // The head must forget its user as well as its look, or a later lookup by id would still find
    // someone who has stood up.
    EXPECT_EQ(heads->getHeadByUserid(900002), nullptr);
    // Another sits on it: the head fills again.
    enter(player(900003, 2, "Chen"));
    EXPECT_EQ(head(2)->m_pLabNickname->getString(), "Chen");
}

TEST_F(SeatsTest, OwnStandUpFreesTheOwnSeatAndEveryEmptyPlace) {
    enter(player(900001, 1, "Ava"));
    sitMe(2);
    logic()->onPlayerStandUp(kMe);
    frames();
    // Seat 0 was an empty place while the user sat, and it turns free along with his own seat.
    // Ava's head is not touched.
    EXPECT_EQ(table->getGameState(), 5);
    EXPECT_EQ(state(head(2)), "free");
    EXPECT_EQ(state(head(0)), "free");
    EXPECT_EQ(state(head(1)), "seated");
    // Standing up does not turn the table back: seat 2 stays at view seat 0 although nobody of
    // ours sits there.
    EXPECT_EQ(head(2)->getViewSeat(), 0) << "the heads keep their places";
}

TEST_F(SeatsTest, HidingAHeadEmptiesItAndLongNicknamesAreCut) {
    enter(player(900001, 1, "Abcdefgh"));
    // Eight letters are one too many here: seven are kept and two dots follow.
    EXPECT_EQ(head(1)->m_pLabNickname->getString(), "Abcdefg..");
    // Hiding a head also drops its player. Showing it again therefore brings back a bare place and
    // not Ava, so hiding must not be used to cover a head for a moment.
    head(1)->setVisible(false);
    EXPECT_TRUE(head(1)->isEmpty());
    EXPECT_EQ(head(1)->getInfo().userId, -1);
    head(1)->setVisible(true);
    EXPECT_EQ(state(head(1)), "empty");
    // A seat outside the table changes no head.
    enter(player(900002, 4, "Nobody"));
    EXPECT_EQ(heads->getHeadByUserid(900002), nullptr);
}

TEST_F(SeatsTest, HeadVipBadge) {
    PlayerInfo p = player(900001, 1, "Ava");
    p.vipLv = 12;
    enter(p);
    EXPECT_TRUE(head(1)->m_pSpriteVIP->isVisible());
    // Level 12 gets the picture for level 9, the highest badge these tests meet, so a level above
    // it does not ask for a picture of its own.
    EXPECT_EQ(head(1)->m_pSpriteVIP->getTexture(), picture("Hall/common/VIP9.png"));
    enter(player(900002, 3, "Bruno"));
    EXPECT_FALSE(head(3)->m_pSpriteVIP->isVisible());
}

// ---- the scene's seat handling ----

TEST_F(SeatsTest, EmptySeatedListChangesNothingAndViewSeatZeroSetsTheOwnSeat) {
    // The heads are hidden first so that their visibility tells whether the call did anything: an
    // empty seated list leaves them hidden even when the second list has someone, while one seated
    // player shows them.
    heads->setVisible(false);
    table->setUserInfo({}, {player(5, -1)});
    EXPECT_FALSE(heads->isVisible());
    table->setUserInfo({player(900001, 1, "Ava")}, {});
    EXPECT_TRUE(heads->isVisible());
    EXPECT_EQ(state(head(1)), "seated");

    PlayerInfo other = player(900002, 3, "Bruno", 777);
    // The two arguments govern different things. View seat 0 sets the own seat number whoever the
    // record belongs to, while the coin label follows the user id, so the stranger's 777 is not
    // shown.
    table->SetPlayerInfo(0, other);
    EXPECT_EQ(table->getMySeatId(), 3) << "even for another user";
    EXPECT_NE(table->m_pPlayerCoins->getString(), "777");
    PlayerInfo me = player(kMe, 2, "x", 4321);
    // The reverse case: the record is the own one but the view seat is 1. The coins change to
    // 4321, and the seat number stays 3 instead of becoming 2.
    table->SetPlayerInfo(1, me);
    EXPECT_EQ(table->m_pPlayerCoins->getString(), "4321");
    EXPECT_EQ(table->getMySeatId(), 3);
}

TEST_F(SeatsTest, TappingAFreeSeat) {
    // Standing: the own player may sit.
    logic()->onPlayerStandUp(kMe);
    frames();
    // The coin check comes out between the first two rows: 1000 coins are not enough and lead to
    // the purchase offer, 1001 are enough and send the sit request. In the last two rows the coins
    // suffice, but 4 and -1 are no seats, so neither an offer nor a request goes out.
    struct Case {
        int coins;
        int seat;  // the seat the tapped head reports
        bool payOffer;
        bool sits;
    } cases[] = {{1000, 1, true, false}, {1001, 1, false, true}, {5000, 4, false, false}, {5000, -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, seat " + std::to_string(c.seat));
        setProfile(c.coins, 0);
        fake.sits.clear();
        // A row that sends a request puts up the loading overlay. It has to go before the next
        // row, which checks for the overlay itself and needs its tap to get through.
        table->removeLoading();
        // Changes the number the head reports but not which head is tapped, so a seat outside the
        // table can be tried with a real tap.
        head(1)->setSeatId(c.seat);
        plat->buys.clear();
        ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(head(1), "onSeatClick")));
        // The offer takes its count of 3 and its goods id 2001 from the scene's record.
        EXPECT_EQ(plat->buys, c.payOffer ? std::vector<std::string>{"3 x 2001 for 10001 ()"} : std::vector<std::string>{});
        EXPECT_EQ(fake.sits, c.sits ? std::vector<int>{c.seat} : std::vector<int>{});
        EXPECT_EQ(table->getLoading() != nullptr, c.sits);
    }
    // The last row left the head reporting -1; it needs its real number back before the sit-down
    // below.
    head(1)->setSeatId(1);
    // The granted sit-down takes the overlay away.
    enter(player(kMe, 1, "x", 1001));
    EXPECT_EQ(table->getLoading(), nullptr);
    // Seated: a tap does nothing.
    fake.sits.clear();
    EXPECT_FALSE(et::tapNode(et::findMenuItemByHandler(head(2), "onSeatClick"))) << "an empty place";
    // The tap on the empty place does not get through, so the handler is called directly: it has
    // to refuse a seated user by itself, not just rely on the button.
    table->onUserSitCallBack(heads);
    EXPECT_TRUE(fake.sits.empty());
}

TEST_F(SeatsTest, WithoutTheScenesRecordTheSitGoesWithoutTheCoinCheckAndNoLabels) {
    // Parsing the document again without the scene's record takes away what the scene needs for
    // its coin limit and labels.
    configure(false, true);
    logic()->onPlayerStandUp(kMe);
    frames();
    // With the record in place even 1000 coins are refused, so a request sent with none shows that
    // the check was skipped.
    setProfile(0, 0);
    // A marker text: if it is still there after the snapshot, the label was left alone and not
    // merely filled with something empty.
    table->m_fate->setString("before");
    Trandeck::Ans_OnEnterGame snapshot;
    table->getTableInfo(snapshot);
    EXPECT_EQ(table->m_fate->getString(), "before");
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(head(2), "onSeatClick")));
    EXPECT_EQ(fake.sits, std::vector<int>{2});
}

TEST_F(SeatsTest, OwnVipBadge) {
    struct Case {
        int vip;
        bool activity;
        const char* picture;  // null: unchanged
    } cases[] = {{12, true, "Hall/common/VIP9.png"}, {3, true, "Hall/common/VIP3.png"}, {0, true, nullptr},
                 {5, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vip);
        // The activity address differs between the rows, so the configuration is loaded anew for
        // each of them.
        configure(true, c.activity);
        setProfile(100, c.vip);
        // The badge starts hidden, so a visible one is the work of the call below. The texture is
        // noted for the rows that must not change it: level 0, and level 5 without the activity
        // address.
        table->m_pSpriteVIP->setVisible(false);
        eng::Texture2D* before = table->m_pSpriteVIP->getTexture();
        table->showVipLevel();
        EXPECT_EQ(table->m_pSpriteVIP->isVisible(), c.picture != nullptr);
        EXPECT_EQ(table->m_pSpriteVIP->getTexture(), c.picture ? picture(c.picture) : before);
    }
}

TEST_F(SeatsTest, CoinTimerShowsTheCountOfItsOwnEvent) {
    UserInfo info;
    info.gameInfo.coin = 250;
    table->onGameEvent(0, 103, &info);
    // The event's count is still waiting for its timer when the hand starts. The timer must show
    // the 250 it was given; reading the latest count at that moment would print 0.
    table->onGameStart();  // a hand start zeroes the latest count
    EXPECT_EQ(table->getLatestCoin(), 0);
    run(1000000);
    EXPECT_EQ(table->m_pPlayerCoins->getString(), "250");
}

// ---- the snapshot and the own departure ----

TEST_F(SeatsTest, SnapshotOfAWaitingTableFillsTheLabelsAndFadesTheNotice) {
    // Set beforehand to show that the snapshot clears it. Left on, the flag would keep holding
    // back the moves that arrive later.
    table->setShowingResult(true);
    Trandeck::Ans_OnEnterGame snapshot;
    snapshot.set_tablestatus(0);
    table->getTableInfo(snapshot);
    EXPECT_FALSE(table->isShowingResult());
    EXPECT_EQ(table->m_fate->getString(), "Stake 10/row");
    EXPECT_EQ(table->m_fate1->getString(), "Ticket 5");
    EXPECT_EQ(table->m_LabelSceneName->getString(), "Classic novice");
    eng::Node* wait = table->m_pNextTurnLayer;
    EXPECT_TRUE(wait->isVisible());
    // The fade is under way after 0.3 s and finished by 0.6 s. The layer is faded out by its
    // opacity, so the opacity is what the test reads.
    run(300000);
    EXPECT_GT(wait->getOpacity(), 0);
    EXPECT_LT(wait->getOpacity(), 255);
    run(300000);
    EXPECT_EQ(wait->getOpacity(), 0);
}

TEST_F(SeatsTest, SnapshotDuringAHandDrawsBacksForTheOtherArrangingSeatsOnly) {
    sitMe(1);
    Trandeck::Ans_OnEnterGame snapshot;
    snapshot.set_tablestatus(4);
    // The index is the seat: 4 marks a seat still arranging, 5 one that has finished. The own seat
    // has 4 too, so its missing backs come from being the own seat and not from its status.
    const int status[] = {4, 4, 5, 4};  // seat 1 is the own seat
    for (int seat = 0; seat < 4; ++seat) {
        Trandeck::Ans_SeatInfo* s = snapshot.add_infolist();
        s->set_seatid(seat);
        s->set_status(status[seat]);
    }
    table->getTableInfo(snapshot);
    // Layers are kept by view seat, so the seat is converted first. Zero stands both for a seat
    // without a layer and for a layer without cards.
    auto backs = [&](int seat) {
        QLOtherHoldPokerLayer* l = table->getOtherHoldPoker()->GetOtherHoldPokerLayer(logic()->SwitchViewSeatId(seat));
        return l ? l->backs().size() : 0u;
    };
    EXPECT_EQ(backs(0), 8u);
    EXPECT_EQ(backs(3), 8u);
    EXPECT_EQ(backs(2), 0u) << "finished";
    // A finished seat is marked on the comparison layer: its eight backs.
    CompairLayer* compair = table->m_pPockerLayer;
    ASSERT_NE(compair, nullptr);
    EXPECT_TRUE(compair->getItem(logic()->SwitchViewSeatId(2))->m_pocker[0]->isVisible());
    EXPECT_FALSE(compair->getItem(logic()->SwitchViewSeatId(3))->m_pocker[0]->isVisible());
    // Here the 0 is a view seat, the own place at the bottom of the conversion, and not table seat
    // 0, whose eight backs were counted above.
    EXPECT_EQ(table->getOtherHoldPoker()->GetOtherHoldPokerLayer(0), nullptr) << "the own seat";
    EXPECT_TRUE(table->m_pNextTurnLayer->isVisible());
}

TEST_F(SeatsTest, KickNoticeFourOffersTheHigherTableOnceOtherReasonsGoToTheHall) {
    g_lobby.setKicked(KickedMsg{4, "higher"});
    table->onReadySave(MoveAction{GameLayer::kMoveBackToHall, ""});
    frames(1);
    // The notice is used up when the move is handled. If it stayed, the next return to the hall
    // would meet the old reason again.
    EXPECT_EQ(g_lobby.getKicked().reason, 0);
    EXPECT_EQ(g_lobby.getKicked().text, "");
    AlertDialogLayer* first = table->getDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), 100);
    EXPECT_EQ(first->getMessageLabel()->getString(), g_pLangUtil->getStr("STR_CHANGE_HIGHTABLE"));
    // Again: the first goes, one stays.
    g_lobby.setKicked(KickedMsg{4, ""});
    table->onReadySave(MoveAction{GameLayer::kMoveBackToHall, ""});
    frames(1);
    int dialogs = 0;
    // Counts the dialogs by their tag. The second notice has to replace the first dialog, since
    // two stacked ones would leave the lower behind after the upper is answered.
    for (eng::Node* n : table->getChildren()) dialogs += n->getTag() == 135;
    EXPECT_EQ(dialogs, 1);
    // OK without the scene's play type finds no scene: back to the hall.
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(table->getDialog(), "onOKClick")));
    frames(4);
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
}

TEST_F(SeatsTest, KickNoticeOfAnotherReasonGoesToTheHall) {
    enter(player(900001, 1, "Ava"));
    g_lobby.setKicked(KickedMsg{1, "poor"});
    table->onReadySave(MoveAction{GameLayer::kMoveBackToHall, ""});
    frames(1);
    // Ava is gone from the logic as well as from the screen, so the next table does not start with
    // the players of this one.
    EXPECT_EQ(logic()->getSeatIDByUserID(900001), -1) << "the logic is cleared";
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

TEST_F(SeatsTest, DroppingEndsWithTheSnapshotOrTheOwnSitDown) {
    table->CleanAllInfo();  // a table change under way
    // From CleanAllInfo on, moves belong to the table being left, so this one is thrown away and
    // not queued.
    table->onReadySave(MoveAction{GameLayer::kMoveResult, "r"});
    EXPECT_EQ(table->pendingMoves(), 0u);
    Trandeck::Ans_OnEnterGame snapshot;
    table->getTableInfo(snapshot);
    // Set after the snapshot, because the snapshot clears it. The flag makes an accepted move wait
    // in the queue, where it can be counted; otherwise it could be carried out at once and look
    // the same as a dropped one.
    table->setShowingResult(true);
    table->onReadySave(MoveAction{GameLayer::kMoveResult, "r"});
    EXPECT_EQ(table->pendingMoves(), 1u);

    table->CleanAllInfo();
    // The second way out of dropping: no snapshot this time, the own sit-down alone lets moves in
    // again.
    sitMe(2);
    table->setShowingResult(true);
    table->onReadySave(MoveAction{GameLayer::kMoveResult, "r"});
    EXPECT_EQ(table->pendingMoves(), 1u);
}

TEST_F(SeatsTest, HeldResultWaitsForAHandStartOrASnapshotAConfirmedLeaveDoesNot) {
    // Watching: the comparison ended without a panel, the flag stays set.
    table->setShowingResult(true);
    table->onReadySave(MoveAction{GameLayer::kMoveResult, "r"});
    frames();
    EXPECT_EQ(table->pendingMoves(), 1u);
    // A new hand means the result is no longer being looked at, so the held move is released and
    // the queue runs empty.
    table->onGameStart();
    frames();
    EXPECT_EQ(table->pendingMoves(), 0u);

    table->setShowingResult(true);
    table->onReadySave(MoveAction{GameLayer::kMoveResult, "r"});
    frames();
    Trandeck::Ans_OnEnterGame snapshot;
    table->getTableInfo(snapshot);
    frames();
    EXPECT_EQ(table->pendingMoves(), 0u);

    table->setShowingResult(true);
    // A leave the user has confirmed overrides the hold: although the result flag is set, the move
    // is carried out inside the call, without waiting for a frame.
    table->setExitRequested(true);
    table->onReadySave(MoveAction{GameLayer::kMoveResult, "r"});
    EXPECT_EQ(table->pendingMoves(), 0u);
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2) << "back to the scene before the table";
}

// The edges of a hand as the logic delivers them: snapshot, own sit-down,
// hand start, a robot replaced, the own departure.
TEST_F(SeatsTest, AHandsEdgesThroughTheLogic) {
    // Both players go into the logic's list without an enter event, so their heads are filled by
    // the snapshot that follows.
    logic()->addPlayer(player(900001, 1, "Ava"));
    logic()->addPlayer(player(900002, 2, "Bruno"));
    Trandeck::Ans_OnEnterGame snapshot;
    snapshot.set_tablestatus(0);
    for (int seat : {1, 2}) {
        Trandeck::Ans_SeatInfo* s = snapshot.add_infolist();
        s->set_userid(900000 + seat);
        s->set_seatid(seat);
        s->set_status(0);
    }
    // The snapshot goes in as serialized bytes, so the logic's own parsing and its passing on to
    // the scene are part of what is tested.
    logic()->onGameMessage(0, 1200, snapshot.SerializeAsString());
    frames();
    EXPECT_EQ(state(head(0)), "free");
    EXPECT_EQ(head(1)->m_pLabNickname->getString(), "Ava");
    EXPECT_EQ(head(2)->m_pLabNickname->getString(), "Bruno");
    EXPECT_EQ(table->m_fate1->getString(), "Ticket 5");

    sitMe(3);
    EXPECT_EQ(head(3)->getViewSeat(), 0);
    EXPECT_EQ(state(head(0)), "empty");
    logic()->onGameStart();
    frames();
    EXPECT_EQ(table->getGameState(), 2);
    // The ticket of 5 is taken once, at the start of the hand.
    EXPECT_EQ(logic()->getMePlayerInfo().coin, 20000 - 5);

    logic()->onPlayerLeave(900002);
    frames();
    EXPECT_EQ(state(head(2)), "empty");
    // The replacement takes seat 2 while the hand is running, and the head must fill without
    // waiting for the next one.
    logic()->onPlayerEnter(true, player(900009, 2, "Quinn"));
    frames();
    EXPECT_EQ(head(2)->m_pLabNickname->getString(), "Quinn");

    // The own leave ends the scene itself, where another player's leave just empties a head.
    logic()->onPlayerLeave(kMe);
    frames();
    EXPECT_EQ(SceneControl::instance()->getCurrentLayer(), 2);
    EXPECT_TRUE(showsScreen("TableLayer"));
}

// ---- the player detail ----

TEST_F(SeatsTest, TapOnASeatedHeadOpensTheDetailAndATapOutsideClosesIt) {
    PlayerInfo p = player(900001, 1, "Abcdefghijklmnop", 123456789);
    p.win = 3;
    p.loss = 1;
    p.equal = 2;
    p.vipLv = 15;
    p.sex = 0;
    p.points = 500;
    enter(p);
    ASSERT_TRUE(et::tapNodeHandledBy(head(1)->m_pSpHeadIcon, head(1)));
    UserDetailLayer* d = popup();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getZOrder(), 100);
    // The detail has more room than the head: of sixteen letters fifteen stay, against seven
    // there.
    EXPECT_EQ(d->m_pLabNickname->getString(), "Abcdefghijklmno..");
    EXPECT_EQ(d->m_pCoin->getString(), "123456789");
    // 3 wins in 3 + 1 + 2 = 6 games. Draws count as games played; without them the rate would be
    // 75.
    EXPECT_EQ(d->m_pLabWinRate->getString(), "50%");
    // The expected text is built from the configuration's level for 500 points, so the test does
    // not depend on the level table's wording.
    LevelInfo level = g_pGameConfig->getLevel(500);
    EXPECT_EQ(d->m_pLabLevel->getString(), level.level + level.levelname);
    EXPECT_FALSE(d->m_pLabID->isVisible());
    EXPECT_EQ(d->m_pSpriteVIP->getTexture(), picture("Hall/common/VIP9.png"));
    EXPECT_EQ(d->m_pSpSex->getTexture(), picture("Hall/common/user_detail_lady.png"));
    EXPECT_EQ(d->m_pSpHead->getTexture(), head(1)->getHeadText());
    // Inside the background: nothing; nothing below gets it either.
    et::tap(et::centreOf(d->m_pSpBG));
    EXPECT_EQ(popup(), d);
    et::tap(eng::Point(20, 20));
    EXPECT_EQ(popup(), nullptr);

    // With the ids shown, the id is there; the back key closes it.
    heads->setSeeID();
    ASSERT_TRUE(et::tapNodeHandledBy(head(1)->m_pSpHeadIcon, head(1)));
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->m_pLabID->isVisible());
    EXPECT_EQ(popup()->m_pLabID->getString(), "900001");
    // True means the key was taken by the popup and the scene did not get to treat it as a wish to
    // leave.
    EXPECT_TRUE(et::pressBack());
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(SeatsTest, NoDetailWhileTheRowsAreArrangedOrForAFreeSeat) {
    enter(player(900001, 1, "Ava"));
    Trandeck::Ans_SeatCutPoker patterns;
    Trandeck::SeatPokerPattern* pattern = patterns.add_pattren();
    pattern->set_seatid(1);
    pattern->set_type(0);
    // The pattern message moves the logic to state 4, in which rows are arranged. The state is
    // asserted before the tap, since in another state the seated head would open its detail.
    logic()->onGameMessage(0, 1203, patterns.SerializeAsString());
    frames();
    ASSERT_EQ(logic()->getGameState(), 4);
    et::tap(et::centreOf(head(1)->m_pSpHeadIcon));
    EXPECT_EQ(popup(), nullptr);
    // A free seat's picture area is not a player.
    et::tap(et::centreOf(head(3)->m_pSpHeadIcon));
    EXPECT_EQ(popup(), nullptr);
}

// The rate is the wins' share of all games in percent without a fraction: 1 of 3 gives 33. With no
// games at all the answer is 0, so the division by the sum must not be reached.
TEST(UserDetail, WinRate) {
    struct Case {
        int w, l, d, rate;
    } cases[] = {{3, 1, 2, 50}, {1, 2, 0, 33}, {0, 0, 0, 0}, {2, 0, 0, 100}, {0, 5, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(UserDetailLayer::winRate(c.w, c.l, c.d), c.rate) << c.w << c.l << c.d;
}

}  // namespace
