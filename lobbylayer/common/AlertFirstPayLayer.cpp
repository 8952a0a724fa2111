/*
 * Sells fixed goods through the platform and tells the opener that the offer is over. The price
 * buttons all go through buy, which orders, marks the purchase, reports and removes the popup. A
 * touch outside the background only reports, leaving the removal to the opener. Both paths share
 * reportClose, whose flag lets a single report through.
 */
#include "lobbylayer/common/AlertFirstPayLayer.h"

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "lobbylayer/common/TouchBox.h"

bool AlertFirstPayLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

AlertFirstPayLayer* AlertFirstPayLayer::read() {
    auto* p = eng::readLayoutAs<AlertFirstPayLayer>("AlertFirstPayLayer", g_strHallCcb + "AlertFirstPay.ccbi");
    if (!p) ENG_LOG_ERROR("the first-purchase offer could not be read");
    return p;
}

void AlertFirstPayLayer::setTarget(eng::Ref* target, eng::SEL_MenuHandler close) {
    m_target = target;
    m_close = close;
}

void AlertFirstPayLayer::reportClose() {
    if (m_closeReported) return;
    // Set before the call, so that a handler which leads back here does not get a second report.
    m_closeReported = true;
    if (m_target && m_close) (m_target->*m_close)(this);
}

void AlertFirstPayLayer::buy(int goodsId, int count) {
    // The close handler may remove the popup, so it is kept alive until the last line.
    eng::RefGuard keep(this);
    GameSDK* sdk = g_lobby.getGameSDK();
    BaseGamePlat* plat = g_lobby.getGamePlat();
    if (plat) plat->buyItem(goodsId, count, sdk ? sdk->getGameManager()->getUserId() : 0);
    // Set before the report so that the handler can already ask isPurchased. It says that a price
    // button was pressed, not that the payment went through.
    m_purchased = true;
    reportClose();
    removeFromParentAndCleanup(true);
}

void AlertFirstPayLayer::on2YuanClick(eng::Ref*) { buy(7, 1); }
void AlertFirstPayLayer::on30YuanClick(eng::Ref*) { buy(5, 1); }
void AlertFirstPayLayer::on50YuanClick(eng::Ref*) { buy(6, 1); }
// Two of the goods that on50YuanClick orders once.
void AlertFirstPayLayer::on100YuanClick(eng::Ref*) { buy(6, 2); }

void AlertFirstPayLayer::onEnter() {
    Layer::onEnter();
    // One below the layer's own priority: the buttons get a touch before the layer swallows it.
    if (m_pMenu) m_pMenu->setTouchPriority(kMenuPriority);
}

bool AlertFirstPayLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_pSpriteBg) {
        // No background to hit: any touch closes, and the opener hears of it.
        eng::RefGuard keep(this);
        reportClose();
        // The handler may already have taken the popup out of its parent.
        if (getParent()) removeFromParentAndCleanup(true);
        return true;
    }
    // After the first report further touches outside do nothing, and the popup stays until the
    // opener removes it.
    if (!insideBox(m_pSpriteBg, touch->getLocation())) reportClose();
    return true;
}

bool AlertFirstPayLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
    BIND_MEMBER(this, "m_pSpriteBg", eng::Scale9Sprite*, m_pSpriteBg);
    return false;
}

eng::SEL_MenuHandler AlertFirstPayLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "on2YuanClick", AlertFirstPayLayer::on2YuanClick);
    BIND_MENU_HANDLER(this, "on30YuanClick", AlertFirstPayLayer::on30YuanClick);
    BIND_MENU_HANDLER(this, "on50YuanClick", AlertFirstPayLayer::on50YuanClick);
    BIND_MENU_HANDLER(this, "on100YuanClick", AlertFirstPayLayer::on100YuanClick);
    return nullptr;
}
