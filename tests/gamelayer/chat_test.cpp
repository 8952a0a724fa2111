// The table's chat in the running shell: the chat button, the panel's tabs,
// sending texts, phrases and faces, and the seats' bubbles.
#include <fstream>
#include <sstream>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/ChatCombineLayer.h"
#include "Classes/GameLayer/ChatShowLayer.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "core/manager/GameSDK.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "tests/app/app_fixture.h"
#include "tests/gamelayer/shell_table_fixture.h"

namespace {

constexpr int kMe = TableSceneTest::kMe;
constexpr int kAva = 900001;

PlayerInfo player(int userId, int seat, const std::string& nick) {
    PlayerInfo p;
    p.userId = userId;
    p.seatId = seat;
    p.nickName = nick;
    p.headUrl = "3";
    p.coin = 5000;
    return p;
}

// Expected texts are looked up in the language table, so rewording a tip does not break the tests.
std::string tip(const std::string& key) { return g_pLangUtil->getStr(key); }

class ChatTest : public TableSceneTest {
protected:
    // The scene must be in the configuration before enterScene(11) asks for it, and the login and
    // the coins come before entering as well; 20000 coins clear the scene's lower limit of 100.
    // The wrapped calls matter because a fatal assert inside a helper only returns from that
    // helper.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TableSceneTest::SetUp());
        const std::string doc = "<root><webs>" + silentRecommendation() +
                                "</webs><scenes><table scenetype=\"11\" goldlower=\"100\" goldup=\"-1\" desc=\"d\"/>"
                                "</scenes></root>";
        ASSERT_TRUE(g_pGameConfig->parseGameConfig(doc.data(), doc.size()));
        login();
        UserInfo info;
        info.gameInfo.coin = 20000;
        mgr().onUserGameInfo(0, info);
        ASSERT_NO_FATAL_FAILURE(enterScene(11, false));
        chat = table->m_pChatShowLayer;
        ASSERT_NE(chat, nullptr);
    }
    void enter(const PlayerInfo& p) {
        logic()->onPlayerEnter(true, p);
        frames();
    }
    // A chat line from a player as the server relays it.
    void said(int userId, const std::string& text) {
        logic()->onPlayerChat(userId, text);
        frames();
    }
    // The panel is looked up afresh on each call, so a closed one reads as null and a test can
    // tell by comparing pointers whether the same panel is still open.
    ChatCombineLayer* panel() const { return dynamic_cast<ChatCombineLayer*>(table->getChildByTag(101)); }
    // Taps the scene's chat button; the panel, or null.
    ChatCombineLayer* openPanel() {
        // This helper returns a value, and a fatal assert needs a void function, hence EXPECT. A
        // failed tap is reported here, so a null result without that report means the table
        // refused to open the panel.
        et::TapResult r = et::tapNode(et::findMenuItemByHandler(table, "chatClick"));
        EXPECT_TRUE(r) << r.error();
        frames(1);
        return panel();
    }
    void tapHandler(eng::Node* root, const std::string& handler) {
        et::TapResult r = et::tapNode(et::findMenuItemByHandler(root, handler));
        ASSERT_TRUE(r) << handler << ": " << r.error();
    }
    // The text bubble of a seat's item: shown, and its text.
    bool bubbleShown(int seat) const {
        // A seat without an item counts as hidden.
        ChatShowItemLayer* item = chat->getItem(seat);
        return item && item->m_pLayer->isVisible();
    }
    std::string bubbleText(int seat) const {
        ChatShowItemLayer* item = chat->getItem(seat);
        return item && item->getTextLabel() ? item->getTextLabel()->getString() : "";
    }

    ChatShowLayer* chat = nullptr;
};

