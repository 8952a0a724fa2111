/*
 * Fills the player's own panel in two independent steps: setSelfRank writes the positions and
 * their trends, setSelfInfo the nickname, head, coins and points. The ranking screen calls the
 * first on each tab change and the second on entering. Labels and sprites that the layout did not
 * bind are skipped.
 */
#include "lobbylayer/rank/RankSelfLayer.h"

#include "core/app/Lobby.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/util/Util.h"
#include "lobbylayer/rank/RankOtherItemLayer.h"

// Coin and points positions are both shown, whichever tab is open. The trend pictures follow the
// sign of the change, as in the list rows.
void RankSelfLayer::setSelfRank(const SelfRank& rank) {
    if (m_pLabSelfCointRank) m_pLabSelfCointRank->setString(int2decimal(rank.coinRank));
    if (m_pLabSelfPointRank) m_pLabSelfPointRank->setString(int2decimal(rank.pointsRank));
    if (m_pSpSelfCoinState) m_pSpSelfCoinState->setPicture(rankTrendPicture(rank.coinRankUp));
    if (m_pSpSelfPointState) m_pSpSelfPointState->setPicture(rankTrendPicture(rank.pointsRankUp));
}

void RankSelfLayer::setSelfInfo(const UserInfo& info) {
    GameSDK* sdk = g_lobby.getGameSDK();
    IGameManager* m = sdk ? sdk->getGameManager() : nullptr;
    // The id is just the key for the saved nickname and head; coins and points come from info.
    // Without a manager the lookups use -1.
    const int self = m ? m->getUserId() : -1;
    GameInfoSave* save = GameInfoSave::instance();
    if (m_pLabSelfNickname)
        m_pLabSelfNickname->setString(splitHeadString(save->getNickName(self).c_str(), kNicknameWidth, ".."));
    if (m_pLabSelfCoin) m_pLabSelfCoin->setString(int2decimal(info.gameInfo.coin));
    if (m_pLabSelfPoint) m_pLabSelfPoint->setString(int2decimal(info.gameInfo.points));
    if (m_pSpSelfHead) m_pSpSelfHead->setPicture(g_lobby.getHeadPath(save->getHeadIndex(self)));
}

bool RankSelfLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    // RankListLayer reads this background's size for its rows, so changing it in the layout also
    // resizes the list's cells.
    BIND_MEMBER(this, "m_selfbg", eng::Scale9Sprite*, m_selfbg);
    BIND_MEMBER(this, "m_pSpSelfHead", eng::Sprite*, m_pSpSelfHead);
    BIND_MEMBER(this, "m_pLabSelfNickname", eng::Label*, m_pLabSelfNickname);
    BIND_MEMBER(this, "m_pLabSelfCoin", eng::Label*, m_pLabSelfCoin);
    BIND_MEMBER(this, "m_pLabSelfPoint", eng::Label*, m_pLabSelfPoint);
    BIND_MEMBER(this, "m_pLabSelfCointRank", eng::Label*, m_pLabSelfCointRank);
    BIND_MEMBER(this, "m_pLabSelfPointRank", eng::Label*, m_pLabSelfPointRank);
    BIND_MEMBER(this, "m_pSpSelfCoinState", eng::Sprite*, m_pSpSelfCoinState);
    BIND_MEMBER(this, "m_pSpSelfPointState", eng::Sprite*, m_pSpSelfPointState);
    return false;
}
