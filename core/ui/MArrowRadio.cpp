/*
 * A tab whose whole look follows from m_selected. Touches and outside callers both go through
 * setSelect, which stores the flag and lets show() redraw the three pictures. Only a touch calls
 * back; setSelect from code changes the look silently.
 */
#include "core/ui/MArrowRadio.h"

#include "engine/Sprite.h"

MArrowRadio* MArrowRadio::create(std::string background, std::string middle, std::string arrow, eng::Ref* target,
                                 eng::SEL_MenuHandler selector) {
    MArrowRadio* r = eng::createAndInit<MArrowRadio>(
        [&](MArrowRadio* p) { return p->initWithFiles(background, middle, arrow); });
    if (r) r->setCallback(target, selector);
    return r;
}

bool MArrowRadio::initWithFiles(const std::string& background, const std::string& middle, const std::string& arrow) {
    if (!MTouchLayer::init()) return false;
    m_bg = eng::Sprite::create(background);
    m_middle = eng::Sprite::create(middle);
    m_arrow = eng::Sprite::create(arrow);
    if (!m_bg || !m_middle || !m_arrow) return false;
    eng::Size size = m_bg->getContentSize();
    m_bg->setAnchorPoint(eng::Point(0, 0));
    m_middle->setPosition(eng::Point(size.width / 2, size.height / 2));
    // The anchor is the middle of the arrow's top edge, so the arrow hangs below the background,
    // outside the content size set here.
    m_arrow->setAnchorPoint(eng::Point(0.5f, 1.f));
    m_arrow->setPosition(eng::Point(size.width / 2, 0));
    addChild(m_bg);
    addChild(m_middle);
    addChild(m_arrow);
    setContentSize(size);
    show();
    return true;
}

void MArrowRadio::show() {
    m_bg->setVisible(m_selected);
    m_arrow->setVisible(m_selected);
    m_middle->setColor(m_selected ? m_selectedColor : m_unselectedColor);
}

void MArrowRadio::setSelect(bool selected) {
    m_selected = selected;
    show();
}

void MArrowRadio::setColor(const eng::Color3B& unselected, const eng::Color3B& selected) {
    m_unselectedColor = unselected;
    m_selectedColor = selected;
    show();
}

bool MArrowRadio::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    // The background is hidden while unselected; its box is still the tab's area.
    if (!isVisibleInTree() || !hits(touch, m_bg)) return false;
    // The old state is read before setSelect overwrites it, so touching a tab that is already
    // selected keeps it selected and does not call back again.
    bool was = m_selected;
    setSelect(true);
    if (!was) fire();
    return true;
}