TEST_F(ChatTest, RefusedWhileArrangingOrStanding) {
    enter(player(kMe, 0, "Tester"));
    Trandeck::Ans_SeatCutPoker patterns;
    Trandeck::SeatPokerPattern* own = patterns.add_pattren();
    own->set_seatid(0);
    own->set_type(0);
    logic()->onGameMessage(0, 1203, patterns.SerializeAsString());
    frames();
    // The pattern message for the own seat is what brings the game into state 4, the state in
    // which the first refusal is expected.
    ASSERT_EQ(logic()->getGameState(), 4);
    table->showCutLayer(false);  // the panel would cover the button
    EXPECT_EQ(openPanel(), nullptr);
    EXPECT_EQ(lastToast(), tip("STR_CUTCHAT_ERROR"));

    // Standing up changes the player's own state to 2, and the refusal then carries a different
    // tip from the one above.
    logic()->onPlayerStandUp(kMe);
    frames();
    ASSERT_EQ(logic()->getMyState(), 2);
    EXPECT_EQ(openPanel(), nullptr);
    EXPECT_EQ(lastToast(), tip("STR_CHAT_ERROR"));
}

TEST_F(ChatTest, ATypedTextIsCheckedTrimmedAndSentAsTyped) {
    // Three outcomes are told apart: a toast means refused with the panel left open, no toast with
    // sent means the text went out, and no toast without sent means the text was swallowed while
    // the panel still closed.
    struct Case {
        std::string typed;
        std::string toast;  // empty: not refused
        bool sent;
    };
    // The blanks count only for the check: four spaces are refused as empty, yet \" hi \" goes out
    // with both its spaces. The row with the upper-case word must stay last, because it switches
    // on a flag that each turn of the loop expects to be off at its start.
    const std::vector<Case> cases = {
        {"", "STR_CHAT_TIP", false},
        {"    ", "STR_CHAT_TIP", false},
        {" hi ", "", true},
        {"superadmins", "STR_CHAT_SENSITIVE", false},  // inside a longer word
        {"ask a moderator", "STR_CHAT_SENSITIVE", false},
        {"quillop", "", true},  // the hidden word is upper case only
        {"go QUILLOP", "", false},
    };
    enter(player(kMe, 0, "Tester"));
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        // Emptied for each row, so the comparison below sees only what this row sent.
        fake.chats.clear();
        plat->calls.clear();
        ChatCombineLayer* p = openPanel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getZOrder(), 628);
        EXPECT_FALSE(logic()->getSeeID());
        ASSERT_TRUE(et::typeInto(p->getEditBox(), c.typed));
        tapHandler(p, "onSendClick");
        frames(1);
        if (!c.toast.empty()) {
            EXPECT_EQ(lastToast(), tip(c.toast));
            EXPECT_TRUE(fake.chats.empty());
            ASSERT_EQ(panel(), p) << "a refused text leaves the panel open";
            // The refused panel is still on the table, so it is taken away by hand to let the next
            // row open its own.
            p->removeFromParent();
            continue;
        }
        EXPECT_EQ(panel(), nullptr) << "sending closes the panel";
        EXPECT_EQ(fake.chats, c.sent ? std::vector<std::string>{c.typed} : std::vector<std::string>{});
    }
    EXPECT_TRUE(logic()->getSeeID()) << "the hidden word switches on the ids";
    EXPECT_TRUE(table->m_allPlayer->getSeeID());
}

