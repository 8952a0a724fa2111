#pragma once
// One row of a rank list: medal or number, head, nickname, coins or points
// and the rank trend. Main thread only.
#include <string>

#include "core/manager/GameRecords.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

// The trend picture of a rank change: up, unchanged or down.
std::string rankTrendPicture(int change);
// The head picture of a rank entry's picture text (a head index).
std::string rankHeadPicture(const std::string& picture);

class RankOtherItemLayer : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(RankOtherItemLayer)
    // Coins on the coin tab, else points; the player's own row shows the
    // saved nickname and head.
    void setRankList(const RankMsg& entry, bool coinTab);
    // A medal for 1 to 3, the number above.
    void setRankState(int rank);

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    static constexpr unsigned kNicknameWidth = 10;

    eng::RefPtr<eng::Sprite> m_pSpRankStar;
    eng::RefPtr<eng::Sprite> m_pSpRankBG;
    eng::RefPtr<eng::Label> m_pLabRank;
    eng::RefPtr<eng::Sprite> m_pSpHead;
    eng::RefPtr<eng::Label> m_pLabNickname;
    eng::RefPtr<eng::Sprite> m_pSpCoinPoint;
    eng::RefPtr<eng::Label> m_pLabCoinPoint;
    eng::RefPtr<eng::Sprite> m_pSpLevelState;
};

ENG_LAYOUT_LOADER(RankOtherItemLoader, RankOtherItemLayer);
