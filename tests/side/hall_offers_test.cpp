// The hall's offers and gifts, logged in at a game-server peer: protection
// with the first purchase, secret shop or coin shortage behind it, the VIP
// reminder, the kick notices, the quit offer, activities and the seven-day
// gift's road from the query to its claim, and the login-reward panels of
// both hall variants.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "First7DayGiving.pb.h"
#include "SideFixture.h"
#include "core/app/Lobby.h"
#include "engine/MenuItem.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/AlertFirstPayLayer.h"
#include "lobbylayer/common/AlertQuitLayer.h"
#include "lobbylayer/common/ContinueLoginLayer.h"
#include "lobbylayer/region/TableLayer.h"
#include "lobbylayer/common/KeepLoginLayer.h"
#include "lobbylayer/common/NewSevenDaysLayer.h"

namespace {

// The goods differ so that a recorded purchase shows which rule chose it. The scene names good 5
// once ("buy 1 5"), pay scene 3 names it twice ("buy 2 5"), pay scene 1 leads to good 9 and the
// VIP entry to good 8. Protection applies below 1000 coins.
const char* const kOffers =
    "<webs><web webkey=\"activityurl\" weburl=\"http://act.example/\"/></webs>"
    "<givecoins><protect lowcoin=\"1000\" givecoin=\"500\" count=\"3\"/></givecoins>"
    "<scenes><table scenetype=\"1\" goldlower=\"100\" goldup=\"-1\" desc=\"S1\" goodid=\"5\" goodcount=\"1\"/></scenes>"
    "<goods channel=\"default\"><good goodid=\"5\" goodmoney=\"6\" coin=\"60000\"/>"
    "<good goodid=\"9\" goodmoney=\"30\" coin=\"300000\"/></goods>"
    "<vips><vip level=\"0\" goodid=\"8\"/></vips>"
    "<mysshop channel=\"default\"><good goodid=\"8\" goodname=\"Bag\" preprice=\"10\" price=\"5\"/></mysshop>"
    "<paysences><paysence payid=\"1\" goodid=\"9\" goodcount=\"1\"/><paysence payid=\"3\" goodid=\"5\" goodcount=\"2\"/>"
    "</paysences>"
    "<secretshops><secretshop isvip=\"0\" type=\"0\" condition=\"1\" rand=\"100\"/></secretshops>";

// The hall decides on its offers as it opens, so these tests set the user's state first, enter
// through enterHall() and then look for a dialog under its tag or a call recorded by the platform.
class HallOfferTest : public SideTest {
protected:
    // Enters the hall afresh with that many coins, payments and protections left.
    TableLayer* enterHall(int coins, int remain, int pay = 0) {
        UserInfo info;
        info.gameInfo.coin = coins;
        info.gameInfo.pay = pay;
        // Coins and the protections left are delivered before the hall is entered, because it
        // judges them while opening.
        mgr().onUserGameInfo(0, info);
        mgr().onBankruptcyProtect(7, remain);
        // A hall already on screen is left through the login first, so that the next one is built
        // anew and runs its opening checks again.
        if (shown() == "TableLayer" && !go(1, "LoginLayer")) return nullptr;
        // Cleared after leaving the old screen and before entering, so the log also keeps a
        // purchase the new hall starts while it opens.
        plat->log.clear();
        if (!go(2, "TableLayer")) return nullptr;
        return et::shownScreenAs<TableLayer>();
    }
    // Gives null both when nothing has the tag and when the child there is of another type.
    static AlertDialogLayer* dialog(TableLayer* h, int tag = TableLayer::kDialogTag) {
        return dynamic_cast<AlertDialogLayer*>(h->getChildByTag(tag));
    }
    static std::string message(AlertDialogLayer* d) {
        return d && d->getMessageLabel() ? d->getMessageLabel()->getString() : "<none>";
    }
    // The dialog's visible OK (or single) button.
    static bool tapOk(AlertDialogLayer* d) {
        auto* one = member<eng::MenuItem>(d, "m_btn3ok");
        return static_cast<bool>(et::tapNode(one && one->isVisible() ? one : member<eng::MenuItem>(d, "m_btnok")));
    }
    // Drains the packets of other commands too, so two commands sent in the same span can't be
    // counted by two calls.
    int count(int cmd, int ms = 300) {
        int n = 0;
        for (const auto& p : packetsFor(ms)) n += p.cmdId == cmd;
        return n;
    }
};

TEST_F(HallOfferTest, ProtectionLeadsToTheRightOfferByWhatIsLeftToday) {
    loggedIn(kOffers);
    // Three left, none used, no payments: the first purchase.
    TableLayer* h = enterHall(500, 3);
    ASSERT_NE(h, nullptr);
    AlertDialogLayer* d = dialog(h);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getType(), 1);
    EXPECT_EQ(message(d), g_pLangUtil->getStr("KICKED_REASON_0"));
    EXPECT_EQ(d->getZOrder(), 98);
    ASSERT_TRUE(tapOk(d));
    et::frame();
    AlertFirstPayLayer* first = h->getFirstPay();
    ASSERT_NE(first, nullptr);
    // The first-purchase layer takes over the tag of the dialog that led to it.
    EXPECT_EQ(h->getChildByTag(TableLayer::kDialogTag), first);
    // Empties the queue, so the single 119 counted below belongs to the closing.
    packetsFor(100);

