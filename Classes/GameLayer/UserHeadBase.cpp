/*
 * Switches one seat between a free seat, an empty place and a seated player, and reports taps on
 * it. Each look starts from allDisable and shows at most one layer, while m_empty and a user id of
 * -1 record that nobody sits here. To seat a player, call setVisible(true), setUserSit and
 * setUserInfo in this order: the first empties a head without a player, and the second hides the
 * VIP badge that the third may show.
 */
#include "Classes/GameLayer/UserHeadBase.h"

#include <algorithm>

#include "core/app/Lobby.h"
#include "core/util/Util.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"

namespace {

void hide(eng::Node* n) {
    if (n) n->setVisible(false);
}

}  // namespace

UserHeadBase::UserHeadBase() { m_info.userId = -1; }

bool UserHeadBase::init() {
    if (!Layer::init()) return false;
    m_info.userId = -1;
    m_empty = true;
    return true;
}

void UserHeadBase::setVisible(bool visible) {
    Layer::setVisible(visible);
    // Showing a head that has no player also hides its seat layer, so a free seat needs
    // setCanSitdown after setVisible(true).
    if (!visible || m_info.userId < 0) setNotSeat();
}

void UserHeadBase::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    hide(m_pLabBobo);
    setNickname("");
    allDisable();
    setBobo(0);
    // Down 40 and up 40, one second each: the moves cancel out, so the arrow does not drift
    // however long the loop runs.
    if (m_pSpriteArrow)
        m_pSpriteArrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::MoveBy::create(1.0f, eng::Point(0, -40)), eng::MoveBy::create(1.0f, eng::Point(0, 40)))));
    setBanker(false);
    setOther(false);
    hide(m_pSpriteVIP);
}

void UserHeadBase::onExit() {
    Layer::onExit();
    setTouchEnabled(false);
}

void UserHeadBase::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool UserHeadBase::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    // An empty head declines the touch and leaves it to other listeners.
    if (!m_pSpHeadIcon || m_empty || !isVisible() || !m_target || !m_touchSelector) return false;
    const eng::Point p = convertTouchToNodeSpace(touch);
    const eng::Size& s = m_pSpHeadIcon->getContentSize();
    const eng::Point& a = m_pSpHeadIcon->getAnchorPoint();
    const eng::Point& at = m_pSpHeadIcon->getPosition();
    eng::Rect area(at.x - s.width * a.x, at.y - s.height * a.y, s.width, s.height);
    // The icon's position is compared with a point in this head's space, so the icon's parent must
    // share the head's origin and scale.
    if (!area.containsPoint(p)) return false;
    (m_target->*m_touchSelector)(this);
    return true;
}

bool UserHeadBase::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSeatLayer", eng::Layer*, m_pSeatLayer);
    BIND_MEMBER(this, "m_pSpriteArrow", eng::Sprite*, m_pSpriteArrow);
    BIND_MEMBER(this, "m_pSpSeatDisable", eng::Sprite*, m_pSpSeatDisable);
    BIND_MEMBER(this, "m_pHeadLayer", eng::Layer*, m_pHeadLayer);
    BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
    BIND_MEMBER(this, "m_pLabBobo", eng::Label*, m_pLabBobo);
    BIND_MEMBER(this, "m_pSpHeadIcon", eng::Sprite*, m_pSpHeadIcon);
    BIND_MEMBER(this, "m_pSpriteVIP", eng::Sprite*, m_pSpriteVIP);
    return false;
}

eng::SEL_MenuHandler UserHeadBase::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onSeatClick", UserHeadBase::onSeatClick);
    return nullptr;
}

void UserHeadBase::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    ENG_CHECK_MEMBER(m_pSeatLayer);
    ENG_CHECK_MEMBER(m_pSpriteArrow);
    ENG_CHECK_MEMBER(m_pSpSeatDisable);
    ENG_CHECK_MEMBER(m_pHeadLayer);
    ENG_CHECK_MEMBER(m_pLabNickname);
    ENG_CHECK_MEMBER(m_pLabBobo);
    ENG_CHECK_MEMBER(m_pSpHeadIcon);
    ENG_CHECK_MEMBER(m_pSpriteVIP);
}

void UserHeadBase::onSeatClick(eng::Ref*) {
    if (m_target && m_sitSelector) (m_target->*m_sitSelector)(this);
}

void UserHeadBase::setNickname(const std::string& text) {
    if (!m_pLabNickname) return;
    // The clamp comes before the cast: a limit of -1 would turn into 4294967295 as a 32-bit
    // unsigned value.
    m_pLabNickname->setString(splitHeadString(text.c_str(), static_cast<unsigned>(std::max(m_nickLimit, 0)), ".."));
    m_pLabNickname->setVisible(true);
}

void UserHeadBase::setHeadIcon(int index) {
    if (!m_pSpHeadIcon) return;
    if (eng::Texture2D* t = eng::TextureCache::getInstance()->addImage(g_lobby.getHeadPath(index))) {
        m_pSpHeadIcon->setTexture(t);
        m_pSpHeadIcon->setVisible(true);
    }
    // Done even if the picture did not load, because a seat with a player must not offer the sit
    // button.
    hide(m_pSeatLayer);
}

void UserHeadBase::allDisable() {
    hide(m_pSpSeatDisable);
    hide(m_pSeatLayer);
    hide(m_pHeadLayer);
    hide(m_pSpriteVIP);
}

void UserHeadBase::setNotSeat() {
    m_empty = true;
    // Only the id is dropped. The other fields of m_info keep the last player's values, so test
    // isEmpty before using getInfo.
    m_info.userId = -1;
    allDisable();
}

void UserHeadBase::setCanSitdown() {
    m_empty = true;
    m_info.userId = -1;
    allDisable();
    if (m_pSeatLayer) m_pSeatLayer->setVisible(true);
}

void UserHeadBase::setUserSit() {
    // On a head that was empty the user id stays -1 until setUserInfo; a setVisible(true) in
    // between would empty it again.
    m_empty = false;
    allDisable();
    if (m_pHeadLayer) m_pHeadLayer->setVisible(true);
}

void UserHeadBase::setUserInfo(const PlayerInfo& info) {
    m_info = info;
    m_empty = false;
    setNickname(info.nickName);
    setVipLevel(info.vipLv);
}

void UserHeadBase::setVipLevel(int level) {
    // A level below 1 does not hide a badge already shown; allDisable does that.
    if (!m_pSpriteVIP || level < 1) return;
    char name[48];
    snprintf(name, sizeof(name), "Hall/common/VIP%d.png", std::min(level, 9));
    if (eng::Texture2D* t = eng::TextureCache::getInstance()->addImage(name)) m_pSpriteVIP->setTexture(t);
    m_pSpriteVIP->setVisible(true);
}

void UserHeadBase::setCallBack(eng::Ref* target, eng::SEL_CallFuncN sit, eng::SEL_CallFuncN touch) {
    m_target = target;
    m_sitSelector = sit;
    m_touchSelector = touch;
}

eng::Texture2D* UserHeadBase::getHeadText() const { return m_pSpHeadIcon ? m_pSpHeadIcon->getTexture() : nullptr; }
