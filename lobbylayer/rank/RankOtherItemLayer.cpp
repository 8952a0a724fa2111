/*
 * Fills one row of the ranking table and supplies the picture helpers that the own-rank and
 * day-star panels also use. The table reuses rows, so setRankList and setRankState must both run
 * for each new entry, and they set visibility both ways to leave nothing of the previous entry
 * behind.
 */
#include "lobbylayer/rank/RankOtherItemLayer.h"

#include <cstdlib>

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/util/Util.h"

// Works on the sign alone: 5 gives the up picture, 0 the unchanged one and -2 the down one.
std::string rankTrendPicture(int change) {
    const char* name = change > 0 ? "rank_level_up.png" : change == 0 ? "rank_level_null.png" : "rank_level_down.png";
    return g_strHallRankListImages + name;
}

std::string rankHeadPicture(const std::string& picture) {
    // atoi reads leading digits, so "7" gives head 7, while empty or non-numeric text gives head
    // 0.
    return g_lobby.getHeadPath(std::atoi(picture.c_str()));
}

void RankOtherItemLayer::setRankList(const RankMsg& entry, bool coinTab) {
    if (m_pSpCoinPoint)
        m_pSpCoinPoint->setPicture(coinTab ? g_strHallCommon + "youxidou.png" : g_strHallRankListImages + "rank_point.png");
    if (m_pSpLevelState) m_pSpLevelState->setPicture(rankTrendPicture(entry.up));
    GameSDK* sdk = g_lobby.getGameSDK();
    IGameManager* m = sdk ? sdk->getGameManager() : nullptr;
    const int self = m ? m->getUserId() : -1;
    // Testing m as well keeps an entry from matching the -1 that stands in when there is no
    // manager.
    const bool own = m && entry.userId == self;
    GameInfoSave* save = GameInfoSave::instance();
    if (m_pLabNickname) {
        // The player's own name and head come from the local save, so they may differ from those
        // in the cached ranking entry.
        const std::string name = own ? save->getNickName(self) : entry.nickName;
        m_pLabNickname->setString(splitHeadString(name.c_str(), kNicknameWidth, ".."));
    }
    if (m_pLabCoinPoint) m_pLabCoinPoint->setString(int2decimal(coinTab ? entry.coin : entry.points));
    if (m_pSpHead)
        m_pSpHead->setPicture(own ? g_lobby.getHeadPath(save->getHeadIndex(self)) : rankHeadPicture(entry.picUrl));
}

void RankOtherItemLayer::setRankState(int rank) {
    // Rank 2 shows rank_star_2.png and hides number and background; rank 4 does the reverse.
    // Values below 1 also take the number path, so no missing medal picture is requested.
    const bool medal = rank >= 1 && rank <= 3;
    if (m_pSpRankStar) {
        if (medal) m_pSpRankStar->setPicture(g_strHallRankListImages + "rank_star_" + std::to_string(rank) + ".png");
        m_pSpRankStar->setVisible(medal);
    }
    if (m_pSpRankBG) m_pSpRankBG->setVisible(!medal);
    if (m_pLabRank) {
        m_pLabRank->setVisible(!medal);
        if (!medal) m_pLabRank->setString(int2decimal(rank));
    }
}

bool RankOtherItemLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpRankStar", eng::Sprite*, m_pSpRankStar);
    BIND_MEMBER(this, "m_pSpRankBG", eng::Sprite*, m_pSpRankBG);
    BIND_MEMBER(this, "m_pLabRank", eng::Label*, m_pLabRank);
    BIND_MEMBER(this, "m_pSpHead", eng::Sprite*, m_pSpHead);
    BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
    BIND_MEMBER(this, "m_pSpCoinPoint", eng::Sprite*, m_pSpCoinPoint);
    BIND_MEMBER(this, "m_pLabCoinPoint", eng::Label*, m_pLabCoinPoint);
    BIND_MEMBER(this, "m_pSpLevelState", eng::Sprite*, m_pSpLevelState);
    return false;
}
