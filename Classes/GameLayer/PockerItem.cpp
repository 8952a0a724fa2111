/*
 * Wraps one QLPoker in a layer that turns a tap into a callback. A press covers the card and sets
 * m_pressed, moves can only clear that flag, and the release calls the target if it is still set.
 */
#include "Classes/GameLayer/PockerItem.h"

#include <cmath>

#include "Classes/GameLayer/QLPoker.h"
#include "engine/TouchDispatcher.h"

PockerItem* PockerItem::create(eng::Ref* target, uint8_t value, const std::string& name, eng::SEL_CallFuncN click,
                               int slotIndex) {
    PockerItem* item = new PockerItem();
    if (!item->initWithCard(target, value, name, click, slotIndex)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool PockerItem::initWithCard(eng::Ref* target, uint8_t value, const std::string& name, eng::SEL_CallFuncN click,
                              int slotIndex) {
    if (!eng::Layer::init()) return false;
    m_card = QLPoker::create(value);
    if (!m_card) return false;
    float w = m_card->getWidth();
    float h = m_card->getHeight();
    // Shifted by half its size, so the item's position is the card's centre. A card 90 by 120 sits
    // at (-45, -60), and the touch rectangle covers the same area.
    m_card->setPosition(-w / 2, -h / 2);
    addChild(m_card);
    m_touchRect = eng::Rect(-w / 2, -h / 2, w, h);
    m_target = target;
    m_click = click;
    m_slotIndex = slotIndex;
    m_name = name;
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void PockerItem::setSelect(bool on) {
    if (on) m_card->setSelectTouch();
    else m_card->setUnSelectTount();
}

bool PockerItem::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_touchRect.containsPoint(convertTouchToNodeSpace(touch))) {
        m_pressed = false;
        return false;
    }
    m_pressed = true;
    setSelect(true);
    m_pressPoint = touch->getLocation();
    return true;
}

void PockerItem::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    // Sliding off the card ends the tap for good: coming back does not set m_pressed again.
    if (!m_touchRect.containsPoint(convertTouchToNodeSpace(touch))) m_pressed = false;
    eng::Point p = touch->getLocation();
    // The drag limit applies inside the card too. At a width of 90, moving 30 along either axis
    // from the press point cancels the tap.
    float limit = m_card->getWidth() / 3;
    if (std::fabs(p.x - m_pressPoint.x) >= limit || std::fabs(p.y - m_pressPoint.y) >= limit) {
        m_pressed = false;
        setSelect(false);
        return;
    }
    setSelect(m_pressed);
}

void PockerItem::ccTouchEnded(eng::Touch*, eng::Event*) {
    // The cover goes before the call, since the target may remove this item in its callback; no
    // member is used after it.
    setSelect(false);
    if (m_pressed && m_target && m_click) (m_target->*m_click)(this);
}

// A cancelled press is no click.
void PockerItem::ccTouchCancelled(eng::Touch*, eng::Event*) {
    m_pressed = false;
    setSelect(false);
}