    // Closed unbought: it shrinks away; touches and the back key meanwhile
    // change nothing; one protection request.
    et::tap(eng::Point(5, 5));
    et::advance(0.1f);
    et::tap(eng::Point(5, 5));
    BaseLayer::resetBackKeyTime();
    et::pressBack();
    et::advance(0.1f);
    EXPECT_EQ(h->getChildByTag(TableLayer::kDialogTag), first) << "still shrinking";
    EXPECT_LT(first->getScale(), 1.f);
    // 0.2 s have passed so far with the layer still there; after 0.6 s in all it is gone.
    et::advance(0.4f);
    EXPECT_EQ(h->getChildByTag(TableLayer::kDialogTag), nullptr);
    EXPECT_EQ(h->getFirstPay(), nullptr);
    EXPECT_EQ(count(119), 1);

    // Two left, the secret shop rolled today: the coin shortage.
    GameInfoSave::instance()->setIntegerForKey("secretshop", static_cast<int>(TableLayer::serverDayNow()));
    h = enterHall(500, 2);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(tapOk(dialog(h)));
    EXPECT_EQ(plat->with("buy "), std::vector<std::string>({"buy 1 5 42"}));
    EXPECT_EQ(h->getChildByTag(TableLayer::kSecretShopTag), nullptr);

    // Two left and not yet rolled today: the secret shop, once a day.
    GameInfoSave::instance()->setIntegerForKey("secretshop", 0);
    h = enterHall(500, 2);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(tapOk(dialog(h)));
    et::frame();
    AlertDialogLayer* shop = dialog(h, TableLayer::kSecretShopTag);
    ASSERT_NE(shop, nullptr);
    // Good 8 is the one given for VIP level 0, and its details come from the secret shop's own
    // goods list.
    EXPECT_EQ(shop->getGoodInfo().goodid, 8);
    EXPECT_EQ(plat->with("action 23 "), std::vector<std::string>({"action 23 secretShop"}));
    ASSERT_TRUE(tapOk(shop));
    EXPECT_EQ(plat->with("buyItem "), std::vector<std::string>({"buyItem 8 1 42"}));
    // The day is stored once the shop has been shown, which is what holds it back until the next
    // server day.
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("secretshop", 0), TableLayer::serverDayNow());

    // None left: the pay-scene-3 purchase at once, no hall dialog.
    h = enterHall(500, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(dialog(h), nullptr);
    EXPECT_EQ(plat->with("buy "), std::vector<std::string>({"buy 2 5 42"}));

    // Coins at the minimum: nothing.
    h = enterHall(1000, 3);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(dialog(h), nullptr);
    EXPECT_TRUE(plat->with("buy").empty());
}

