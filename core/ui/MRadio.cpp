/*
 * Keeps the picture shown apart from the stored selection. A touch changes only the picture and
 * calls back; m_selected changes only in setSelect, which leaves the owner free to clear the other
 * buttons of a group.
 */
#include "core/ui/MRadio.h"

#include "engine/Sprite.h"

MRadio* MRadio::create(std::string normal, std::string selected, eng::Ref* target, eng::SEL_MenuHandler selector,
                       int radioId) {
    MRadio* r = eng::createAndInit<MRadio>([&](MRadio* p) { return p->initWithFiles(normal, selected, radioId); });
    if (r) r->setCallback(target, selector);
    return r;
}

bool MRadio::initWithFiles(const std::string& normal, const std::string& selected, int radioId) {
    if (!MTouchLayer::init()) return false;
    m_normal = addLook(normal);
    m_selectedLook = addLook(selected);
    if (!m_normal || !m_selectedLook) return false;
    setContentSize(m_normal->getContentSize());
    m_radioId = radioId;
    show(false);
    return true;
}

void MRadio::show(bool selected) {
    m_normal->setVisible(!selected);
    m_selectedLook->setVisible(selected);
}

void MRadio::setSelect(bool selected) {
    m_selected = selected;
    show(selected);
}

// Brings the picture back in line with m_selected, in case a touch showed the button selected and
// the owner never confirmed it.
void MRadio::onEnter() {
    MTouchLayer::onEnter();
    show(m_selected);
}

bool MRadio::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!isVisibleInTree() || !hits(touch, m_normal)) return false;
    show(true);
    // Until the owner calls setSelect(true), every new touch calls back again.
    if (!m_selected) fire();
    return true;
}
