/*
 * Moves one wide content layer sideways by whole window widths to show the help pages. A touch
 * records where the finger and the content start, each sideways move places the content relative
 * to that start, and the end of the touch picks a page for setPage to slide to. The opener uses
 * setPage too, without the slide, to choose the first page. Button and back key both leave by
 * popping the director's scene, not through the scene control.
 */
#include "lobbylayer/help/HelpDetailLayer.h"

#include <cmath>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

void HelpDetailLayer::onEnter() {
    // A plain layer's entry: none of the base screen's.
    eng::Layer::onEnter();
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void HelpDetailLayer::onExit() {
    eng::Layer::onExit();
    setTouchEnabled(false);
    setKeypadEnabled(false);
}

void HelpDetailLayer::onKeyBack() { onBackClick(nullptr); }

void HelpDetailLayer::onBackClick(eng::Ref*) { eng::Director::getInstance()->popScene(); }

int HelpDetailLayer::pageCount() const {
    const float w = eng::Director::getInstance()->getWinSize().width;
    if (!m_pDetailLayer || w <= 0) return 0;
    // Truncates to whole pages: content 3900 wide in a 1280 window gives 3.
    return static_cast<int>(m_pDetailLayer->getContentSize().width / w);
}

void HelpDetailLayer::setPage(int page, bool animate) {
    // An out-of-range page becomes the current one, so a drag past either end slides the content
    // back into place.
    if (page < 0 || page >= pageCount()) page = m_page;
    m_page = page;
    if (!m_pDetailLayer) return;
    const float w = eng::Director::getInstance()->getWinSize().width;
    const eng::Point target(-w * page, m_pDetailLayer->getPosition().y);
    // A slide still running would go on moving the content against the new target.
    m_pDetailLayer->stopAllActions();
    if (animate)
        m_pDetailLayer->runAction(eng::MoveTo::create(kSlideTime, target));
    else
        m_pDetailLayer->setPosition(target);
}

void HelpDetailLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

bool HelpDetailLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    m_touchStart = touch->getLocation();
    if (m_pDetailLayer) m_contentStart = m_pDetailLayer->getPosition();
    return true;
}

void HelpDetailLayer::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    const float dx = touch->getLocation().x - m_touchStart.x;
    const float dy = touch->getLocation().y - m_touchStart.y;
    if (std::fabs(dx) < kMinDrag || std::fabs(dy) >= std::fabs(dx)) return;
    if (m_pDetailLayer) m_pDetailLayer->setPosition(eng::Point(m_contentStart.x + dx, m_pDetailLayer->getPosition().y));
}

void HelpDetailLayer::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    const float dx = touch->getLocation().x - m_touchStart.x;
    const float w = eng::Director::getInstance()->getWinSize().width;
    int page = m_page;
    // In a window 1000 wide a turn needs 300: from page 1, dx = 350 goes to page 0 and dx = -350
    // to page 2.
    if (std::fabs(dx) >= kMinDrag && std::fabs(dx) >= kTurnShare * w) page = dx > 0 ? m_page - 1 : m_page + 1;
    setPage(page, true);
}

bool HelpDetailLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pDetailLayer", eng::Layer*, m_pDetailLayer);
    return false;
}

eng::SEL_MenuHandler HelpDetailLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", HelpDetailLayer::onBackClick);
    return nullptr;
}
