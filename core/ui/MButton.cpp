/*
 * Tracks one touch through m_pressed and swaps two pictures to match it. ccTouchBegan sets the
 * flag, leaving the button or a cancel clears it, and ccTouchEnded calls back only if it is still
 * set.
 */
#include "core/ui/MButton.h"

#include "engine/Sprite.h"

MButton* MButton::create(std::string normal, std::string pressed, eng::Ref* target, eng::SEL_MenuHandler selector,
                         int buttonId) {
    MButton* b = eng::createAndInit<MButton>([&](MButton* p) { return p->initWithFiles(normal, pressed, buttonId); });
    if (b) b->setCallback(target, selector);
    return b;
}

bool MButton::initWithFiles(const std::string& normal, const std::string& pressed, int buttonId) {
    if (!MTouchLayer::init()) return false;
    m_normal = addLook(normal);
    m_pressedLook = addLook(pressed);
    if (!m_normal || !m_pressedLook) return false;
    setContentSize(m_normal->getContentSize());
    m_buttonId = buttonId;
    show(false);
    return true;
}

void MButton::show(bool pressed) {
    m_pressed = pressed;
    m_normal->setVisible(!pressed);
    m_pressedLook->setVisible(pressed);
}

bool MButton::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!isVisibleInTree() || !hits(touch, m_normal)) return false;
    show(true);
    return true;
}

void MButton::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    // Only ccTouchBegan presses, so a finger that slides off and back on stays released.
    if (m_pressed && !hits(touch, m_normal)) show(false);
}

void MButton::ccTouchEnded(eng::Touch*, eng::Event*) {
    if (!m_pressed) return;
    // Released before the callback runs, so the callback finds isPressed() false.
    show(false);
    fire();
}

void MButton::ccTouchCancelled(eng::Touch*, eng::Event*) { show(false); }
