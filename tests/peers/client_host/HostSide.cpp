#include "tests/peers/client_host/HostSide.h"

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "engine/Testing.h"
#include "engine/TestingRes.h"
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

std::string str(eng::Label* l) { return l ? l->getString() : "?"; }

// "1. First 20000; 2. ..." of the list's first three rows.
std::string topRows(RankListLayer* r) {
    std::string out;
    eng::TableView* list = r->getList();
    for (unsigned i = 0; list && i < 3; ++i) {
        eng::TableViewCell* cell = list->cellAtIndex(i);
        auto* row = cell ? dynamic_cast<RankOtherItemLayer*>(cell->getChildByTag(RankListLayer::kRowTag)) : nullptr;
        if (!row) break;
        const bool medal = row->m_pSpRankStar && row->m_pSpRankStar->isVisible();
        out += (i ? "; " : "") + (medal ? "medal " + std::to_string(i + 1) : str(row->m_pLabRank)) + " " +
               str(row->m_pLabNickname) + " " + str(row->m_pLabCoinPoint);
    }
    return out.empty() ? "no rows" : out;
}

std::string lastToast() {
    std::string text;
    for (const std::string& call : JavaPlatform::callLog())
        if (call.rfind("action(4,", 0) == 0) text = call.substr(9, call.size() - 10);
    return text;
}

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
        trail("rankings, level: " + topRows(r));
        if (!tap(r, "onMRZXClick", trail)) return -1;
        if (RankMRZXLayer* stars = r->m_pMRZX) {
            trail("rankings, day stars: recharge " + str(stars->m_pLabCZNickname) + " (" + str(stars->m_pLabCZCount) +
                  "), wins " + str(stars->m_pLabYQNickname) + " (" + str(stars->m_pLabYQCount) + ")");
            // The win star is a robot: the claim only tells whose it is.
            if (!tap(stars, "onCoinClick", trail)) return -1;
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
        if (s->m_pShopLayer)
            for (eng::Node* n : s->m_pShopLayer->getChildren())
                if (auto* tile = dynamic_cast<ShopItemLayer*>(n)) {
                    if (!first) first = tile;
                    const bool badge = tile->m_pNodeFlag && tile->m_pNodeFlag->isVisible();
                    trail("shop (ShopLayer): " + str(tile->m_pLabName) + ", " + str(tile->m_pLabMonney) +
                          (badge ? ", badge " + str(tile->m_LabelFlag) : ""));
                }
        if (!first) {
            trail("shop: no goods shown");
            return -1;
        }
        if (!tap(first, "onBuyClick", trail)) return -1;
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

}  // namespace hostside
