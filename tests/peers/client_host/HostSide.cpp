/*
 * Plays two visits from the hall as step machines driven once a frame: visit() goes through the
 * rankings and the shop, mailAndHelp() through the mail and the help. Each has its own step and
 * wait count at file scope, so the second starts fresh once the first has come back to the hall. A
 * step waits for a screen or a reply, trails what rows and labels show, and taps the item that
 * leads on. What the game asked of the Java side, toasts and payments, is read from JavaPlatform's
 * call log. Neither machine is reset, so each runs once in a process.
 */
#include "tests/peers/client_host/HostSide.h"

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "engine/Testing.h"
#include "engine/TestingRes.h"
#include "lobbylayer/help/HelpDetailLayer.h"
#include "lobbylayer/help/HelpServiceLayer.h"
#include "lobbylayer/mail/MailCell.h"
#include "lobbylayer/mail/MailLayer.h"
#include "lobbylayer/rank/RankListLayer.h"
#include "lobbylayer/rank/RankMRZXLayer.h"
#include "lobbylayer/rank/RankOtherItemLayer.h"
#include "lobbylayer/rank/RankSelfLayer.h"
#include "lobbylayer/shop/ShopItemLayer.h"
#include "lobbylayer/shop/ShopLayer.h"
#include "platform/java/JavaPlatform.h"

namespace et = eng::testing;

