/*
 * Fills a layout-built popup from one PlayerInfo and closes it on an outside tap or the back key.
 * The layout reader hands the nodes over through onAssignMember, onNodeLoaded reports the gaps,
 * and later uses test their pointers, so an incomplete layout still opens. setUserDetail reads the
 * flag that decides on the user id, so setCanSeeID has to be called before it.
 */
#include "Classes/GameLayer/UserDetailLayer.h"

#include <algorithm>
#include <cstdio>

#include "core/config/GameConfig.h"
#include "core/config/LangUtil.h"
#include "core/util/Util.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"

namespace {

eng::Texture2D* picture(const std::string& path) { return eng::TextureCache::getInstance()->addImage(path); }

}  // namespace

void UserDetailLayer::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Hides whatever id text the layout carries. If the flag is set after this has run,
    // setUserDetail shows the label again.
    if (!m_canSeeId && m_pLabID) m_pLabID->setVisible(false);
    const std::string font = g_pLangUtil ? g_pLangUtil->getStr("HD_STR_FONT") : std::string();
    for (eng::Label* l : {m_pLabNickname.get(), m_pLabID.get(), m_pCoin.get(), m_pLabLevel.get(), m_pLabWin.get(),
                          m_pLabLose.get(), m_pLabDraw.get(), m_pLabWinRate.get()})
        if (l) l->setFontName(font);
}

void UserDetailLayer::onExit() {
    Layer::onExit();
    setTouchEnabled(false);
    setKeypadEnabled(false);
}

void UserDetailLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool UserDetailLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    // Without a background there is no outside to tap: the touch is claimed, and the popup stays
    // open.
    if (!m_pSpBG) return true;
    const eng::Point p = convertTouchToNodeSpace(touch);
    const eng::Size& s = m_pSpBG->getContentSize();
    const eng::Point& a = m_pSpBG->getAnchorPoint();
    const eng::Point& at = m_pSpBG->getPosition();
    // The anchor shift turns the position into the lower-left corner: a 400 by 300 background
    // anchored at 0.5, 0.5 and placed at 480, 320 covers x 280 to 680 and y 170 to 470. The touch
    // point is in this layer's space, so the background has to be a direct, unscaled child.
    if (!eng::Rect(at.x - s.width * a.x, at.y - s.height * a.y, s.width, s.height).containsPoint(p))
        removeFromParentAndCleanup(true);
    // The closing tap is claimed as well. Use no member after the removal, which can free this
    // layer.
    return true;
}

void UserDetailLayer::keyBackClicked() { removeFromParentAndCleanup(true); }

bool UserDetailLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpBG", eng::Scale9Sprite*, m_pSpBG);
    BIND_MEMBER(this, "m_pSpHead", eng::Sprite*, m_pSpHead);
    BIND_MEMBER(this, "m_pSpSex", eng::Sprite*, m_pSpSex);
    BIND_MEMBER(this, "m_pLabWinRate", eng::Label*, m_pLabWinRate);
    BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
    BIND_MEMBER(this, "m_pLabID", eng::Label*, m_pLabID);
    BIND_MEMBER(this, "m_pCoin", eng::Label*, m_pCoin);
    BIND_MEMBER(this, "m_pLabLevel", eng::Label*, m_pLabLevel);
    BIND_MEMBER(this, "m_pLabWin", eng::Label*, m_pLabWin);
    BIND_MEMBER(this, "m_pLabLose", eng::Label*, m_pLabLose);
    BIND_MEMBER(this, "m_pLabDraw", eng::Label*, m_pLabDraw);
    BIND_MEMBER(this, "m_pSpriteVIP", eng::Sprite*, m_pSpriteVIP);
    return false;
}

void UserDetailLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    ENG_CHECK_MEMBER(m_pSpBG);
    ENG_CHECK_MEMBER(m_pSpHead);
    ENG_CHECK_MEMBER(m_pSpSex);
    ENG_CHECK_MEMBER(m_pLabWinRate);
    ENG_CHECK_MEMBER(m_pLabNickname);
    ENG_CHECK_MEMBER(m_pLabID);
    ENG_CHECK_MEMBER(m_pCoin);
    ENG_CHECK_MEMBER(m_pLabLevel);
    ENG_CHECK_MEMBER(m_pLabWin);
    ENG_CHECK_MEMBER(m_pLabLose);
    ENG_CHECK_MEMBER(m_pLabDraw);
    ENG_CHECK_MEMBER(m_pSpriteVIP);
}

int UserDetailLayer::winRate(int wins, int losses, int draws) {
    int n = wins + losses + draws;
    // 0 / 0 would be NaN, whose cast to int is undefined.
    if (n == 0) return 0;
    // Dividing as float keeps the fraction: 1 win and 2 losses give 33.3, cut to 33, where integer
    // division would give 0.
    return static_cast<int>(static_cast<float>(wins) / static_cast<float>(n) * 100.f);
}

void UserDetailLayer::setUserDetail(PlayerInfo info) {
    // Levels above 9 share one badge: level 12 loads VIP9.png. At 0 or below the badge is left as
    // it is.
    if (m_pSpriteVIP && info.vipLv > 0) {
        char name[48];
        snprintf(name, sizeof(name), "Hall/common/VIP%d.png", std::min(info.vipLv, 9));
        if (eng::Texture2D* t = picture(name)) m_pSpriteVIP->setTexture(t);
        m_pSpriteVIP->setVisible(true);
    }
    if (m_pLabNickname) m_pLabNickname->setString(splitHeadString(info.nickName.c_str(), 8, ".."));
    // Ids and coins in full: the shared decimal helper cuts at 8 characters.
    if (m_canSeeId && m_pLabID) {
        m_pLabID->setVisible(true);
        m_pLabID->setString(std::to_string(info.userId));
    }
    if (m_pCoin) m_pCoin->setString(std::to_string(info.coin));
    if (m_pLabWinRate) m_pLabWinRate->setString(std::to_string(winRate(info.win, info.loss, info.equal)) + "%");
    if (m_pLabLevel && g_pGameConfig) {
        LevelInfo level = g_pGameConfig->getLevel(info.points);
        m_pLabLevel->setString(level.level + level.levelname);
    }
    if (m_pSpSex)
        if (eng::Texture2D* t =
                picture(info.sex != 0 ? "Hall/common/user_detail_man.png" : "Hall/common/user_detail_lady.png"))
            m_pSpSex->setTexture(t);
}

void UserDetailLayer::setHeadText(eng::Texture2D* texture) {
    if (m_pSpHead && texture) m_pSpHead->setTexture(texture);
}
