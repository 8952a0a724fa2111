/*
 * Shows two gift amounts and closes on its button. The layout reader binds the labels, the menu
 * and the click handler by name, so setHuaFei and setCoin take effect only after read.
 */
#include "lobbylayer/common/NewerGiveLayer.h"

#include "core/app/ResFolders.h"
#include "core/util/Util.h"
#include "engine/Log.h"

bool NewerGiveLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

NewerGiveLayer* NewerGiveLayer::read() {
    auto* p = eng::readLayoutAs<NewerGiveLayer>("NewerGiveLayer", g_strHallCcb + "NewGive.ccbi");
    if (!p) ENG_LOG_ERROR("the newcomer gift could not be read");
    return p;
}

void NewerGiveLayer::setHuaFei(int fare) {
    if (m_LabelHuaFei) m_LabelHuaFei->setString(int2decimal(fare));
}

void NewerGiveLayer::setCoin(int coins) {
    if (m_LabelCoin) m_LabelCoin->setString(int2decimal(coins));
}

// Removal may drop the last reference to this layer, so nothing that uses its members may follow
// it without a guard.
void NewerGiveLayer::onGameStartClick(eng::Ref*) { removeFromParentAndCleanup(true); }

void NewerGiveLayer::onEnter() {
    Layer::onEnter();
    if (m_pMenuGameStar) m_pMenuGameStar->setTouchPriority(kMenuPriority);
}

bool NewerGiveLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return true; }

// The quoted names must match those in the layout file. A member whose name is absent there stays
// null, and the setters and onEnter then skip it.
bool NewerGiveLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pMenuGameStar", eng::Menu*, m_pMenuGameStar);
    BIND_MEMBER(this, "m_LabelHuaFei", eng::Label*, m_LabelHuaFei);
    BIND_MEMBER(this, "m_LabelCoin", eng::Label*, m_LabelCoin);
    return false;
}

eng::SEL_MenuHandler NewerGiveLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onGameStartClick", NewerGiveLayer::onGameStartClick);
    return nullptr;
}