namespace hostside {

namespace {

std::string shown() {
    eng::Node* s = et::shownScreen();
    return s ? et::className(s) : "";
}

// Labels may be missing from a layout; "?" keeps the trail line whole.
std::string str(eng::Label* l) { return l ? l->getString() : "?"; }

// "1. First 20000; 2. ..." of the list's first three rows.
std::string topRows(RankListLayer* r) {
    // Stops at the first index without a row, so a list of two gives two entries and an empty one
    // gives "no rows".
    std::string out;
    eng::TableView* list = r->getList();
    for (unsigned i = 0; list && i < 3; ++i) {
        eng::TableViewCell* cell = list->cellAtIndex(i);
        auto* row = cell ? dynamic_cast<RankOtherItemLayer*>(cell->getChildByTag(RankListLayer::kRowTag)) : nullptr;
        if (!row) break;
        // A visible medal stands in for the rank number, so the place is taken from the index: row
        // 0 reads "medal 1", and a row without a medal shows its rank label.
        const bool medal = row->m_pSpRankStar && row->m_pSpRankStar->isVisible();
        out += (i ? "; " : "") + (medal ? "medal " + std::to_string(i + 1) : str(row->m_pLabRank)) + " " +
               str(row->m_pLabNickname) + " " + str(row->m_pLabCoinPoint);
    }
    return out.empty() ? "no rows" : out;
}

// Goes through the whole log and keeps the last match, or "" without one. The prefix has 9
// characters and the closing bracket is one more: "action(4,Hello)" has 15, so 5 are taken from
// position 9, "Hello".
std::string lastToast() {
    std::string text;
    for (const std::string& call : JavaPlatform::callLog())
        if (call.rfind("action(4,", 0) == 0) text = call.substr(9, call.size() - 10);
    return text;
}

// Gives the last payment call whole, with its arguments, or "nothing" when none was made.
std::string lastPay() {
    std::string text = "nothing";
    for (const std::string& call : JavaPlatform::callLog())
        if (call.rfind("pay(", 0) == 0) text = call;
    return text;
}

bool tap(eng::Node* root, const char* handler, const Trail& trail) {
    et::TapResult r = et::tapNode(et::findMenuItemByHandler(root, handler));
    if (!r) trail(std::string(handler) + " not tapped: " + r.error());
    return static_cast<bool>(r);
}

enum Step { kOpenRanks, kRanks, kRanksBack, kShop, kShopBack, kDone };
Step g_step = kOpenRanks;
// Counts the frames of the wait under way. It is cleared when the screen shows, so each step gets
// its full time.
int g_wait = 0;

}  // namespace

int visit(const Trail& trail) {
    const std::string now = shown();
    // A screen has a second (60 frames) to show after its tap.
    auto waitFor = [&](const char* cls) {
        if (now == cls) {
            g_wait = 0;
            return 1;
        }
        return ++g_wait > 60 ? -1 : 0;
    };
    switch (g_step) {
    case kOpenRanks:
        // Waits without a limit for the hall; the time limit applies from the next step on.
        if (now != "TableLayer") return 0;
        if (!tap(et::shownScreen(), "onRankClick", trail)) return -1;
        g_step = kRanks;
        return 0;
    case kRanks: {
        const int w = waitFor("RankListLayer");
        if (w <= 0) return w;
        et::advance(0.4f);  // the move-in
        auto* r = et::shownScreenAs<RankListLayer>();
        trail("rankings (RankListLayer), coins: " + topRows(r));
        if (RankSelfLayer* self = r->m_pRankSelf)
            trail("rankings: own coin rank " + str(self->m_pLabSelfCointRank) + ", points rank " +
                  str(self->m_pLabSelfPointRank));
        if (!tap(r, "onLevelClick", trail)) return -1;
        // The list is read straight after the tap, with no frame run in between, so the level rows
        // must be in place when the tap returns.
        trail("rankings, level: " + topRows(r));
        if (!tap(r, "onMRZXClick", trail)) return -1;
        // Without the day-star panel this part is skipped and the visit goes on.
        if (RankMRZXLayer* stars = r->m_pMRZX) {
            trail("rankings, day stars: recharge " + str(stars->m_pLabCZNickname) + " (" + str(stars->m_pLabCZCount) +
                  "), wins " + str(stars->m_pLabYQNickname) + " (" + str(stars->m_pLabYQCount) + ")");
            // The win star is a robot: the claim only tells whose it is.
            if (!tap(stars, "onCoinClick", trail)) return -1;
            // The answer to the claim is taken to be the newest toast in the log, so nothing else
            // may toast between the tap and this line.
            trail("rankings: a claim for another's star: " + lastToast());
        }
        if (!tap(r, "onBackClick", trail)) return -1;
        g_step = kRanksBack;
        return 0;
    }
    case kRanksBack: {
        const int w = waitFor("TableLayer");
        if (w <= 0) return w;
        et::advance(0.5f);  // the move-in and the back debounce
        if (!tap(et::shownScreen(), "onShopClick", trail)) return -1;
        g_step = kShop;
        return 0;
    }
    case kShop: {
        const int w = waitFor("ShopLayer");
        if (w <= 0) return w;
        et::advance(0.4f);
        auto* s = et::shownScreenAs<ShopLayer>();
        ShopItemLayer* first = nullptr;
        // Goods are recognised by type among the children, so other nodes in the layer do no harm.
        // Each tile is trailed, and the first in child order is the one bought.
        if (s->m_pShopLayer)
            for (eng::Node* n : s->m_pShopLayer->getChildren())
                if (auto* tile = dynamic_cast<ShopItemLayer*>(n)) {
                    if (!first) first = tile;
                    const bool badge = tile->m_pNodeFlag && tile->m_pNodeFlag->isVisible();
                    trail("shop (ShopLayer): " + str(tile->m_pLabName) + ", " + str(tile->m_pLabMonney) +
                          (badge ? ", badge " + str(tile->m_LabelFlag) : ""));
                }
        // Without a tile there is nothing to buy, which ends the visit as failed.
        if (!first) {
            trail("shop: no goods shown");
            return -1;
        }
        if (!tap(first, "onBuyClick", trail)) return -1;
        // The log is read right after the tap, so the payment call must have been made inside it.
        // "nothing" here means the purchase did not reach the Java side.
        trail("shop: bought one " + str(first->m_pLabName) + "; the Java side got " + lastPay());
        if (!tap(s, "onBackClick", trail)) return -1;
        g_step = kShopBack;
        return 0;
    }
    case kShopBack: {
        const int w = waitFor("TableLayer");
        if (w <= 0) return w;
        et::advance(0.4f);
        trail("back in the hall from the side screens");
        g_step = kDone;
        return 1;
    }
    case kDone:
        return 1;
    }
    return -1;
}

namespace {

// "id text" of each mail row, in list order.
std::string mails(MailLayer* m) {
    // Lists mail ids alone, such as "mail 5; mail 7", or "none". The kDeleted step compares
    // against this form, so a change to it must be made there too.
    std::string out;
    eng::TableView* list = m ? m->getList() : nullptr;
    const unsigned n = list ? list->numberOfCells() : 0;
    for (unsigned i = 0; i < n; ++i) {
        eng::TableViewCell* cell = list->cellAtIndex(i);
        auto* row = cell ? dynamic_cast<MailCell*>(cell->getChildByTag(MailLayer::kRowTag)) : nullptr;
        if (row) out += (out.empty() ? "" : "; ") + std::string("mail ") + std::to_string(row->getMailId());
    }
    return out.empty() ? "none" : out;
}

// No screen or no list counts as zero mails, which lets the steps test the count without checking
// for null first.
unsigned mailCount(MailLayer* m) { return m && m->getList() ? m->getList()->numberOfCells() : 0; }

enum MailStep { kToInfo, kToMail, kSystem, kCoins, kDeleted, kMailBack, kHelp, kDetail, kDetailBack, kHelpBack,
                kInfoBack, kMailDone };
MailStep g_mail = kToInfo;
int g_mailWait = 0;
// The number of rows just after the coin tab was tapped. kCoins takes a different number as the
// sign that the coin list has arrived, so the two lists must differ in length: with three mails in
// each, the wait would run out.
unsigned g_seen = 0;

}  // namespace

int mailAndHelp(const Trail& trail) {
    const std::string now = shown();
    // A screen or a reply has two seconds (120 frames).
    auto waitFor = [&](bool cond) {
        if (cond) {
            g_mailWait = 0;
            return 1;
        }
        // Frame 121 without the condition gives -1. The longer limit covers steps that wait for a
        // server's reply as well as a screen.
        return ++g_mailWait > 120 ? -1 : 0;
    };
    auto settle = [] { et::advance(0.5f); };  // a move-in and the back debounce
    switch (g_mail) {
    case kToInfo: {
        // Unlike the first step of visit(), this one has the time limit, because visit() has
        // already ended with the hall shown.
        const int w = waitFor(now == "TableLayer");
        if (w <= 0) return w;
        settle();
        if (!tap(et::shownScreen(), "onMyCenterClick", trail)) return -1;
        g_mail = kToMail;
        return 0;
    }
    case kToMail: {
        const int w = waitFor(now == "SelfInfoLayer");
        if (w <= 0) return w;
        settle();
        if (!tap(et::shownScreen(), "onMailClick", trail)) return -1;
        g_mail = kSystem;
        return 0;
    }
    case kSystem: {
        auto* m = et::shownScreenAs<MailLayer>();
        // The screen alone is not enough: its rows come with the reply, so the step waits until
        // there is at least one.
        const int w = waitFor(m && mailCount(m) > 0);
        if (w <= 0) return w;
        settle();
        trail("mail (MailLayer), system: " + mails(m));
        // The star claim in visit() uses the same handler name; the root passed to tap() decides
        // which item is found.
        if (!tap(m, "onCoinClick", trail)) return -1;
        g_seen = mailCount(m);
        g_mail = kCoins;
        return 0;
    }
    case kCoins: {
        auto* m = et::shownScreenAs<MailLayer>();
        // The coin list replaces the system list when its reply arrives.
        const int w = waitFor(m && !m->isSystemTab() && mailCount(m) != g_seen);
        if (w <= 0) return w;
        trail("mail, coins: " + mails(m));
        eng::TableViewCell* cell = m->getList()->cellAtIndex(0);
        auto* row = cell ? dynamic_cast<MailCell*>(cell->getChildByTag(MailLayer::kRowTag)) : nullptr;
        // The delete item is reached by position: the row's last child, then that node's first
        // child. A child added behind it in MailCell would send the tap elsewhere.
        eng::Node* del = row && !row->getChildren().empty() ? row->getChildren().back() : nullptr;
        et::TapResult r = et::tapNode(del && !del->getChildren().empty() ? del->getChildren().front() : nullptr);
        if (!r) {
            trail("mail delete not tapped: " + r.error());
            return -1;
        }
        trail("mail: deleted mail " + std::to_string(row->getMailId()));
        g_mail = kDeleted;
        return 0;
    }
    case kDeleted: {
        auto* m = et::shownScreenAs<MailLayer>();
        // The deletion's reply asks for the system mail again.
        const int w = waitFor(m && m->isSystemTab() && mailCount(m) > 0 && mails(m).find("mail 5") == 0);
        if (w <= 0) return w;
        trail("mail, reloaded: " + mails(m));
        if (!tap(m, "onBackClick", trail)) return -1;
        g_mail = kMailBack;
        return 0;
    }
    case kMailBack: {
        const int w = waitFor(now == "SelfInfoLayer");
        if (w <= 0) return w;
        settle();
        if (!tap(et::shownScreen(), "onHelpClick", trail)) return -1;
        g_mail = kHelp;
        return 0;
    }
    case kHelp: {
        const int w = waitFor(now == "HelpServiceLayer");
        if (w <= 0) return w;
        settle();
        if (!tap(et::shownScreen(), "onBPGZClick", trail)) return -1;
        g_mail = kDetail;
        return 0;
    }
    case kDetail: {
        auto* d = et::shownScreenAs<HelpDetailLayer>();
        // Waits by type, which also gives the pointer used to read the page.
        const int w = waitFor(d != nullptr);
        if (w <= 0) return w;
        trail("help (HelpDetailLayer): page " + std::to_string(d->getPage()) + " of " + std::to_string(d->pageCount()));
        // A drag 500 points to the left, which should bring the next page; the time run after it
        // lets the page settle before its number is read.
        et::drag(eng::Point(800, 300), eng::Point(300, 300));
        et::advance(0.3f);
        trail("help: dragged to page " + std::to_string(d->getPage()));
        if (!tap(d, "onBackClick", trail)) return -1;
        g_mail = kDetailBack;
        return 0;
    }
    case kDetailBack: {
        const int w = waitFor(now == "HelpServiceLayer");
        if (w <= 0) return w;
        settle();
        // The help is two screens deep, so the way back to the information centre takes a second
        // back tap, after the debounce has passed.
        if (!tap(et::shownScreen(), "onBackClick", trail)) return -1;
        g_mail = kHelpBack;
        return 0;
    }
    case kHelpBack: {
        const int w = waitFor(now == "SelfInfoLayer");
        if (w <= 0) return w;
        settle();
        if (!tap(et::shownScreen(), "onBackClick", trail)) return -1;
        g_mail = kInfoBack;
        return 0;
    }
    case kInfoBack: {
        const int w = waitFor(now == "TableLayer");
        if (w <= 0) return w;
        settle();
        trail("back in the hall from the mail and help");
        // From here on calls return 1 without a tap or a trail line.
        g_mail = kMailDone;
        return 1;
    }
    case kMailDone:
        return 1;
    }
    return -1;
}

}  // namespace hostside
