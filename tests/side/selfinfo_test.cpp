// The information centre: the profile as shown, the level bar, the head
// gate, the nickname dialog and the head chooser, the back key's order and
// the more-coins button.
#include <fstream>

#include "SideFixture.h"
#include "core/config/GameConfig.h"
#include "core/config/LangUtil.h"
#include "core/res/GameResDown.h"
#include "core/res/DownRes.h"
#include "core/ui/MProgress.h"
#include "engine/EditBox.h"
#include "lobbylayer/common/LoadingLayer.h"
#include "lobbylayer/infocenter/ChangeHeadLayer.h"
#include "lobbylayer/infocenter/ModiNikeNameLayer.h"
#include "lobbylayer/infocenter/SelfInfoLayer.h"

namespace {

// Runs the information centre against a small web peer that answers the modify requests and a
// platform that records toasts and purchases. open sets the service's answer and the
// configuration, logs in and goes to the screen; profile pushes game data through the manager; tap
// presses a menu item by its handler's name. The nickname dialog and the head chooser are children
// of the screen found by tag, so a null from dialog or chooser means that popup is closed. Changes
// to name and head travel over the network, so the tests pump frames until the result shows.
class SelfInfoTest : public SideTest {
protected:
    // Logged in with the configuration's sections and the modify service at
    // the web peer, answering `reply`.
    void open(const std::string& sections = "", const std::string& reply = R"({"ret":0,"msg":"ok"})") {
        // Written before the login, so the answer is in place before any modify request can be
        // made. The temporary stream closes at the end of the statement, which puts the text on
        // disk.
        std::ofstream(writable + "web/modify.json") << reply;
        loggedIn("<webs><web webkey=\"modifyurl\" weburl=\"" + web->base() + "/modify\"/>"
                 "<web webkey=\"gameresurl\" weburl=\"" + web->base() + "/res/\"/></webs>" + sections);
        ASSERT_TRUE(go(4, "SelfInfoLayer"));
    }
    SelfInfoLayer* info() { return et::shownScreenAs<SelfInfoLayer>(); }
    bool tap(const char* handler, eng::Node* root = nullptr) {
        // Without a root the whole screen is searched; a popup is passed as root to press its own
        // buttons. The frame afterwards lets the tap take effect before the caller looks.
        const bool ok = static_cast<bool>(et::tapNode(et::findMenuItemByHandler(root ? root : info(), handler)));
        et::frame();
        return ok;
    }
    void profile(int coins, int points, int win, int loss, int draw) {
        UserInfo u;
        u.gameInfo.coin = coins;
        u.gameInfo.points = points;
        u.gameInfo.win = win;
        u.gameInfo.loss = loss;
        u.gameInfo.equal = draw;
        mgr().onUserGameInfo(0, u);
        et::frame();
        et::frame();
    }
    ModiNikeNameLayer* dialog() { return dynamic_cast<ModiNikeNameLayer*>(info()->getChildByTag(SelfInfoLayer::kNickTag)); }
    ChangeHeadLayer* chooser() { return dynamic_cast<ChangeHeadLayer*>(info()->getChildByTag(SelfInfoLayer::kHeadTag)); }
    // The modify requests the web peer got.
    std::vector<std::string> modifies() {
        // Holds the full targets, query included, of all modify requests since the peer started.
        // The count therefore grows over a test and is not reset by reading it.
        std::vector<std::string> out;
        for (const auto& r : web->requests())
            if (r.path == "/modify") out.push_back(r.target);
        return out;
    }
    // The bar's top is shortened by cutting its texture rectangle, so its content size or scale
    // would not tell how full it is.
    float topWidth() { return info()->m_sptProgressTop->getTextureRect().size.width; }
};

TEST_F(SelfInfoTest, ProfileWinRateAndLevelBar) {
    // Set before open, because the login uses it. Nine digits show that the label does not shorten
    // the id.
    userId = 123456789;
    open();
    EXPECT_EQ(text(info(), "m_pLabID"), "ID:123456789");
    EXPECT_EQ(text(info(), "m_LabelStatic3"), g_pLangUtil->getStr("SELFINFO_STR_SHENGLV"));
    const float full = info()->getProgressTopSize().width;
    ASSERT_GT(full, 0.f);
    MProgress* bar = info()->getProgress();
    ASSERT_NE(bar, nullptr);
    // The rate is wins over all games, draws included, and is cut, not rounded: 2 of 3 gives 66%,
    // 3 wins and 1 draw give 75%. A level ends just below its limit, so 100 points are already
    // 2Player. The bar counts from 0 and not from the limit before: 100 of 1000 fills 0.1. Points
    // past the last limit show N and a full bar, negative ones count as 0.
    struct Case {
        int points, win, loss, draw;
        const char *rate, *progress, *level;
        int max, value;
        float top;
    };
    // Levels of the package: 100, 1000, 10000, 100000.
    const Case cases[] = {
        {50, 0, 0, 0, "0%", "50/100", "1Novice", 100, 50, 0.5f},
        {500, 1, 2, 0, "33%", "500/1000", "2Player", 1000, 500, 0.5f},
        {200000, 2, 1, 0, "66%", "N/100000", "4Master", 100000, 100000, 1.f},
        {-5, 3, 0, 1, "75%", "0/100", "1Novice", 100, 0, 0.f},
        {100, 1, 1, 1, "33%", "100/1000", "2Player", 1000, 100, 0.1f},
    };
    // All cases run on the same open screen, so each one also shows that nothing is left over from
    // the one before, such as the full bar ahead of the empty one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        profile(123456789, c.points, c.win, c.loss, c.draw);
        EXPECT_EQ(text(info(), "m_pLabCoin"), "123456789");
        EXPECT_EQ(text(info(), "m_pLabWinRate"), c.rate);
        EXPECT_EQ(text(info(), "m_pLabLevelPro"), c.progress);
        EXPECT_EQ(text(info(), "m_pLabLevel"), c.level);
        // One label carries both the wins and the losses.
        EXPECT_EQ(text(info(), "m_pLabWin"),
                  g_pLangUtil->getStr("JUSHU", "%d", c.win) + " / " + g_pLangUtil->getStr("JUSHU", "%d", c.loss));
        EXPECT_EQ(text(info(), "m_pLabPeace"), g_pLangUtil->getStr("JUSHU", "%d", c.draw));
        EXPECT_EQ(bar->getMaxValue(), c.max);
        EXPECT_EQ(bar->getCurrentValue(), c.value);
        // Taken from the picture as bound: a refresh after a short one is not shorter.
        EXPECT_FLOAT_EQ(topWidth(), full * c.top);
    }
    // The coins' background grows to the coins and never shrinks.
    EXPECT_GE(info()->m_pS9SBg->getContentSize().width, info()->m_pLabCoin->getContentSize().width + 130);
}

