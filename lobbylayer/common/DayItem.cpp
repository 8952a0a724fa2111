/*
 * Reads one calendar cell from its layout and switches its parts on and off. The setters test
 * their node first, so a cell whose layout lacks one still shows the rest.
 */
#include "lobbylayer/common/DayItem.h"

#include "core/app/ResFolders.h"
#include "core/util/Util.h"
#include "engine/Log.h"

DayItem* DayItem::read() {
    auto* item = eng::readLayoutAs<DayItem>("DayItem", g_strHallCcb + "ContinueDay.ccbi");
    if (!item) ENG_LOG_ERROR("the calendar cell could not be read");
    return item;
}

// A false sign leaves the mark as it is and does not hide it, and a negative day leaves the
// number's text alone; showSign(false) takes a mark off.
void DayItem::setData(int day, bool sign) {
    if (day >= 0 && m_dayNum) m_dayNum->setString(int2string(day));
    if (sign) showSign(true);
}

void DayItem::showBg(bool on) {
    if (m_pSpriteBg) m_pSpriteBg->setVisible(on);
}

void DayItem::setSevenDay(bool on) {
    if (m_sevenSign) m_sevenSign->setVisible(on);
}

void DayItem::showSign(bool on) {
    if (m_daSign) m_daSign->setVisible(on);
}

eng::Size DayItem::getItemSize() const { return m_pSpriteBg ? m_pSpriteBg->getContentSize() : eng::Size(); }

bool DayItem::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpriteBg", eng::Sprite*, m_pSpriteBg);
    BIND_MEMBER(this, "m_daSign", eng::Sprite*, m_daSign);
    BIND_MEMBER(this, "m_sevenSign", eng::Sprite*, m_sevenSign);
    BIND_MEMBER(this, "m_dayNum", eng::Label*, m_dayNum);
    return false;
}