TEST_F(HallOfferTest, VipReminderShowsOnceAServerDayAtTheSecondLogin) {
    loggedIn(kOffers);
    GameInfoSave* save = GameInfoSave::instance();
    save->setIntegerForKey("logintimes", 2);
    // 5000 coins keep the protection dialog away, which would otherwise take the same tag.
    TableLayer* h = enterHall(5000, 3);
    ASSERT_NE(h, nullptr);
    AlertDialogLayer* d = dialog(h);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(message(d), g_pLangUtil->getStr("STR_VIP_TIPS"));
    EXPECT_EQ(d->getZOrder(), 60);
    EXPECT_EQ(text(d, "m_btn1text"), g_pLangUtil->getStr("STR_VIP_BTN"));
    ASSERT_TRUE(tapOk(d));
    EXPECT_EQ(plat->with("activity "), std::vector<std::string>({"activity http://act.example/ 2"}));

    // The stored day is still today, so the reminder stays away and the count stays at 2.
    h = enterHall(5000, 3);
    EXPECT_EQ(dialog(h), nullptr) << "the same server day";
    EXPECT_EQ(save->getIntegerForKey("showlogintimes", 0), 2);

    // Moving the stored day back by one stands for a new day: the reminder shows again and the
    // count starts over at 1.
    save->setIntegerForKey("showlastlogintime", static_cast<int>(TableLayer::serverDayNow()) - 1);
    h = enterHall(5000, 3);
    EXPECT_NE(dialog(h), nullptr) << "the next day";
    EXPECT_EQ(save->getIntegerForKey("showlogintimes", 0), 1);
}

TEST_F(HallOfferTest, KickNoticesByReasonThenTheNoticeIsReset) {
    // No pay scene 3: the protection step shows nothing here.
    loggedIn("<givecoins><protect lowcoin=\"1000\" givecoin=\"500\" count=\"3\"/></givecoins>"
             "<scenes><table scenetype=\"1\" goldlower=\"100\" goldup=\"-1\" desc=\"S1\"/></scenes>");
    // Reason 1 gives no notice at 500 coins, below the protection minimum, but does at exactly
    // 1000. Reason 4 names scene S1, which starts at 100 coins; with 50 the dialog still opens,
    // but its text is empty. Reason 7 has no notice at all. Type 0 is the two-button form whose OK
    // leads on to a game.
    struct Case {
        int reason;
        int coins;
        int type;  // -1: no dialog
        std::string text;
    } cases[] = {
        {1, 500, -1, ""},
        {1, 1000, 0, g_pLangUtil->getStr("KICKED_REASON")},
        {3, 5000, 1, g_pLangUtil->getStr("KICKED_REASON_3")},
        {4, 50, 0, ""},
        {4, 1000, 0, g_pLangUtil->getStr("KICKED_REASON_4", "%d%s", 1000, "S1")},
        {-103015, 5000, 1, g_pLangUtil->getStr("KICKED_REASON_2")},
        {7, 5000, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reason) + " with " + std::to_string(c.coins));
        KickedMsg k;
        k.reason = c.reason;
        k.text = "x";
        // Set before entering, since the hall picks up the stored kick message when it opens.
        g_lobby.setKicked(k);
        TableLayer* h = enterHall(c.coins, 0);
        ASSERT_NE(h, nullptr);
        // The notice does not have to be there on entry, so it gets 0.6 s to appear.
        et::advance(0.6f);
        AlertDialogLayer* d = dialog(h);
        if (c.type < 0) {
            EXPECT_EQ(d, nullptr);
        } else {
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->getType(), c.type);
            EXPECT_EQ(message(d), c.text);
        }
        // Holds for the cases without a dialog as well: a kick vibrates once whether or not it has
        // a notice.
        EXPECT_EQ(plat->with("action 3 ").size(), 1u) << "vibrates";
        // The stored reason and text are cleared, so the next entry would not announce the same
        // kick again.
        EXPECT_EQ(g_lobby.getKicked().reason, 0);
        EXPECT_EQ(g_lobby.getKicked().text, "");
    }

    // The two-button notices lead to a quick start within the last scene's
    // play type; without a region for it, nothing starts.
    for (int scene : {99, 1}) {
        GameInfoSave::instance()->setIntegerForKey("game_scene_id", scene);
        KickedMsg k;
        k.reason = 1;
        g_lobby.setKicked(k);
        TableLayer* h = enterHall(1000, 0);
        et::advance(0.6f);
        // Created just before the tap, so the lines counted come from the quick start and not from
        // entering the hall.
        et::LogCapture log;
        ASSERT_TRUE(tapOk(dialog(h)));
        EXPECT_EQ(log.count("startGame enter scene:1"), scene == 1 ? 1u : 0u);
        EXPECT_EQ(h->getLoading() != nullptr, scene == 1);
        h->removeLoading();
    }
}