TEST_F(SelfInfoTest, WithoutLevelsTheBarAndTopStayEmpty) {
    // The package's configuration without its levels.
    std::ifstream in(package + "game_config.xml");
    std::string cfg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t a = cfg.find("<levels>"), b = cfg.find("</levels>");
    ASSERT_NE(b, std::string::npos);
    // The 9 is the length of "</levels>", so the closing tag goes too and the rest stays well
    // formed.
    cfg.erase(a, b + 9 - a);
    // The shortened text goes to a second file that then replaces the original by a rename. The
    // stream has to be closed by then, which the end of this statement does.
    std::ofstream(package + "game_config.xml.tmp") << cfg;
    ASSERT_EQ(std::rename((package + "game_config.xml.tmp").c_str(), (package + "game_config.xml").c_str()), 0);
    open();
    // Reads the changed file again, and the assert makes sure that the levels are really gone
    // before the bar is checked.
    g_pGameConfig->parseConfig();
    ASSERT_TRUE(g_pGameConfig->getLevelInfos().empty());
    profile(10, 50, 0, 0, 0);
    EXPECT_EQ(text(info(), "m_pLabLevelPro"), "N/0");
    // The maximum is 1 and not 0 when there are no levels, while the value stays 0 whatever the
    // points, here 50.
    EXPECT_EQ(info()->getProgress()->getMaxValue(), 1);
    EXPECT_EQ(info()->getProgress()->getCurrentValue(), 0);
    EXPECT_EQ(topWidth(), 0.f);
}

