// The side screens' layouts read with their real loaders: no reader error
// or warning, and every member each class binds is in its layout.
#include <functional>

#include "SideFixture.h"
#include "core/app/ResFolders.h"
#include "lobbylayer/help/HelpDetailLayer.h"
#include "lobbylayer/help/HelpLayer.h"
#include "lobbylayer/help/HelpServiceLayer.h"
#include "lobbylayer/mail/MailLayer.h"
#include "lobbylayer/rank/RankListLayer.h"
#include "lobbylayer/rank/RankOtherItemLayer.h"
#include "lobbylayer/shop/ShopItemLayer.h"
#include "lobbylayer/shop/ShopLayer.h"

namespace {

// Each case reads one layout through its screen's preLoad, or through readPart for a single list
// item or part, then checks the node's class, its bound members and the log. A second table reads
// the four full screens again and looks up their menu handlers by name. A layout edit that drops
// or renames a member or handler fails here under the class name.
TEST_F(ScreenTest, TheSideScreenLayoutsReadWholeWithTheirLoaders) {
    start();
    struct Case {
        // Serves both as the trace label and as the class name the node must report.
        const char* cls;
        // A std::function lets the static preLoad functions and the readPart lambdas stand in one
        // table.
        std::function<eng::Node*()> read;
        // Every member the class binds, bound.
        std::function<bool(eng::Node*)> complete;
    };
    const Case cases[] = {
        {"RankListLayer", &RankListLayer::preLoad,
         [](eng::Node* n) {
             auto* s = static_cast<RankListLayer*>(n);
             RankSelfLayer* p = s->m_pRankSelf;
             // The two inner layers have members of their own. The long condition tests p and z
             // before reaching into them, so a missing inner layer gives false and not a null
             // access.
             RankMRZXLayer* z = s->m_pMRZX;
             return s->m_pMenuItemCoin && s->m_pMenuItemPoint && s->m_pMenuItemMRZX && s->m_pListLayer &&
                    s->m_pSpRankBG && s->m_pNode && p && p->m_selfbg && p->m_pSpSelfHead && p->m_pLabSelfNickname &&
                    p->m_pLabSelfCoin && p->m_pLabSelfPoint && p->m_pLabSelfCointRank && p->m_pLabSelfPointRank &&
                    p->m_pSpSelfCoinState && p->m_pSpSelfPointState && z && z->m_pLabCZNickname &&
                    z->m_pSpCZHeadIcon && z->m_pLabCZCount && z->m_pLabYQNickname && z->m_pSpYQHeadIcon &&
                    z->m_pLabYQCount;
         }},
        {"RankOtherItemLayer", [] { return readPart<RankOtherItemLayer, RankOtherItemLoader>("RankOtherItemLayer", "RankOtherItem.ccbi"); },
         [](eng::Node* n) {
             // A list row is not a screen and is read as a part. Its members are checked like
             // those of a screen.
             auto* r = static_cast<RankOtherItemLayer*>(n);
             return r->m_pSpRankStar && r->m_pSpRankBG && r->m_pLabRank && r->m_pSpHead && r->m_pLabNickname &&
                    r->m_pSpCoinPoint && r->m_pLabCoinPoint && r->m_pSpLevelState;
         }},
        {"MailLayer", &MailLayer::preLoad,
         [](eng::Node* n) {
             auto* m = static_cast<MailLayer*>(n);
             return m->m_pMenuItemSys && m->m_pMenuItemCoin && m->m_pSpButtomBG && m->m_LabelStatic1;
         }},
        {"HelpServiceLayer", &HelpServiceLayer::preLoad,
         [](eng::Node* n) {
             auto* h = static_cast<HelpServiceLayer*>(n);
             // The order matters: m_pHelpLayer has to be tested before its m_pMenu is read.
             return h->m_pSpServiceBG && h->m_pHelpLayer && h->m_pHelpLayer->m_pMenu;
         }},
        {"HelpDetailLayer", [] { return readPart<HelpDetailLayer, HelpDetailLoader>("HelpDetailLayer", "HelpDetail.ccbi"); },
         [](eng::Node* n) { return static_cast<HelpDetailLayer*>(n)->m_pDetailLayer != nullptr; }},
        {"ShopLayer", &ShopLayer::preLoad,
         [](eng::Node* n) {
             auto* s = static_cast<ShopLayer*>(n);
             // The package's shop has the page layout: no m_pNode.
             return s->m_pShopLayer && s->m_LabelStatic1 && s->m_LabelStatic2 && !s->m_pNode;
         }},
        {"ShopItemLayer", [] { return readPart<ShopItemLayer, ShopItemLoader>("ShopItemLayer", "ShopItem.ccbi"); },
         [](eng::Node* n) {
             auto* t = static_cast<ShopItemLayer*>(n);
             // The badge's node, background and label are checked too, since the shop's tiles use
             // them for flagged goods.
             return t->m_pLabName && t->m_pSpIcon && t->m_pLabTip && t->m_pLabMonney && t->m_pShopItemBg &&
                    t->m_pNodeFlag && t->m_pFlagBg && t->m_LabelFlag;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // Made anew for each case and before the read, so it holds this layout's messages and none
        // from an earlier case.
        et::LogCapture log;
        eng::Node* node = c.read();
        // Stops the test on null, because the checks below work on the node itself.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(et::className(node), c.cls);
        EXPECT_TRUE(c.complete(node));
        // Each entry pairs a priority with its text. Anything below Warn may be logged; a warning
        // or worse fails and prints its message.
        for (const auto& entry : log.entries()) EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
    }
    // Each screen's handlers are in its layout.
    const std::pair<eng::Node* (*)(), std::vector<const char*>> handlers[] = {
        {&RankListLayer::preLoad, {"onBackClick", "onCoinClick", "onLevelClick", "onMRZXClick", "onMoneyClick"}},
        {&MailLayer::preLoad, {"onBackClick", "onFreshClick", "onSystemClick", "onCoinClick"}},
        {&HelpServiceLayer::preLoad,
         {"onBackClick", "onJBWFClick", "onBPGZClick", "onTSPXClick", "onMCJSClick", "onDJSMClick"}},
        {&ShopLayer::preLoad, {"onBackClick", "onShopHelpClick"}},
    };
    for (const auto& h : handlers) {
        // The layout is read once more here, so this check shares no node with the cases above.
        eng::Node* root = h.first();
        // A missing handler is reported by name and the loop goes on, so one run lists every
        // handler that is absent.
        for (const char* name : h.second) EXPECT_NE(et::findMenuItemByHandler(root, name), nullptr) << name;
    }
}

}  // namespace