TEST_F(HallOfferTest, QuitOfferOpensOnceWithThePayScene1GoodsAndLeadsToTheLogin) {
    loggedIn(kOffers);
    TableLayer* h = enterHall(5000, 3);
    ASSERT_NE(h, nullptr);
    BaseLayer::resetBackKeyTime();
    ASSERT_TRUE(et::pressBack());
    AlertQuitLayer* q = h->getQuitPopup();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(h->getChildByTag(TableLayer::kQuitTag), q);
    // Pay scene 1 points at good 9, whose price of 30 and 300000 coins fill the text checked next.
    EXPECT_EQ(q->getGoodsId(), 9);
    EXPECT_EQ(text(q, "m_LabelTips"), g_pLangUtil->getStr("TABLE_OUT_PAY", "%d%d", 30, 300000));
    // Asks to leave a second time while the offer is open. The loop goes through the children
    // because a lookup by tag returns one node and would hide a duplicate.
    h->onReturnClick(nullptr);
    int quits = 0;
    for (eng::Node* c : h->getChildren()) quits += dynamic_cast<AlertQuitLayer*>(c) != nullptr;
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(q, "onQuitClick")));
    EXPECT_TRUE(showsScreen("LoginLayer"));
}

TEST_F(HallOfferTest, ActivityIdsFollowPaymentsAndARunningHolidayActivity) {
    loggedIn(kOffers);
    ActiveConfigStr holiday;
    holiday.activeid = 3;
    holiday.activelink = "https://holiday.example/";
    holiday.starttime = 100;
    // The server time of 150 lies between the start at 100 and the end at 200, so the activity
    // counts as running.
    holiday.servertime = 150;
    holiday.endtime = 200;
    struct Case {
        int pay;
        bool holiday;
        const char* call;
    } cases[] = {{0, false, "activity  2"}, {5, false, "activity  1"}, {5, true, "activity https://holiday.example/ 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The list is global to the lobby, so a holiday from one case would carry over into the
        // next.
        g_lobby.m_activities.clear();
        if (c.holiday) g_lobby.m_activities.push_back(holiday);
        TableLayer* h = enterHall(5000, 3, c.pay);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(h, "onActClick")));
        EXPECT_EQ(plat->with("activity "), std::vector<std::string>({c.call}));
    }
}

// Follows the gift through the whole exchange: the query sets a pending flag, the hall takes the
// flag and opens the popup, OK sends the claim, and the answer marks the day as taken so that
// nothing more is asked for.
TEST_F(HallOfferTest, AClaimableSevenDayQueryOpensThePopupWhoseOkClaimsOnce) {
    loggedIn();
    TableLayer* h = enterHall(5000, 3);
    ASSERT_NE(h, nullptr);
    act::QueryMsg q;
    q.set_disabled(false);
    for (int day : {1, 2}) {
        act::RowMsg* r = q.add_row();
        r->set_day(day);
        r->set_giving(100 * day);
        // State 1 marks the day that can be claimed. Only day 2 has it, so the claim must carry 2
        // and not the first row's day.
        r->set_state(day == 2 ? 1 : 2);
    }
    ASSERT_TRUE(gs.send(gspeer::frame(100010, 0, q.SerializeAsString())));
    // Accepts either stage, because the hall may take the flag and open its popup before this
    // condition is next looked at.
    ASSERT_TRUE(pumpUntil([&] { return g_lobby.m_sevenDayGiftPending || h->getChildByTag(TableLayer::kSevenDaysTag); }));
    et::advance(1.1f, 0.25f);
    EXPECT_FALSE(g_lobby.m_sevenDayGiftPending) << "the hall took it";
    eng::Node* popup = h->getChildByTag(TableLayer::kSevenDaysTag);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(popup, "onOkClick")));
    std::vector<gspeer::Packet> sent = packetsFor(300);
    int claims = 0;
    // Goes through the packets itself instead of calling count(), since the body must be parsed
    // for the day as well.
    for (const auto& p : sent) {
        if (p.cmdId != 100011) continue;
        ++claims;
        act::Req_GetMsg m;
        ASSERT_TRUE(m.ParseFromString(p.body));
        EXPECT_EQ(m.day(), 2);
    }
    EXPECT_EQ(claims, 1);
    act::GetMsg g;
    g.set_day(2);
    g.set_giving(200);
    // The answer uses the same command 100011 as the claim. Afterwards neither the flag nor the
    // popup may come back.
    ASSERT_TRUE(gs.send(gspeer::frame(100011, 0, g.SerializeAsString())));
    packetsFor(300);
    et::advance(1.1f, 0.25f);
    EXPECT_FALSE(g_lobby.m_sevenDayGiftPending);
    EXPECT_EQ(h->getChildByTag(TableLayer::kSevenDaysTag), nullptr) << "no second popup";
    // Asking again must send nothing, which shows that the answer changed the stored state of day
    // 2.
    mgr().reqNewer7Day();
    EXPECT_EQ(count(100011), 0) << "taken";
}