TEST_F(SelfInfoTest, TheHeadChooserWaitsForTheHeadPack) {
    // Version 0: the packaged heads, the chooser at once.
    open("<resources><resource module=\"head\" resversion=\"0\"/></resources>");
    // onModifyClick opens the head chooser and onModiyClick the nickname dialog. The names differ
    // by one letter, so take care which one is meant.
    ASSERT_TRUE(tap("onModifyClick"));
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(chooser()->getZOrder(), SelfInfoLayer::kPopupZ);
    EXPECT_EQ(picture(chooser()->getItem(0)->getHead()), "Hall/common/head/head_0.png");
    ASSERT_TRUE(et::pressBack());
    EXPECT_EQ(chooser(), nullptr);

    // A pack that is there: at once as well.
    configure("<resources><resource module=\"head\" resversion=\"3\"/></resources>");
    // The name carries the module and the version from the configuration. The content is no real
    // archive: for this step it is enough that the file exists.
    ASSERT_TRUE(et::writeFile(GameResDown::getResPath(1) + "R1_head_3_default.zip", "zip"));
    BaseLayer::resetBackKeyTime();
    ASSERT_TRUE(tap("onModifyClick"));
    ASSERT_NE(chooser(), nullptr);
    // Taken away directly, so that the null check after the next tap speaks of that tap and not of
    // this chooser.
    info()->removeChildByTag(SelfInfoLayer::kHeadTag, true);

    // A missing pack: the overlay and the download; its failure leaves the
    // overlay to its own time-out.
    configure("<webs><web webkey=\"gameresurl\" weburl=\"" + web->base() +
              "/res/\"/></webs><resources><resource module=\"head\" resversion=\"4\"/></resources>");
    ASSERT_TRUE(tap("onModifyClick"));
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_NE(info()->getLoading(), nullptr);
    ASSERT_TRUE(web->waitForRequests(web->requests().size() + 0, 100));
    // The request arrives from the network at no fixed frame, so frames are pumped until the peer
    // has seen the pack's path.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& r : web->requests())
            if (r.path == "/res/R1_head_4_default.zip") return true;
        return false;
    }));
    et::advance(2.f);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_NE(info()->getLoading(), nullptr);
    // The overlay was still there after 2 seconds and has to be gone after 14 more, with no
    // chooser opened in between by the failed download.
    et::advance(14.f);
    EXPECT_EQ(info()->getLoading(), nullptr);

    // Any pack's unpacked event opens it (its record is not read); a second finds it open.
    ASSERT_TRUE(tap("onModifyClick"));
    DownRes other;
    other.module = "sound";
    GameResDown::instance()->fireEvent(0, 403, &other);
    GameResDown::instance()->fireEvent(0, 403, &other);
    et::frame();
    et::frame();
    EXPECT_EQ(info()->getLoading(), nullptr);
    ASSERT_NE(chooser(), nullptr);
    size_t choosers = 0;
    // Adds 1 for each child of that class. A lookup by tag would give one node and hide a second
    // chooser.
    for (eng::Node* n : info()->getChildren()) choosers += dynamic_cast<ChangeHeadLayer*>(n) != nullptr;
    EXPECT_EQ(choosers, 1u);
}

