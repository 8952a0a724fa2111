/*
 * Shows the current day of a seven-day gift and claims it with one button. The layout reader
 * creates the layer and binds labels, menu and click handler by name; setLoginGive then fills the
 * labels, so it must follow read. The click sends the request and closes without waiting for an
 * answer.
 */
#include "lobbylayer/common/NewSevenDaysLayer.h"

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/manager/GameSDK.h"
#include "core/util/Util.h"
#include "engine/Log.h"

bool NewSevenDaysLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

NewSevenDaysLayer* NewSevenDaysLayer::read() {
    auto* p = eng::readLayoutAs<NewSevenDaysLayer>("NewSevenDaysLayer", g_strHallCcb + "NewSevenDays.ccbi");
    if (!p) ENG_LOG_ERROR("the seven-day gift could not be read");
    return p;
}

void NewSevenDaysLayer::setLoginGive(const NewSevenQuery& query) {
    for (const NewSevenDay& row : query.days) {
        // With rows for day 1 in state 2 and day 2 in state 1 giving 800, the labels read 2 and
        // 800. If no row is in state 1, they keep their present texts.
        if (row.state != 1) continue;
        if (m_LabelDays) m_LabelDays->setString(int2decimal(row.day));
        if (m_LabelCoins) m_LabelCoins->setString(int2decimal(row.giving));
    }
}

void NewSevenDaysLayer::onOkClick(eng::Ref*) {
    eng::RefGuard keep(this);
    // Without an SDK no request goes out, but the popup still closes.
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->getGameManager()->reqNewer7Day();
    removeFromParentAndCleanup(true);
}

void NewSevenDaysLayer::onEnter() {
    Layer::onEnter();
    // Set here because init runs before the layout binds the menu. The menu must come ahead of the
    // layer, which would otherwise swallow the button's touches.
    if (m_pMenuOk) m_pMenuOk->setTouchPriority(kMenuPriority);
}

bool NewSevenDaysLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return true; }

bool NewSevenDaysLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_LabelStatic1", eng::Label*, m_LabelStatic1);
    BIND_MEMBER(this, "m_LabelStatic2", eng::Label*, m_LabelStatic2);
    BIND_MEMBER(this, "m_LabelStatic3", eng::Label*, m_LabelStatic3);
    BIND_MEMBER(this, "m_LabelDays", eng::Label*, m_LabelDays);
    BIND_MEMBER(this, "m_LabelCoins", eng::Label*, m_LabelCoins);
    BIND_MEMBER(this, "m_LabelHuaFei", eng::Label*, m_LabelHuaFei);
    BIND_MEMBER(this, "m_ItemOk", eng::MenuItem*, m_ItemOk);
    BIND_MEMBER(this, "m_pMenuOk", eng::Menu*, m_pMenuOk);
    return false;
}

eng::SEL_MenuHandler NewSevenDaysLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onOkClick", NewSevenDaysLayer::onOkClick);
    return nullptr;
}