TEST_F(HallOfferTest, LoginRewardPanelWaitsForCanGetAndOpensOnceUnlessOneIsOpen) {
    loggedIn();
    TableLayer* h = enterHall(5000, 3);
    ASSERT_NE(h, nullptr);
    // The panels under its tag after that much time.
    auto panels = [&](float seconds) {
        et::advance(seconds, 0.25f);
        int n = 0;
        for (eng::Node* c : h->getChildren()) n += c->getTag() == TableLayer::kLoginRewardTag;
        return n;
    };
    KeepLogin keep;
    keep.canGet = 0;
    keep.curKeep = 3;
    keep.maxKeep = 7;
    mgr().onKeepLogin(7, keep);
    EXPECT_EQ(panels(2.f), 0) << "can-get 0: it keeps asking";
    keep.canGet = 1;
    mgr().onKeepLogin(7, keep);
    // 3 s leave room for further checks after the panel has opened, so one that kept running would
    // add a second.
    EXPECT_EQ(panels(3.f), 1) << "once";
    EXPECT_NE(dynamic_cast<KeepLoginLayer*>(h->getChildByTag(TableLayer::kLoginRewardTag)), nullptr)
        << "the ladder in the plain hall";

    // With a panel already open the check stops without another.
    h = enterHall(5000, 3);
    eng::Node* open = eng::Node::create();
    h->addChild(open, 99, TableLayer::kLoginRewardTag);
    const int opened = panels(1.5f);
    EXPECT_EQ(h->getChildByTag(TableLayer::kLoginRewardTag), open);
    EXPECT_EQ(opened, 1) << "the one already open";
    // If the check were merely waiting for the tag to become free, a panel would open in these 2
    // s.
    h->removeChild(open, true);
    EXPECT_EQ(panels(2.f), 0) << "the check has stopped";

    // An award asks for the fares; the plain hall has no panel to refresh.
    packetsFor(100);
    // The pointer's value is the amount, 600. The award sets the flag and sends 100001; with no
    // calendar here, the flag simply stays set.
    mgr().fireEvent(7, 111, reinterpret_cast<void*>(static_cast<intptr_t>(600)));
    EXPECT_TRUE(h->isKeepLoginAward());
    EXPECT_EQ(count(100001), 1);
}