TEST_F(ChatTest, MissingKeysCheckNothing) {
    // A language table without the sensitive words and with an empty face
    // marker: every text goes out, and no received text is taken for a face.
    std::ifstream in(std::string(QC_RES_DIR) + "tips.xml");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    for (const char* key : {"SENSITIVE_WORD_1", "SENSITIVE_WORD_2", "STR_CHAT_FACE"}) {
        size_t at = text.find(std::string("<tipstr id=\"") + key + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        // Cuts the whole element, from its opening bracket through the closing \"/>\". With the
        // element at 100 and \"/>\" at 150, the length is 150 + 2 - 100 = 52.
        text.erase(at, text.find("/>", at) + 2 - at);
    }
    // One of the erased words returns as an entry of its own while the other stays absent, so the
    // test meets both an entry and a missing key.
    text.insert(text.find("</tips>"), "<tipstr id=\"SENSITIVE_WORD_1\" str=\"\"/>");
    const std::string file = writable + "tips_missing.xml";
    ASSERT_TRUE(et::writeFile(file, text));
    g_pLangUtil->addFile(file);
    // Confirms that the added file really took effect. An empty marker is the awkward case, since
    // std::string::find reports an empty text at position 0 of any string; a plain search would
    // take every chat line for a face.
    ASSERT_TRUE(tip("STR_CHAT_FACE").empty());

    enter(player(kMe, 0, "Tester"));
    enter(player(kAva, 1, "Ava"));
    ChatCombineLayer* p = openPanel();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(et::typeInto(p->getEditBox(), "hello admin"));
    tapHandler(p, "onSendClick");
    EXPECT_EQ(fake.chats, std::vector<std::string>{"hello admin"});
    said(kAva, "hi");
    EXPECT_TRUE(bubbleShown(1));
    EXPECT_EQ(bubbleText(1), "HI");
}

TEST_F(ChatTest, FacesGoOutAsTheMarkerAndTwoDigits) {
    enter(player(kMe, 0, "Tester"));
    // 7 checks the leading zero, since it must go out as \"07\"; 33 checks a face that has to be
    // scrolled into reach first.
    for (int face : {7, 33}) {
        SCOPED_TRACE(face);
        ChatCombineLayer* p = openPanel();
        ASSERT_NE(p, nullptr);
        tapHandler(p, "onFaceItem");
        EXPECT_EQ(p->getSelectedTab(), 1);
        EXPECT_TRUE(p->getFaceView()->isVisible());
        EXPECT_FALSE(p->getTableView()->isVisible());
        eng::Node* item = p->getFaceMenu(face)->getChildren().front();
        if (face == 33) {
            // The last row is below the window: drag the faces up, between columns.
            eng::ScrollView* view = p->getFaceView();
            const eng::Point low = view->getPosition() + eng::Point(114, 5);
            et::drag(low, low + eng::Point(0, 360), 8);
        }
        et::TapResult r = et::tapNode(item);
        ASSERT_TRUE(r) << r.error();
        // Sending a face closes the panel, so the next turn starts with a fresh one on its first
        // tab.
        EXPECT_EQ(panel(), nullptr);
        ASSERT_FALSE(fake.chats.empty());
        EXPECT_EQ(fake.chats.back(), tip("STR_CHAT_FACE") + (face == 7 ? "07" : "33"));
    }
    // One message for each face: neither switching the tab nor dragging the view sent anything.
    EXPECT_EQ(fake.chats.size(), 2u);
}

TEST_F(ChatTest, ReceivedTextsAndFacesShowAboveTheSeat) {
    enter(player(kMe, 0, "Tester"));
    enter(player(kAva, 1, "Ava"));
    ChatShowItemLayer* ava = chat->getItem(1);
    ASSERT_NE(ava, nullptr);

    // A short text: upper case, centred, for 2 s.
    said(kAva, "abc");
    EXPECT_TRUE(bubbleShown(1));
    EXPECT_EQ(bubbleText(1), "ABC");
    EXPECT_TRUE(ava->m_pScaleSp->isVisible());
    const float window = ava->getTextWindow()->getViewSize().width;
    // Centring leaves equal space on both sides: a label 40 wide in a window 100 wide would start
    // at x 30.
    EXPECT_FLOAT_EQ(ava->getTextLabel()->getPositionX(), (window - ava->getTextLabel()->getContentSize().width) / 2);
    EXPECT_EQ(table->m_pChatShowLayer->getZOrder(), 620);
    // The times are in microseconds. The bubble is checked at 1.9 s and again at 2.05 s, on either
    // side of its 2 s.
    run(1900000);
    EXPECT_TRUE(bubbleShown(1));
    run(150000);
    EXPECT_FALSE(bubbleShown(1));

    // A text wider than the bubble scrolls once to its end, 4 s in all.
    const std::string longText = "this one is far too long for it";
    said(kAva, longText);
    eng::Label* label = ava->getTextLabel();
    // The part of the label that does not fit, and so the distance it has to scroll to the left.
    const float overflow = label->getContentSize().width - window;
    ASSERT_GT(overflow, 0);
    EXPECT_FLOAT_EQ(label->getPositionX(), 0);
    // The checks fall at 0.95, 3.05, 3.9 and 4.05 s. The text still rests at its start at the
    // first, has reached its end by the second, stays readable there at the third and is gone at
    // the last.
    run(950000);
    EXPECT_NEAR(label->getPositionX(), 0, 0.01);
    run(2100000);
    EXPECT_NEAR(label->getPositionX(), -overflow, 0.01);
    run(850000);
    EXPECT_TRUE(bubbleShown(1));
    run(150000);
    EXPECT_FALSE(bubbleShown(1));

    // The own text: the own bubble, for 3 s; the own seat's item stays hidden.
    said(kMe, "me too");
    EXPECT_TRUE(chat->getOwnBubble()->isVisible());
    EXPECT_TRUE(chat->getOwnLabel()->isVisible());
    EXPECT_EQ(chat->getOwnLabel()->getString(), "ME TOO");
    // The own player sits at seat 0, yet that seat's item must not show the line a second time
    // beside the own bubble.
    EXPECT_FALSE(bubbleShown(0));
    run(2900000);
    EXPECT_TRUE(chat->getOwnBubble()->isVisible());
    run(150000);
    EXPECT_FALSE(chat->getOwnBubble()->isVisible());
    EXPECT_FALSE(chat->getOwnLabel()->isVisible());

    // A face rises 60 points into place and hides after 1.5 s; so does a
    // marker inside a typed text, upper-cased on the way.
    for (const std::string& text : {tip("STR_CHAT_FACE") + "07", std::string("look #face#12")}) {
        SCOPED_TRACE(text);
        eng::Sprite* face = ava->m_pSpFace;
        // The home place is read before the line arrives, because showing a face moves the sprite
        // down at once.
        const eng::Point home = face->getPosition();
        said(kAva, text);
        EXPECT_TRUE(face->isVisible());
        // The limit is 50 and not the full 60, because said() runs frames before returning and the
        // face has already begun to rise.
        EXPECT_LT(face->getPositionY(), home.y - 50);
        run(1550000);
        EXPECT_FALSE(face->isVisible());
        // Ending exactly at home matters for the next face, which takes its start from there; any
        // offset would add up from one face to the next.
        EXPECT_FLOAT_EQ(face->getPositionY(), home.y);
    }
    // A face the sheet lacks, or a marker without two characters after it,
    // shows nothing.
    for (const std::string& text : {tip("STR_CHAT_FACE") + "99", "x" + tip("STR_CHAT_FACE") + "7"}) {
        // Neither line may fall back to a text bubble: \"99\" has two digits but no picture, and
        // the second line has just one character after its marker.
        SCOPED_TRACE(text);
        said(kAva, text);
        EXPECT_FALSE(ava->m_pSpFace->isVisible());
        EXPECT_FALSE(bubbleShown(1));
    }
    // A face while one still rises starts again from the home place and
    // keeps its full 1.5 s.
    eng::Sprite* face = ava->m_pSpFace;
    const eng::Point home = face->getPosition();
    said(kAva, tip("STR_CHAT_FACE") + "03");
    run(500000);
    said(kAva, tip("STR_CHAT_FACE") + "04");
    // By now 1.7 s have passed since the first face but only 1.2 s since the second. A hide left
    // over from the first, due at 1.5 s, would already have taken the second away. The next 0.4 s
    // bring the second to 1.6 s, past its own end.
    run(1200000);
    EXPECT_TRUE(face->isVisible());
    run(400000);
    EXPECT_FALSE(face->isVisible());
    EXPECT_FLOAT_EQ(face->getPositionY(), home.y);
    // The arranging panel keeps the bubbles under it.
    table->m_pCutPockerLayer->setVisible(true);
    said(kAva, "later");
    // The same layer stood at 620 after the first line above; with the arranging panel visible, an
    // arriving line puts it at 1.
    EXPECT_EQ(table->m_pChatShowLayer->getZOrder(), 1);
}

TEST_F(ChatTest, RecordLinesSendNothingAPhraseGoesAtOnce) {
    enter(player(kMe, 0, "Tester"));
    enter(player(kAva, 1, "Ava"));
    said(kAva, "first");
    said(kAva, "second");
    ChatCombineLayer* p = openPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getSelectedTab(), 0);
    EXPECT_TRUE(p->m_pMenuItemCustom->isSelected());
    EXPECT_EQ(p->getPhrases().size(), 7u);

    tapHandler(p, "onChatRecord");
    EXPECT_EQ(p->getSelectedTab(), 2);
    EXPECT_TRUE(p->m_pMenuItemChatRecord->isSelected());
    EXPECT_FALSE(p->m_pMenuItemCustom->isSelected());
    eng::TableView* view = p->getTableView();
    // One line for each text received, newest first. The record puts the nick before the text and
    // keeps the case as sent, unlike the bubbles, which show upper case.
    ASSERT_EQ(view->numberOfCells(), 2u);
    auto* newest = dynamic_cast<eng::Label*>(view->cellAtIndex(0)->getChildByTag(123));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->getString(), "Ava:second");
    EXPECT_EQ(newest->getColor(), eng::Color3B(255, 255, 255));
    // A record line takes the tap but does nothing with it: no text goes out and the panel stays
    // open.
    ASSERT_TRUE(et::tapNodeHandledBy(newest, view));
    EXPECT_TRUE(fake.chats.empty());
    EXPECT_EQ(panel(), p);

    tapHandler(p, "onCustomItem");
    // Both tabs share one view, so cell 0 is fetched again after the switch; the label found
    // before belonged to the record. The colour tells them apart too, white for the record and
    // black for a phrase.
    auto* phrase = dynamic_cast<eng::Label*>(view->cellAtIndex(0)->getChildByTag(123));
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(phrase->getString(), tip("STR_CHAT_SHORT_1"));
    EXPECT_EQ(phrase->getColor(), eng::Color3B(0, 0, 0));
    ASSERT_TRUE(et::tapNodeHandledBy(phrase, view));
    // The tap alone sends the phrase, without the send button, and closes the panel.
    EXPECT_EQ(fake.chats, std::vector<std::string>{tip("STR_CHAT_SHORT_1")});
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(ChatTest, ThePanelClosesByTheBackKeyOrATouchOutside) {
    enter(player(kMe, 0, "Tester"));
    // The chat button shuts the options panel.
    et::drag(eng::Point(20, 300), eng::Point(190, 300));
    // The drag to the right from the left edge must really have opened the options, or the check
    // after openPanel() would prove nothing.
    ASSERT_TRUE(table->isOptionOpen());
    ChatCombineLayer* p = openPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(table->isOptionOpen());
    // The tap inside comes first, to show that the panel closes because of where the touch lands
    // and not at just any touch.
    et::tap(eng::Point(120, 70));  // on the background
    EXPECT_EQ(panel(), p);
    et::tap(eng::Point(20, 20));
    EXPECT_EQ(panel(), nullptr);
    ASSERT_NE(openPanel(), nullptr);
    EXPECT_TRUE(et::pressBack());
    EXPECT_EQ(panel(), nullptr);
    // None of the ways of closing may send a text.
    EXPECT_TRUE(fake.chats.empty());
}