TEST_F(SelfInfoTest, NicknameRules) {
    open();
    ASSERT_TRUE(tap("onModiyClick"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getEditBox()->getText(), "nick42");
    EXPECT_EQ(text(dialog(), "m_pStaticLab1"), g_pLangUtil->getStr("STR_OK"));
    // Six characters of three bytes each, 18 bytes in UTF-8.
    const std::string six = "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97";
    struct Case {
        std::string text;
        const char* refusal;
    };
    // The upper limit counts bytes: 18 letters or six three-byte characters pass, while 19 letters
    // or seven such characters, 21 bytes, do not. Two letters are enough, one is too few. The
    // forbidden words also count inside a longer name, as in "xadminx".
    const Case cases[] = {
        {"", "NICKNAME_ERROR"}, {"a", "NICKNAME_ERROR"}, {"ab", ""}, {six, ""},
        {six + "\xe5\xad\x97", "NICKNAME_ERROR"}, {"abcdefghijklmnopqr", ""}, {"abcdefghijklmnopqrs", "NICKNAME_ERROR"},
        {"xadminx", "STR_CHAT_SENSITIVE"}, {"moderator", "STR_CHAT_SENSITIVE"},
        {"Official1", "NICKNAME_ERROR5"}, {"myService", "NICKNAME_ERROR5"},
    };
    // refusal returns the key of the text to show, or an empty string when the name is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ModiNikeNameLayer::refusal(c.text), c.refusal);
    }
    // The packaged check words are not empty; an empty one refuses every name.
    for (const char* key : {"SENSITIVE_WORD_1", "SENSITIVE_WORD_2", "NICKNAME_ERROR3", "NICKNAME_ERROR4"})
        EXPECT_FALSE(g_pLangUtil->getStr(key).empty()) << key;
    ASSERT_TRUE(et::writeFile(writable + "tips_empty.xml",
                              "<tips><tipstr id=\"SENSITIVE_WORD_1\" str=\"admin\"/><tipstr id=\"SENSITIVE_WORD_2\" "
                              "str=\"\"/></tips>"));
    LangUtil emptyWord(writable + "tips_empty.xml");
    LangUtil* saved = g_pLangUtil;
    // The global points at a local object for these two checks and has to be put back before the
    // function ends. They are EXPECT and not ASSERT, since an early return would leave the pointer
    // dangling.
    g_pLangUtil = &emptyWord;
    // Neither name contains "admin", so it is the second word that refuses them.
    EXPECT_EQ(ModiNikeNameLayer::refusal("ab"), "STR_CHAT_SENSITIVE");
    EXPECT_EQ(ModiNikeNameLayer::refusal("Tester"), "STR_CHAT_SENSITIVE");
    g_pLangUtil = saved;

    // A refused text: the toast, the dialog stays, nothing sent.
    dialog()->getEditBox()->setText("a");
    ASSERT_TRUE(tap("onOkClick", dialog()));
    EXPECT_EQ(plat->toasts().back(), g_pLangUtil->getStr("NICKNAME_ERROR"));
    ASSERT_NE(dialog(), nullptr);
    // Typed in: accepted, sent, shown after the service's yes (205).
    dialog()->getEditBox()->setText("");
    ASSERT_TRUE(et::typeInto(dialog()->getEditBox(), "Newname"));
    ASSERT_TRUE(tap("onOkClick", dialog()));
    // The dialog closes at once on OK; the name on the screen follows later, when the service has
    // answered.
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return text(info(), "m_pLabNickname") == "Newname"; }));
    ASSERT_EQ(modifies().size(), 1u);
    EXPECT_NE(modifies()[0].find("Newname"), std::string::npos);
    // Cancel sends nothing.
    ASSERT_TRUE(tap("onModiyClick"));
    ASSERT_TRUE(tap("onCancelClick", dialog()));
    EXPECT_EQ(dialog(), nullptr);
    // The packets are not looked at. The wait gives a request sent by mistake the time to reach
    // the peer before the count is checked.
    packetsFor(200);
    EXPECT_EQ(modifies().size(), 1u);
}

TEST_F(SelfInfoTest, TheChooserSelectsByTapNotByDragAndSendsTheGender) {
    open();
    // Saved before the chooser opens, which takes its first selection from there.
    GameInfoSave::instance()->setHeadIndex(42, 13);
    ASSERT_TRUE(tap("onModifyClick"));
    ChangeHeadLayer* c = chooser();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getSelectIndex(), 13);
    ChangeHeadItem* thirteen = c->getItem(13);
    EXPECT_TRUE(thirteen->isSelect());
    const float w = thirteen->getContentSize().width, h = thirteen->getContentSize().height;
    // Column 6, lower row.
    EXPECT_FLOAT_EQ(thirteen->getPosition().x, 13 * 12.5f + 13 * w / 2);
    EXPECT_FLOAT_EQ(thirteen->getPosition().y, 0.75f * h);
    EXPECT_FLOAT_EQ(c->getItem(12)->getPosition().y, 1.75f * h + 25);
    // The arrows: the left end, then -430.
    EXPECT_FALSE(c->m_pMenuItemLeft->isEnabled());
    EXPECT_TRUE(c->m_pMenuItemRight->isEnabled());
    // The edges are exact: at -430 the right arrow is already off, at -429 both are on, at 0 the
    // left one is off. Ending on 0 also brings the strip back to its start for the drag below.
    for (float x : {-429.f, -430.f, 0.f}) {
        c->getScrollView()->setContentOffset(eng::Point(x, 15));
        EXPECT_EQ(c->m_pMenuItemLeft->isEnabled(), x < 0) << x;
        EXPECT_EQ(c->m_pMenuItemRight->isEnabled(), x > -430) << x;
    }
    // A drag over more than half a head scrolls and selects nothing.
    ChangeHeadItem* two = c->getItem(2);
    // The head is centred on the item's origin.
    const eng::Point from = two->convertToWorldSpace(eng::Point(0, 0));
    // Dragged left by a whole head's width, starting on head 2, so a selection made on release
    // would change the index from 13.
    et::drag(from, eng::Point(from.x - w, from.y));
    EXPECT_EQ(c->getSelectIndex(), 13);
    EXPECT_LT(c->getContainer()->getPosition().x, 0.f);
    c->getScrollView()->setContentOffset(eng::Point(0, 15));
    // A tap selects, alone.
    ASSERT_TRUE(et::tapNodeHandledBy(c->getItem(5), c->getItem(5)));
    EXPECT_EQ(c->getSelectIndex(), 5);
    // Goes over all twenty heads, so the old selection, 13, must have been cleared as well.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(c->getItem(i)->isSelect(), i == 5) << i;
    ASSERT_TRUE(tap("onOkClick", c));
    EXPECT_EQ(chooser(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !modifies().empty(); }));
    // {"Gender":"M","Icon":"5"}, percent-encoded.
    EXPECT_NE(modifies()[0].find("%22Gender%22%3A%22M%22%2C%22Icon%22%3A%225%22"), std::string::npos) << modifies()[0];
    ASSERT_TRUE(pumpUntil([&] { return picture(info()->m_pSpHead) == "Hall/common/head/head_5.png"; }));

    struct G {
        int index;
        const char* gender;
    };
    // The edges of both halves: 0 to 9 give M, 10 to 19 give F, and an index outside the twenty
    // heads gives an empty string.
    for (const G& g : {G{0, "M"}, G{9, "M"}, G{10, "F"}, G{19, "F"}, G{25, ""}, G{-1, ""}})
        EXPECT_EQ(SelfInfoLayer::genderOfHead(g.index), g.gender) << g.index;
}

