// The free-coins and information-centre layouts read with their real
// loaders: no reader error or warning, every member each class binds there.
#include <functional>

#include "SideFixture.h"
#include "core/app/ResFolders.h"
#include "lobbylayer/freecoin/FreeCoinDetailLayer.h"
#include "lobbylayer/freecoin/FreeCoinItemLayer.h"
#include "lobbylayer/freecoin/FreeCoinLayer.h"
#include "lobbylayer/freecoin/FreeCoinPages.h"
#include "lobbylayer/infocenter/ChangeHeadLayer.h"
#include "lobbylayer/infocenter/ModiNikeNameLayer.h"
#include "lobbylayer/infocenter/SelfInfoLayer.h"

namespace {

// Loads each layout as the game does and checks the node that comes out: its class, its bound
// members, the log written while reading and the menu handlers. Each case pairs a read function
// with a check that casts the node to its own class, and one loop runs them all. A member missing
// from a layout shows up as a null pointer, a handler as a failed lookup. Last come the sizes of
// two pictures that have to fit each other.
TEST_F(ScreenTest, TheProfileLayoutsReadWholeWithTheirLoaders) {
    start();
    struct Case {
        const char* cls;
        // Screens pass their own preLoad; the parts go through readPart, which is given the class,
        // its loader and the layout file.
        std::function<eng::Node*()> read;
        std::function<bool(eng::Node*)> complete;
        std::vector<const char*> handlers;
    };
    const Case cases[] = {
        {"FreeCoinLayer", &FreeCoinLayer::preLoad,
         [](eng::Node* n) {
             auto* f = static_cast<FreeCoinLayer*>(n);
             return f->m_pSpButtomBG && f->m_pFreeCoinsItem && f->m_pListPt;
         },
         {"onBackClick"}},
        {"FreeCoinItemLayer", [] { return readPart<FreeCoinItemLayer, FreeCoinItemLoader>("FreeCoinItemLayer", "FreeCoinItem.ccbi"); },
         [](eng::Node* n) {
             auto* r = static_cast<FreeCoinItemLayer*>(n);
             return r->m_pSpIcon && r->m_spBG && r->m_pLabTitle && r->m_pLabContent;
         },
         {}},
        {"FreeCoinDetailLayer",
         [] { return readPart<FreeCoinDetailLayer, FreeCoinDetailLoader>("FreeCoinDetailLayer", "FreeCoinDetail.ccbi"); },
         [](eng::Node* n) {
             auto* d = static_cast<FreeCoinDetailLayer*>(n);
             // The count is checked before the children are indexed. The three pages must keep
             // their order, FreeDJJLLayer, FreePCBHLayer, FreeZXLBLayer, and the middle one sits
             // at x 960, one page width to the right.
             if (!d->getStrip() || d->getStrip()->getChildrenCount() != 3) return false;
             auto* p = dynamic_cast<FreePCBHLayer*>(d->getStrip()->getChildren()[1]);
             return p && p->getPosition().x == 960.f && p->m_LabelStatic1 && p->m_LabelStatic2 && p->m_LabelStatic3 &&
                    p->m_LabelStatic4 && p->m_LabelStatic5 && p->m_LabelStatic6 && p->m_LabelCount &&
                    p->m_LabelGiving && p->m_LabelLimit &&
                    dynamic_cast<FreeDJJLLayer*>(d->getStrip()->getChildren()[0]) &&
                    dynamic_cast<FreeZXLBLayer*>(d->getStrip()->getChildren()[2]);
         },
         {"onBackClick"}},
        {"SelfInfoLayer", &SelfInfoLayer::preLoad,
         [](eng::Node* n) {
             auto* s = static_cast<SelfInfoLayer*>(n);
             return s->m_pSpHead && s->m_pLabNickname && s->m_pLabID && s->m_pLabCoin && s->m_pS9SBg &&
                    s->m_pLabLevel && s->m_pLabLevelPro && s->m_sptProgressTop && s->m_pLabWin && s->m_pLabPeace &&
                    s->m_pLabWinRate && s->m_pSpriteVIP && s->m_LabelStatic0 && s->m_LabelStatic1 &&
                    s->m_LabelStatic2 && s->m_LabelStatic3;
         },
         {"onBackClick", "onLogoutClick", "onMailClick", "onHelpClick", "onVelmoClick", "onModiyClick", "onModifyClick",
          "onMoreCoinClick", "onMyGiveChick"}},
        {"ModiNikeNameLayer", [] { return readPart<ModiNikeNameLayer, ModiNikeNameLoader>("ModiNikeNameLayer", "ModiNikeName.ccbi"); },
         [](eng::Node* n) {
             auto* d = static_cast<ModiNikeNameLayer*>(n);
             return d->m_pStaticLab1 && d->m_pStaticLab2 && d->m_pStaticLab3 && d->m_pStaticLab4 && d->m_pStaticLab5 &&
                    d->m_pMenu;
         },
         {"onOkClick", "onCancelClick"}},
        {"ChangeHeadLayer", [] { return readPart<ChangeHeadLayer, ChangeHeadLoader>("ChangeHeadLayer", "ChangeHead.ccbi"); },
         [](eng::Node* n) {
             auto* c = static_cast<ChangeHeadLayer*>(n);
             // Items count from 0, so a non-null item 19 means that the twentieth head exists.
             return c->m_pMenuItemLeft && c->m_pMenuItemRight && c->m_pMenuLayer && c->m_LabelStatic1 && c->m_ItemOk &&
                    c->m_ItemCancel && c->getItem(19);
         },
         {"onOkClick", "onCancleClick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // Made before the read and anew in each round, so it holds the messages of this layout and
        // not those of the case before.
        et::LogCapture log;
        eng::Node* node = c.read();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(et::className(node), c.cls);
        EXPECT_TRUE(c.complete(node));
        // Priorities are ordered, so anything below Warn may be logged; a message at Warn or above
        // fails and is printed.
        for (const auto& entry : log.entries()) EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
        // The names have to match the layouts letter by letter, odd spellings such as
        // onCancleClick and onMyGiveChick included. Changing one here alone makes the lookup
        // return null.
        for (const char* h : c.handlers) EXPECT_NE(et::findMenuItemByHandler(node, h), nullptr) << h;
    }
    // The frame of a head is the size of the heads.
    eng::Sprite* head = eng::Sprite::create("Hall/common/head/head_0.png");
    eng::Sprite* frame = eng::Sprite::create("Hall/common/head/change_head_bg.png");
    ASSERT_TRUE(head && frame);
    // Width and height are compared separately, so a failure tells which side differs.
    EXPECT_EQ(head->getContentSize().width, frame->getContentSize().width);
    EXPECT_EQ(head->getContentSize().height, frame->getContentSize().height);
}

}  // namespace