TEST_F(ChatTest, BubblesFollowTheOwnSitDown) {
    enter(player(kAva, 0, "Ava"));
    enter(player(kMe, 2, "Tester"));
    run(1100000);
    // The points are indexed by the place on the screen, not by the seat number. With the own
    // player at seat 2, the places count on from there round the four seats: seat 2 is at 0, seat
    // 3 at 1 and seat 0 at (0 - 2 + 4) % 4 = 2.
    const std::vector<eng::Point>& points = chat->getSeatPoints();
    // Seat 2 is now at the own place, seat 0 across the table.
    EXPECT_EQ(chat->getItem(2)->getViewSeat(), 0);
    EXPECT_EQ(chat->getItem(0)->getViewSeat(), 2);
    EXPECT_EQ(chat->getItem(2)->getPosition(), points[0]);
    EXPECT_EQ(chat->getItem(0)->getPosition(), points[2]);
    EXPECT_EQ(chat->getItem(3)->getPosition(), points[1]);
    said(kMe, "here");
    EXPECT_TRUE(chat->getOwnBubble()->isVisible());
    // The own bubble follows the player to seat 2, and that seat's item stays hidden just as seat
    // 0's does when the player sits there.
    EXPECT_FALSE(bubbleShown(2));
    said(kAva, "welcome");
    // Items are still found by the seat number after the turn: Ava's is item 0, although it now
    // stands at place 2.
    EXPECT_TRUE(bubbleShown(0));
    EXPECT_EQ(bubbleText(0), "WELCOME");
}

}  // namespace
