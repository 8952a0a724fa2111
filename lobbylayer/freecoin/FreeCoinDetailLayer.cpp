/*
 * Lays separately read pages out on one strip and shows one of them by shifting the strip left by
 * whole window widths. A touch records where the finger and the strip were, its moves drag the
 * strip along, and its end hands a target page to setPage. After init, setPage is the one place
 * that changes the current page, and it also brings the strip to rest on it.
 */
#include "lobbylayer/freecoin/FreeCoinDetailLayer.h"

#include <cmath>

#include "core/app/ResFolders.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "lobbylayer/freecoin/FreeCoinPages.h"

namespace {

// Page is the class wanted back and Loader the one registered under the name cls, so the two have
// to belong together. The result is null, after a log line, when the layout yields no such page.
template <class Page, class Loader>
eng::Node* readPage(const char* cls, const char* file) {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader(cls, Loader::loader());
    Page* page = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<Page>(g_strHallCcb + file);
    if (!page) ENG_LOG("the layout %s gives no %s", file, cls);
    return page;
}

}  // namespace

bool FreeCoinDetailLayer::init() {
    if (!Layer::init()) return false;
    m_pageCount = kPageCount;
    m_page = 0;
    m_strip = eng::Layer::create();
    // Without a strip the layer still counts as made; setPage and ccTouchBegan check for it.
    if (!m_strip) return true;
    m_strip->ignoreAnchorPointForPosition(false);
    m_strip->setAnchorPoint(eng::Point(0, 0));
    m_strip->setPosition(eng::Point(0, 0));
    addChild(m_strip, kStripZ);
    const float w = eng::Director::getInstance()->getWinSize().width;
    eng::Node* pages[] = {readPage<FreeDJJLLayer, FreeDJJLLoader>("FreeDJJLLayer", "FreeDJJL.ccbi"),
                          readPage<FreePCBHLayer, FreePCBHLoader>("FreePCBHLayer", "FreePCBH.ccbi"),
                          readPage<FreeZXLBLayer, FreeZXLBLoader>("FreeZXLBLayer", "FreeZXLB.ccbi")};
    for (int i = 0; i < kPageCount; ++i) {
        // A page that could not be read leaves its slot blank and the others keep theirs, so page
        // numbers still match positions. In a window 960 wide, page 2 sits at 1920 and is shown
        // with the strip at -1920.
        if (!pages[i]) continue;
        pages[i]->ignoreAnchorPointForPosition(false);
        pages[i]->setAnchorPoint(eng::Point(0, 0));
        pages[i]->setPosition(eng::Point(i * w, 0));
        m_strip->addChild(pages[i]);
    }
    return true;
}

void FreeCoinDetailLayer::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void FreeCoinDetailLayer::onExit() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    Layer::onExit();
}

void FreeCoinDetailLayer::keyBackClicked() { onBackClick(nullptr); }

void FreeCoinDetailLayer::onBackClick(eng::Ref*) { eng::Director::getInstance()->popScene(); }

void FreeCoinDetailLayer::setPage(int page, bool animated) {
    // On the last page, 2, a turn to the left asks for 3 and falls back to 2, so the code below
    // returns the dragged strip to where it belongs.
    if (page < 0 || page >= m_pageCount) page = m_page;
    m_page = page;
    if (!m_strip) return;
    const float w = eng::Director::getInstance()->getWinSize().width;
    const eng::Point target(-page * w, m_strip->getPosition().y);
    // An earlier slide has to end first, or it would go on moving the strip away from the new
    // target.
    m_strip->stopAllActions();
    if (animated)
        m_strip->runAction(eng::MoveTo::create(kSlideTime, target));
    else
        m_strip->setPosition(target);
}

void FreeCoinDetailLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

bool FreeCoinDetailLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_strip) return false;
    m_touchStart = touch->getLocation();
    // A slide under way stops where the finger takes the strip.
    m_strip->stopAllActions();
    // Read after the stop, since the drag is measured from this spot, which may lie between two
    // pages.
    m_stripStart = m_strip->getPosition();
    return true;
}

void FreeCoinDetailLayer::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!m_strip) return;
    const float dx = touch->getLocation().x - m_touchStart.x;
    m_strip->setPosition(eng::Point(m_stripStart.x + dx, m_strip->getPosition().y));
}

void FreeCoinDetailLayer::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    const float dx = touch->getLocation().x - m_touchStart.x;
    int target = m_page;
    // Seen from page 1, a drag of -60 asks for page 2 and one of 60 for page 0, while -30 keeps
    // page 1 and only slides the strip back.
    if (std::fabs(dx) >= kTurnDrag) target = dx < 0 ? m_page + 1 : m_page - 1;
    setPage(target, true);
}

eng::SEL_MenuHandler FreeCoinDetailLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", FreeCoinDetailLayer::onBackClick);
    return nullptr;
}
