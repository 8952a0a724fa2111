/*
 * Offers a purchase or a change of screen, and reports to the opener from onExit and not from the
 * buttons. Whichever way the dialog leaves the scene, by purchase, outside touch or scene change,
 * it therefore passes the same report. The goods come from setData and wait in members until the
 * purchase button is pressed.
 */
#include "lobbylayer/common/AlertQuitLayer.h"

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameSoundEff.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/SceneControl.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/common/TouchBox.h"

bool AlertQuitLayer::init() {
    if (!Layer::init()) return false;
    // Touches are not switched on here: onEnter does that and onExit switches them off, so the
    // dialog takes them only while it is in the scene.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

AlertQuitLayer* AlertQuitLayer::read() {
    auto* p = eng::readLayoutAs<AlertQuitLayer>("AlertQuitLayer", g_strHallCcb + "AlertQuit.ccbi");
    if (!p) ENG_LOG_ERROR("the quit offer could not be read");
    return p;
}

void AlertQuitLayer::setTarget(eng::Ref* target, eng::SEL_MenuHandler close) {
    m_target = target;
    m_close = close;
}

void AlertQuitLayer::setData(int goodsId, int count, const std::string& text) {
    m_goodsId = goodsId;
    m_count = count;
    // The text goes straight into the bound label and is not stored, so this has to follow read.
    if (m_LabelTips) m_LabelTips->setString(text);
}

void AlertQuitLayer::onGetCoinClick(eng::Ref*) {
    // Removal can drop the last reference while this method is still running; the guard holds the
    // dialog until it returns.
    eng::RefGuard keep(this);
    GameSDK* sdk = g_lobby.getGameSDK();
    if (BaseGamePlat* plat = g_lobby.getGamePlat())
        plat->buyItem(m_goodsId, m_count, sdk ? sdk->getGameManager()->getUserId() : 0);
    removeFromParentAndCleanup(true);
}

void AlertQuitLayer::onQuitClick(eng::Ref*) {
    GameSoundEff::Instance()->playSoundEff(0);
    // No removal here: the dialog goes with the scene that is replaced, and its onExit then makes
    // the report.
    SceneControl::instance()->changeScene({SCENE_REPLACE, 1, ACTION_LEFT});
}

void AlertQuitLayer::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    if (m_pMenu) m_pMenu->setTouchPriority(kMenuPriority);
    if (m_ItemGet) m_ItemGet->setString(tipText("LOBBY_STR_GETCOINS"));
    if (m_ItemBack) m_ItemBack->setString(tipText("LOBBY_STR_BACK"));
}

void AlertQuitLayer::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
    // The report comes last, when the layer has finished leaving; the guard covers a handler that
    // lets go of the dialog.
    eng::RefGuard keep(this);
    if (m_target && m_close) (m_target->*m_close)(this);
}

bool AlertQuitLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    // Without a background every touch counts as outside. The opener is not called here, since the
    // removal leads to onExit.
    if (!m_pSpriteBg || !insideBox(m_pSpriteBg, touch->getLocation())) {
        eng::RefGuard keep(this);
        if (getParent()) removeFromParentAndCleanup(true);
    }
    return true;
}

bool AlertQuitLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
    BIND_MEMBER(this, "m_pSpriteBg", eng::Scale9Sprite*, m_pSpriteBg);
    BIND_MEMBER(this, "m_LabelTitle", eng::Label*, m_LabelTitle);
    BIND_MEMBER(this, "m_LabelTips", eng::Label*, m_LabelTips);
    BIND_MEMBER(this, "m_ItemGet", eng::Label*, m_ItemGet);
    BIND_MEMBER(this, "m_ItemBack", eng::Label*, m_ItemBack);
    return false;
}

eng::SEL_MenuHandler AlertQuitLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onGetCoinClick", AlertQuitLayer::onGetCoinClick);
    BIND_MENU_HANDLER(this, "onQuitClick", AlertQuitLayer::onQuitClick);
    return nullptr;
}