// The calendar hall: the package's hall folder copied, its Table.ccbi
// binding m_pDidUdaFlag and ContinueLogin.ccbi the calendar popup.
class CalendarHallTest : public HallOfferTest {
protected:
    void SetUp() override {
        HallOfferTest::SetUp();
        // Replaces the package's hall folder by a real copy, so the edits below leave the shared
        // resources alone. Plain rm removes a link but refuses a directory, and the copy is made
        // only if it succeeded.
        std::string cmd = "rm '" + package + "Hall' && cp -r '" QC_RES_DIR "Hall' '" + package + "Hall'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        const std::string table = package + "Hall/ccb/Table.ccbi";
        std::stringstream text;
        text << std::ifstream(table).rdbuf();
        std::string xml = text.str();
        const std::string root = "<node class=\"TableLayer\">";
        const size_t at = xml.find(root);
        ASSERT_NE(at, std::string::npos);
        // Inserted right behind the root's opening tag, so the flag becomes a direct child of the
        // hall and the rest of the layout stays as it was.
        xml.insert(at + root.size(), "<node class=\"Node\" member=\"m_pDidUdaFlag\"/>");
        std::ofstream(table) << xml;
        std::ofstream(package + "Hall/ccb/ContinueLogin.ccbi") << kCalendar;
    }
    // The seven-day list the peer answers: (day, state) rows.
    bool sevenDays(const std::vector<std::pair<int, int>>& rows) {
        act::QueryMsg q;
        q.set_disabled(false);
        for (const auto& d : rows) {
            act::RowMsg* r = q.add_row();
            r->set_day(d.first);
            r->set_giving(100 * d.first);
            r->set_state(d.second);
        }
        if (!gs.send(gspeer::frame(100010, 0, q.SerializeAsString()))) return false;
        return pumpUntil([&] {
            const NewSevenQuery got = mgr().getContinueLogin();
            if (got.days.size() != rows.size()) return false;
            for (size_t i = 0; i < rows.size(); ++i)
                if (got.days[i].day != rows[i].first || got.days[i].state != rows[i].second) return false;
            return true;
        });
    }
    static ContinueLoginLayer* calendar(TableLayer* h) {
        return dynamic_cast<ContinueLoginLayer*>(h->getChildByTag(TableLayer::kLoginRewardTag));
    }
    // Checks both buttons, since the two share the panel and exactly the claim button should show.
    static bool claimable(ContinueLoginLayer* c) { return c->m_BtnClaim->isVisible() && !c->m_BtnOk->isVisible(); }
    // The saved seven-day start under the platform's user id.
    static int savedKey() {
        const int id = g_lobby.getGamePlat()->getPlatUserInfo().userId;
        return GameInfoSave::instance()->getIntegerForKey(ContinueLoginLayer::sevenDayKey(id).c_str(), 0);
    }

    // The member and handler names are what ties these nodes to the layer, so they must match its
    // bindings exactly. The claim and OK buttons are both present, and the layer decides which one
    // is visible.
    static constexpr const char* kCalendar = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout><node class="ContinueLoginLayer">
  <node class="Sprite" member="m_pSpriteBg" picture="Hall/continuelogin/images/calendar_bg.png"/>
  <node class="Label" member="m_pNowTime" text=""/><node class="Label" member="m_pNowDay" text=""/>
  <node class="Node" member="m_pCalendar"/>
  <node class="Label" member="m_pLabCoins" text=""/><node class="Label" member="m_pLabCost" text=""/>
  <node class="Label" member="m_pLabSevenCost" text=""/>
  <node class="Sprite" member="m_7FareIcon" picture="Hall/continuelogin/images/fare_icon.png"/>
  <node class="Sprite" member="m_progressCurrent" picture="Hall/continuelogin/images/progress_current.png"/>
  <node class="Sprite" member="m_progressTomorrow" picture="Hall/continuelogin/images/progress_tomorrow.png"/>
  <node class="Sprite" member="m_tomorrowClaimBg" picture="Hall/continuelogin/images/tomorrow_bg.png"/>
  <node class="Sprite" member="m_pPrecent" picture="Hall/continuelogin/images/precent_bg.png">
    <node class="Label" member="m_labPrecentNum" text="0%"/>
  </node>
  <node class="Sprite" member="m_fullProgressBg" picture="Hall/continuelogin/images/progress_full_bg.png"/>
  <node class="Sprite" member="m_fullProgress" picture="Hall/continuelogin/images/progress_full.png"/>
  <node class="Sprite" member="m_pGiftIcon" picture="Hall/continuelogin/images/icon_cost_50.png"/>
  <node class="Menu" member="m_menuLayer">
    <node class="MenuItemImage" member="m_BtnClaim" normal="Hall/common/dialog_btn.png" handler="onRewardClick"/>
    <node class="MenuItemImage" member="m_BtnOk" normal="Hall/common/dialog_btn.png" handler="OnQueryClick"/>
  </node>
</node></layout>)";
};

