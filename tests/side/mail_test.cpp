// Mail: tabs and refresh ask the server, replies fill the list, a delete
// sends the id and the reply reloads the system mail.
#include <ctime>

#include "Mail.pb.h"
#include "SideFixture.h"
#include "core/manager/GameEvents.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "lobbylayer/mail/MailCell.h"
#include "lobbylayer/mail/MailLayer.h"

namespace {

// Plays both sides of the mail screen: taps go in through its menu items and the requests they
// cause are read back with packetsFor, while replies are handed straight to the manager and so
// need no server. Packets read once do not come back, so a test that wants just the next request
// first reads off the earlier ones. kindOf gives a list request's type, 0 for system mail and 1
// for coin mail; a body that does not parse gives -1, which matches neither.
int kindOf(const gspeer::Packet& p) {
    mail::Req_MailsListMsg req;
    return req.ParseFromString(p.body) ? req.typeid_() : -1;
}

class MailTest : public SideTest {
protected:
    void SetUp() override {
        SideTest::SetUp();
        loggedIn();
        ASSERT_TRUE(go(6, "MailLayer"));
    }
    MailLayer* screen() { return et::shownScreenAs<MailLayer>(); }
    // A mail list reply as the manager hands it over.
    void reply(const std::vector<std::pair<int, std::string>>& mails) {
        GameMailList list;
        for (const auto& m : mails) {
            GameMail g;
            g.mailId = m.first;
            g.content = m.second;
            g.time = 1700000000;
            list.mails.push_back(g);
        }
        mgr().onMailList(list);
        et::frame();
        et::frame();
    }
    // Null when the table has no cell at that index or the cell holds no MailCell under the row
    // tag, so callers assert it before use.
    MailCell* row(unsigned i) {
        eng::TableViewCell* cell = screen()->getList()->cellAtIndex(i);
        return cell ? dynamic_cast<MailCell*>(cell->getChildByTag(MailLayer::kRowTag)) : nullptr;
    }
};

TEST_F(MailTest, EnteringAsksForSystemMailAndTabsAskForTheirKind) {
    std::vector<gspeer::Packet> sent = packetsFor(200);
    ASSERT_EQ(commands(sent), std::vector<int>({131}));
    EXPECT_EQ(kindOf(sent[0]), 0);
    EXPECT_TRUE(screen()->m_pMenuItemSys->isSelected());
    EXPECT_EQ(text(screen(), "m_LabelStatic1"), g_pLangUtil->getStr("MAIL_STR_MYMAIL"));

    ASSERT_TRUE(et::tapNode(screen()->m_pMenuItemCoin));
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(screen(), "onFreshClick")));
    sent = packetsFor(200);
    ASSERT_EQ(commands(sent), std::vector<int>({131, 131}));
    EXPECT_EQ(kindOf(sent[0]), 1);
    EXPECT_EQ(kindOf(sent[1]), 1);  // refresh keeps the coin tab
    EXPECT_FALSE(screen()->isSystemTab());
    EXPECT_TRUE(screen()->m_pMenuItemCoin->isSelected());
    EXPECT_FALSE(screen()->m_pMenuItemSys->isSelected());
}

TEST_F(MailTest, RepliesFillTheListAndASecondReplaces) {
    reply({{11, "first"}, {12, "second"}});
    ASSERT_EQ(screen()->numberOfCellsInTableView(screen()->getList()), 2u);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->getMailId(), 11);
    // Bottom-up: mail 0 in the lowest row.
    EXPECT_LT(screen()->getList()->offsetFromIndex(0).y, screen()->getList()->offsetFromIndex(1).y);
    reply({{13, "third"}});
    ASSERT_EQ(screen()->numberOfCellsInTableView(screen()->getList()), 1u);
    EXPECT_EQ(row(0)->getMailId(), 13);
}

TEST_F(MailTest, DeletingSendsTheIdAndTheReplyReloadsTheSystemTab) {
    // Reads off the list request made on entering; the read after the tab switch does the same, so
    // that the delete stands alone in the list below.
    packetsFor(100);
    ASSERT_TRUE(et::tapNode(screen()->m_pMenuItemCoin));
    reply({{21, "coins for you"}, {22, "more coins"}});
    packetsFor(100);
    ASSERT_NE(row(1), nullptr);
    // The delete button is reached by position, as the first child of the row's last child.
    // Another child order in MailCell breaks this tap.
    ASSERT_TRUE(et::tapNode(row(1)->getChildren().back()->getChildren().front()));
    std::vector<gspeer::Packet> sent = packetsFor(200);
    ASSERT_EQ(commands(sent), std::vector<int>({132}));
    mail::Req_DelMail del;
    ASSERT_TRUE(del.ParseFromString(sent[0].body));
    ASSERT_EQ(del.mailids_size(), 1);
    EXPECT_EQ(del.mailids(0), 22);
    EXPECT_EQ(screen()->numberOfCellsInTableView(screen()->getList()), 2u);  // until the reply

    NormalReturn ret;
    mgr().onDelMail(ret);
    sent = packetsFor(200);
    ASSERT_EQ(commands(sent), std::vector<int>({131}));
    // The coin tab was selected, so kind 0 shows a change to system mail and not a refresh of the
    // current tab.
    EXPECT_EQ(kindOf(sent[0]), 0);
    EXPECT_TRUE(screen()->isSystemTab());
}

TEST(MailDate, MonthAndDayKeepTheirZeros) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0, so 2 is March and gives the "03" in the result.
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    const int when = static_cast<int>(std::mktime(&t));
    // No language table: the month and day texts are empty.
    EXPECT_EQ(MailCell::getDate(when), "0307");
}

}  // namespace