TEST_F(SelfInfoTest, AFailedChangeIsAToastAndBackClosesPopupsInOrder) {
    // A ret other than 0 is a refusal, and its msg is the text that the toast shows, word for
    // word.
    open("", R"({"ret":1,"msg":"That name is taken"})");
    ASSERT_TRUE(tap("onModiyClick"));
    dialog()->getEditBox()->setText("Taken");
    ASSERT_TRUE(tap("onOkClick", dialog()));
    ASSERT_TRUE(pumpUntil([&] { return !plat->toasts().empty() && plat->toasts().back() == "That name is taken"; }));
    // The name on the screen stays the old one, since it changes with the service's yes and not
    // with the tap on OK.
    EXPECT_EQ(text(info(), "m_pLabNickname"), "nick42");

    // Plain nodes are enough here, because the back key finds popups by tag and not by class. All
    // three are there at once, so the loop below fixes the order: kOtherTag, kHeadTag, then
    // kNickTag, one for each press.
    for (int tag : {SelfInfoLayer::kOtherTag, SelfInfoLayer::kHeadTag, SelfInfoLayer::kNickTag})
        info()->addChild(eng::Node::create(), 0, tag);
    for (int tag : {SelfInfoLayer::kOtherTag, SelfInfoLayer::kHeadTag, SelfInfoLayer::kNickTag}) {
        BaseLayer::resetBackKeyTime();
        ASSERT_TRUE(et::pressBack());
        EXPECT_EQ(info()->getChildByTag(tag), nullptr) << tag;
        EXPECT_EQ(shown(), "SelfInfoLayer");
    }
    // With no popup left, the next press leaves the screen itself.
    et::advance(0.5f);
    BaseLayer::resetBackKeyTime();
    ASSERT_TRUE(et::pressBack());
    EXPECT_TRUE(showsScreen("LoginLayer"));
}

TEST_F(SelfInfoTest, MoreCoinsBuysPayEntryTwoWhenItsGoodsExist) {
    struct Case {
        const char* sections;
        std::vector<std::string> bought;
    };
    // The one good on sale is 2001. The first case has pay entry 2 pointing at it and buys; the
    // second has entry 4 alone, and the third points at 2999, which is not on sale, so both buy
    // nothing.
    const std::string goods = "<goods channel=\"default\"><good goodid=\"2001\" goodname=\"Bag\"/></goods>";
    const Case cases[] = {
        {"<paysences><paysence payid=\"2\" goodid=\"2001\" goodcount=\"3\"/></paysences>", {"buy 3 2001 42"}},
        {"<paysences><paysence payid=\"4\" goodid=\"2001\" goodcount=\"3\"/></paysences>", {}},
        {"<paysences><paysence payid=\"2\" goodid=\"2999\" goodcount=\"1\"/></paysences>", {}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        // Emptied in each round, so a purchase from the case before does not count for this one.
        plat->log.clear();
        // The configuration changes while the screen stays open, so the button has to look up the
        // pay entry at the tap.
        configure(goods + c.sections);
        ASSERT_TRUE(tap("onMoreCoinClick"));
        // The recorded line holds the count, the good's id and the user's id: 3, 2001 and 42.
        EXPECT_EQ(plat->with("buy "), c.bought);
    }
}

}  // namespace
