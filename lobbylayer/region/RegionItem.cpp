/*
 * Makes a button of a picture by swapping its file as a touch enters and leaves. init measures the
 * touch rectangle from the normal picture, the touch handlers keep m_press current, and a release
 * calls the target only if m_press still holds. Touches arrive between onEnter and onExit.
 */
#include "lobbylayer/region/RegionItem.h"

#include "core/app/ResFolders.h"
#include "engine/Log.h"

RegionItem* RegionItem::create(const std::string& normal, const std::string& touched, eng::Ref* target,
                               eng::SEL_MenuHandler selector) {
    return eng::createWithInit<RegionItem>(normal, touched, target, selector);
}

bool RegionItem::init(const std::string& normal, const std::string& touched, eng::Ref* target,
                      eng::SEL_MenuHandler selector) {
    if (!Layer::init()) return false;
    m_normal = normal;
    m_touched = touched;
    m_target = target;
    m_selector = selector;
    m_picture = eng::Sprite::create(g_strHallTableScene + normal);
    if (!m_picture) {
        ENG_LOG("play-type picture %s not loaded", normal.c_str());
        // An empty sprite replaces a picture that fails to load, so later calls can use m_picture
        // unchecked.
        m_picture = eng::Sprite::create();
    }
    m_picture->setPosition(eng::Point(0, 0));
    addChild(m_picture);
    m_press.rect = boxOf(m_picture);
    setContentSize(m_press.rect.size);
    setTouchPriority(0);
    setSwallowsTouches(true);
    return true;
}

void RegionItem::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
}

void RegionItem::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

void RegionItem::showPicture(bool touched) { m_picture->setPicture(g_strHallTableScene + (touched ? m_touched : m_normal)); }

bool RegionItem::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_press.began(this, touch)) return false;
    showPicture(true);
    return true;
}

void RegionItem::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    m_press.moved(this, touch);
    showPicture(m_press.pressed);
}

void RegionItem::ccTouchEnded(eng::Touch*, eng::Event*) {
    showPicture(false);
    if (m_press.pressed && m_target && m_selector) {
        // Cleared before the call, so the selector already sees isPressed() as false.
        m_press.pressed = false;
        // The selector may remove this tile from the scene; the guard keeps it alive for the write
        // to m_press that follows.
        eng::RefGuard keep(this);
        (m_target->*m_selector)(this);
    }
    m_press.pressed = false;
}

void RegionItem::ccTouchCancelled(eng::Touch*, eng::Event*) {
    m_press.pressed = false;
    showPicture(false);
}
