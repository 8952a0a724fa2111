/*
 * A two-state box driven by three flags: m_selected is the value, m_touchVisible says whether it
 * takes part in touches, and m_armed marks a touch that may still toggle it. A touch arms it in
 * ccTouchBegan and the toggle happens in ccTouchEnded. Setting the selection from code redraws
 * without calling back.
 */
#include "core/ui/MCheck.h"

#include "engine/Sprite.h"

MCheck* MCheck::create(std::string normal, std::string selected, std::string third, eng::Ref* target,
                       eng::SEL_MenuHandler selector, int checkId) {
    MCheck* c = eng::createAndInit<MCheck>(
        [&](MCheck* p) { return p->initWithFiles(normal, selected, third, checkId); });
    if (c) c->setCallback(target, selector);
    return c;
}

MCheck* MCheck::create(std::string normal, std::string selected, eng::Ref* target, eng::SEL_MenuHandler selector,
                       int checkId) {
    return create(normal, selected, normal, target, selector, checkId);
}

bool MCheck::initWithFiles(const std::string& normal, const std::string& selected, const std::string& third,
                           int checkId) {
    if (!MTouchLayer::init()) return false;
    m_normal = addLook(normal);
    m_selectedLook = addLook(selected);
    m_third = addLook(third);
    if (!m_normal || !m_selectedLook || !m_third) return false;
    setContentSize(m_normal->getContentSize());
    m_checkId = checkId;
    show();
    return true;
}

// Exactly one of the three pictures is visible for any mix of flags; the third one wins over the
// selection, which is kept meanwhile.
void MCheck::show() {
    m_third->setVisible(!m_touchVisible);
    m_normal->setVisible(m_touchVisible && !m_selected);
    m_selectedLook->setVisible(m_touchVisible && m_selected);
}

void MCheck::setSelect(bool selected) {
    m_selected = selected;
    show();
}

void MCheck::setTouchVisible(bool visible) {
    m_touchVisible = visible;
    // Disarming here stops a touch already under way from toggling the box, even if it is made
    // touch-visible again before that touch ends.
    if (!visible) m_armed = false;
    show();
}

bool MCheck::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_touchVisible || !isVisibleInTree() || !hits(touch, m_normal)) return false;
    m_armed = true;
    return true;
}

void MCheck::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    if (m_armed && !hits(touch, m_normal)) m_armed = false;
}

void MCheck::ccTouchEnded(eng::Touch*, eng::Event*) {
    if (!m_armed || !m_touchVisible) return;
    m_armed = false;
    // The selection changes before the callback, so isSelect() already gives the new value there.
    setSelect(!m_selected);
    fire();
}

void MCheck::ccTouchCancelled(eng::Touch*, eng::Event*) { m_armed = false; }