TEST_F(CalendarHallTest, TheFlaggedHallOpensTheCalendarAndWritesTheSevenDayStartOnce) {
    loggedIn();
    // The last state-1 row gives the start: login time - 3 days + 1 day.
    ASSERT_TRUE(sevenDays({{1, 2}, {2, 1}, {3, 1}, {4, 0}}));
    // Set so that a newcomer gift would be due; only then does its absence below say something
    // about this variant.
    g_lobby.m_newerGiftPending = true;
    TableLayer* h = enterHall(5000, 3);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(member<eng::Node>(h, "m_pDidUdaFlag"), nullptr);
    // Entering the hall alone does not store the start, nor does a login reward that can't be
    // claimed yet; it is written when the calendar opens.
    EXPECT_EQ(savedKey(), 0);
    KeepLogin keep;
    keep.canGet = 0;
    keep.curKeep = 3;
    keep.maxKeep = 7;
    keep.att = 0x5;
    mgr().onKeepLogin(7, keep);
    et::advance(2.f, 0.25f);
    EXPECT_EQ(h->getChildByTag(TableLayer::kLoginRewardTag), nullptr) << "can-get 0: it keeps asking";
    EXPECT_EQ(savedKey(), 0);
    keep.canGet = 1;
    mgr().onKeepLogin(7, keep);
    et::advance(1.5f, 0.25f);
    ContinueLoginLayer* c = calendar(h);
    ASSERT_NE(c, nullptr) << "the calendar, not the ladder";
    EXPECT_EQ(c->getZOrder(), 99);
    EXPECT_TRUE(claimable(c));
    EXPECT_EQ(savedKey(), 1700000000 - 3 * 86400 + 86400);
    EXPECT_EQ(h->getChildByTag(TableLayer::kNewGiveTag), nullptr) << "no newcomer gift in this variant";
    EXPECT_TRUE(g_lobby.m_newerGiftPending);

    // A later hall with another claimable day keeps the saved start.
    ASSERT_TRUE(sevenDays({{1, 2}, {2, 2}, {3, 2}, {4, 1}}));
    h = enterHall(5000, 3);
    ASSERT_NE(h, nullptr);
    et::advance(1.5f, 0.25f);
    EXPECT_NE(calendar(h), nullptr);
    EXPECT_EQ(savedKey(), 1700000000 - 3 * 86400 + 86400) << "written once";
}

// Event 111 reports an award, sets the hall's flag and asks for the fares; event 124 says the
// fares have arrived. Only the two in this order redraw the calendar, and the redraw clears the
// flag.
TEST_F(CalendarHallTest, FaresRefreshTheCalendarOnlyAfterAnAward) {
    loggedIn();
    TableLayer* h = enterHall(5000, 3);
    ASSERT_NE(h, nullptr);
    KeepLogin keep;
    keep.canGet = 1;
    keep.curKeep = 3;
    keep.maxKeep = 7;
    mgr().onKeepLogin(7, keep);
    et::advance(1.5f, 0.25f);
    ContinueLoginLayer* c = calendar(h);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(claimable(c));

    // The claim taken: the panel keeps its claim button until the fares
    // after an award arrive.
    keep.canGet = 0;
    // The new data alone does not touch the open panel, and fares without a preceding award leave
    // it as it is.
    mgr().onKeepLogin(7, keep);
    mgr().fireEvent(7, 124, nullptr);
    EXPECT_TRUE(claimable(c)) << "no award yet";
    // Drains earlier packets, so the one 100001 counted next was caused by the award.
    packetsFor(100);
    mgr().fireEvent(7, 111, reinterpret_cast<void*>(static_cast<intptr_t>(600)));
    EXPECT_EQ(count(100001), 1) << "the fares asked for";
    mgr().fireEvent(7, 124, nullptr);
    EXPECT_FALSE(claimable(c)) << "refreshed";
    EXPECT_FALSE(h->isKeepLoginAward());

    // The flag is spent: later fares change nothing.
    keep.canGet = 1;
    mgr().onKeepLogin(7, keep);
    mgr().fireEvent(7, 124, nullptr);
    EXPECT_FALSE(claimable(c));
}

}  // namespace
