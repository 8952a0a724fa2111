/*
 * Fills one list row from a FreeCoinInfo, turning its two language keys into texts on the way.
 * init makes a spare detail label, onAssignMember takes the parts the layout offers, and
 * detailLabel chooses between the two labels when setInfo writes. setInfo may run again on the
 * same row, as happens when the table reuses a cell.
 */
#include "lobbylayer/freecoin/FreeCoinItemLayer.h"

#include "engine/Director.h"
#include "lobbylayer/common/Tips.h"

bool FreeCoinItemLayer::init() {
    if (!Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The text box follows the window: 1000 by 600 gives 590 by 75 points.
    m_ownContent = eng::Label::create("", "", 28, eng::Size(0.59f * win.width, 0.125f * win.height),
                                      eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
    if (m_ownContent) {
        m_ownContent->setPosition(eng::Point(0.5f * win.width, 0.08f * win.height));
        m_ownContent->setColor(eng::Color3B(79, 79, 79));
        addChild(m_ownContent, 10);
    }
    return true;
}

void FreeCoinItemLayer::setInfo(const FreeCoinInfo& info) {
    m_info = info;
    if (m_pSpIcon) m_pSpIcon->setPicture(info.picture);
    if (m_pLabTitle) m_pLabTitle->setString(tipText(info.titleKey));
    if (eng::Label* l = detailLabel()) l->setString(tipText(info.detailKey));
}

bool FreeCoinItemLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpIcon", eng::Sprite*, m_pSpIcon);
    BIND_MEMBER(this, "m_spBG", eng::Sprite*, m_spBG);
    BIND_MEMBER(this, "m_pLabTitle", eng::Label*, m_pLabTitle);
    BIND_MEMBER(this, "m_pLabContent", eng::Label*, m_pLabContent);
    return false;
}
