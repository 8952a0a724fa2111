/*
 * Fills the day-star panel from one TodayStar record and handles the two claim buttons. The record
 * is kept in m_star, since a later click needs the star's user id and nickname. Both buttons end
 * in claim, which compares that id with the current user and either sends the request or shows a
 * hint through the platform object.
 */
#include "lobbylayer/rank/RankMRZXLayer.h"

#include "core/app/Lobby.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "engine/Log.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/rank/RankOtherItemLayer.h"

void RankMRZXLayer::setMRZXInfo(const TodayStar& star) {
    m_star = star;
    if (m_pLabCZNickname) m_pLabCZNickname->setString(star.nickNameCz);
    if (m_pLabYQNickname) m_pLabYQNickname->setString(star.nickNameYq);
    // The count texts are built from language patterns, so without the language table these two
    // labels keep their previous text.
    if (g_pLangUtil) {
        if (m_pLabCZCount) m_pLabCZCount->setString(g_pLangUtil->getStr("PRE_RECHARGE", "%d", star.coinCz));
        if (m_pLabYQCount) m_pLabYQCount->setString(g_pLangUtil->getStr("PRE_WIN", "%d", star.coinYq));
    }
    if (m_pSpCZHeadIcon) m_pSpCZHeadIcon->setPicture(rankHeadPicture(star.picUrlCz));
    if (m_pSpYQHeadIcon) m_pSpYQHeadIcon->setPicture(rankHeadPicture(star.picUrlYq));
}

void RankMRZXLayer::onMoneyClick(eng::Ref*) { claim(m_star.userIdCz, m_star.nickNameCz, 1); }

void RankMRZXLayer::onCoinClick(eng::Ref*) { claim(m_star.userIdYq, m_star.nickNameYq, 2); }

void RankMRZXLayer::claim(int starUserId, const std::string& nickname, int fareType) {
    GameSDK* sdk = g_lobby.getGameSDK();
    IGameManager* m = sdk ? sdk->getGameManager() : nullptr;
    if (!m) return;
    // The star's own click sends the fare type to the server. Any other player gets the
    // RANK_GET_TIPS text with the star's nickname, and no request is sent. Without a manager the
    // user cannot be identified, so the click is dropped above.
    if (starUserId == m->getUserId()) {
        m->reqStarFare(fareType);
        return;
    }
    if (BaseGamePlat* plat = g_lobby.getGamePlat())
        plat->doAction(4, g_pLangUtil ? g_pLangUtil->getStr("RANK_GET_TIPS", "%s", nickname.c_str()) : "");
}

bool RankMRZXLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pLabCZNickname", eng::Label*, m_pLabCZNickname);
    BIND_MEMBER(this, "m_pSpCZHeadIcon", eng::Sprite*, m_pSpCZHeadIcon);
    BIND_MEMBER(this, "m_pLabCZCount", eng::Label*, m_pLabCZCount);
    BIND_MEMBER(this, "m_pLabYQNickname", eng::Label*, m_pLabYQNickname);
    BIND_MEMBER(this, "m_pSpYQHeadIcon", eng::Sprite*, m_pSpYQHeadIcon);
    BIND_MEMBER(this, "m_pLabYQCount", eng::Label*, m_pLabYQCount);
    return false;
}

eng::SEL_MenuHandler RankMRZXLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onMoneyClick", RankMRZXLayer::onMoneyClick);
    BIND_MENU_HANDLER(this, "onCoinClick", RankMRZXLayer::onCoinClick);
    return nullptr;
}
