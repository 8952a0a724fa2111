/*
 * Builds one selectable head picture and turns a tap on it into a callback with the item as
 * sender. A touch arms the item, moving too far disarms it, and lifting the finger calls the
 * selector only while it is still armed. The item does not select itself: its owner calls
 * setSelect.
 */
#include "lobbylayer/infocenter/ChangeHeadItem.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

ChangeHeadItem* ChangeHeadItem::create(const std::string& head, const std::string& frame, eng::Ref* target,
                                       eng::SEL_CallFuncO selector) {
    return eng::createAndInit<ChangeHeadItem>(
        [&](ChangeHeadItem* item) { return item->initWithFiles(head, frame, target, selector); });
}

bool ChangeHeadItem::initWithFiles(const std::string& head, const std::string& frame, eng::Ref* target,
                                   eng::SEL_CallFuncO selector) {
    if (!Layer::init()) return false;
    m_target = target;
    m_selector = selector;
    m_head = eng::Sprite::create(head);
    if (m_head) {
        m_head->setPosition(eng::Point(0, 0));
        addChild(m_head, 10);
        const eng::Size s = m_head->getContentSize();
        const eng::Point a = m_head->getAnchorPoint();
        const eng::Point p = m_head->getPosition();
        // The touch area in the item's own coordinates: a 100 x 80 picture with a centred anchor
        // gives (-50, -40, 100, 80).
        m_rect = eng::Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
    }
    m_frame = eng::Sprite::create(frame);
    if (m_frame) {
        m_frame->setPosition(eng::Point(0, 0));
        m_frame->setVisible(false);
        addChild(m_frame, 0);
    }
    // The chooser spaces its columns and rows by this size.
    setContentSize(m_rect.size);
    return true;
}

void ChangeHeadItem::setSelect(bool on) {
    if (m_frame) m_frame->setVisible(on);
}

void ChangeHeadItem::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
}

void ChangeHeadItem::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

void ChangeHeadItem::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool ChangeHeadItem::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    // The conversion follows the item as the list scrolls; m_start stays in the unconverted
    // coordinates that the moves are compared in.
    if (!m_rect.containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    m_armed = true;
    m_start = touch->getLocation();
    return true;
}

void ChangeHeadItem::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    const float half = 0.5f * m_rect.size.width;
    const eng::Point p = touch->getLocation();
    // Once disarmed, moving back does not arm it again. Half the width limits both directions.
    if (std::fabs(p.x - m_start.x) > half || std::fabs(p.y - m_start.y) > half) m_armed = false;
}

void ChangeHeadItem::ccTouchEnded(eng::Touch*, eng::Event*) {
    if (!m_armed) return;
    m_armed = false;
    if (m_target && m_selector) (m_target->*m_selector)(this);
}
