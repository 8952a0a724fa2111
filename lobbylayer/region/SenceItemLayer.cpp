/*
 * Fills a scene tile read from a layout and counts down to its next fare. setItemInfo sets the
 * fixed facts, and setDate then shows the remaining fares or, with none left, stores the seconds
 * to wait. A one-second tick started in onEnter turns those seconds into text. onEnter hides the
 * fare labels, so setDate has to follow it for them to be seen.
 */
#include "lobbylayer/region/SenceItemLayer.h"

#include "core/app/ResFolders.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/region/TilePress.h"

SenceItemLayer* SenceItemLayer::read() {
    auto* t = eng::readLayoutAs<SenceItemLayer>("SenceItemLayer", g_strHallCcb + "SenceItem.ccbi");
    if (!t) ENG_LOG_ERROR("the scene tile could not be read");
    return t;
}

void SenceItemLayer::setSenceBack(eng::Ref* target, eng::SEL_MenuHandler selector) {
    m_target = target;
    m_selector = selector;
}

void SenceItemLayer::setItemInfo(const TableConfig& config) {
    m_sceneId = config.scenetype;
    m_config = config;
    if (m_SenceName) m_SenceName->setString(config.desc);
    if (m_pFare) m_pFare->setString("");
    if (m_pUpLowCoins)
        m_pUpLowCoins->setString(coinRange(config.goldlower, config.goldup, tipText("STR_SENCE_UPCOINS")));
    // A flag of 2 loads "flat_2.png". The texture is tried first, so a file that fails to load
    // leaves the layout's own flag picture in place, as a negative flag does.
    if (config.flag >= 0) {
        const std::string file = g_strHallTableScene + "flat_" + std::to_string(config.flag) + ".png";
        if (eng::TextureCache::getInstance()->addImage(file) && m_pFlagBg) {
            m_pFlagBg->setPicture(file);
            m_pFlagBg->setVisible(true);
        }
    }
}

void SenceItemLayer::setDate(int, int remain, int next) {
    if (m_pFare) {
        for (eng::Node* n : {static_cast<eng::Node*>(m_pSenceFare.get()), static_cast<eng::Node*>(m_pFare.get()),
                             static_cast<eng::Node*>(m_pText2.get())})
            if (n) n->setVisible(true);
        m_pFare->setString(std::to_string(remain));
    }
    // The wait is turned into a number of seconds once, here; afterwards the ticks alone count it
    // down.
    if (remain < 1) m_countdown = secondsToFare(next);
}

// Shows the value before lowering it: from 3, three ticks show 3, 2 and 1, and later ticks return
// at once. The last text then stays until setDate is called again.
void SenceItemLayer::onTimeGiftTime(float) {
    if (m_countdown <= 0) return;
    if (m_pSenceFare) m_pSenceFare->setString(tipText("STR_NEXT"));
    if (m_pText2) m_pText2->setVisible(false);
    if (m_pFare) m_pFare->setString(countdownText(m_countdown));
    --m_countdown;
}

void SenceItemLayer::onSenceClick(eng::Ref*) {
    if (m_target && m_selector) {
        // The selector may drop the last other reference to this tile, so one is held until it
        // returns.
        eng::RefGuard keep(this);
        (m_target->*m_selector)(this);
    }
}

// Without a background in the layout the size is zero.
eng::Size SenceItemLayer::tileSize() const { return m_pSenceBg ? m_pSenceBg->getContentSize() : eng::Size(); }

void SenceItemLayer::onEnter() {
    Layer::onEnter();
    schedule(schedule_selector(SenceItemLayer::onTimeGiftTime), 1.f);
    const std::string font = tipText("HD_STR_FONT");
    for (eng::Label* l : {m_pSenceFare.get(), m_pCoinsIn.get(), m_pUpLowCoins.get(), m_pFare.get()})
        if (l) l->setFontName(font);
    // The fare labels stay hidden until setDate has a count to show, and this happens again at
    // each entry.
    for (eng::Label* l : {m_pSenceFare.get(), m_pFare.get(), m_pText2.get()})
        if (l) l->setVisible(false);
}

bool SenceItemLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_SenceName", eng::Label*, m_SenceName);
    BIND_MEMBER(this, "m_pSenceBg", eng::Sprite*, m_pSenceBg);
    BIND_MEMBER(this, "m_pCoinsIn", eng::Label*, m_pCoinsIn);
    BIND_MEMBER(this, "m_pUpLowCoins", eng::Label*, m_pUpLowCoins);
    BIND_MEMBER(this, "m_pSenceFare", eng::Label*, m_pSenceFare);
    BIND_MEMBER(this, "m_pFare", eng::Label*, m_pFare);
    BIND_MEMBER(this, "m_pText2", eng::Label*, m_pText2);
    BIND_MEMBER(this, "m_pText1", eng::Label*, m_pText1);
    BIND_MEMBER(this, "m_pNodeFlag", eng::Node*, m_pNodeFlag);
    BIND_MEMBER(this, "m_pFlagBg", eng::Sprite*, m_pFlagBg);
    return false;
}

// A selector name other than this one gives null.
eng::SEL_MenuHandler SenceItemLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onSenceClick", SenceItemLayer::onSenceClick);
    return nullptr;
}
