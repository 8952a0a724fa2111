#pragma once
// The own-rank panel of the rankings: own ranks with their trends, coins,
// points, nickname and head. Its background's size is the list's row size.
// Main thread only.
#include "core/manager/GameRecords.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

class RankSelfLayer : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(RankSelfLayer)
    void setSelfRank(const SelfRank& rank);
    void setSelfInfo(const UserInfo& info);

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    static constexpr unsigned kNicknameWidth = 6;

    eng::RefPtr<eng::Scale9Sprite> m_selfbg;
    eng::RefPtr<eng::Sprite> m_pSpSelfHead;
    eng::RefPtr<eng::Label> m_pLabSelfNickname;
    eng::RefPtr<eng::Label> m_pLabSelfCoin;
    eng::RefPtr<eng::Label> m_pLabSelfPoint;
    eng::RefPtr<eng::Label> m_pLabSelfCointRank;
    eng::RefPtr<eng::Label> m_pLabSelfPointRank;
    eng::RefPtr<eng::Sprite> m_pSpSelfCoinState;
    eng::RefPtr<eng::Sprite> m_pSpSelfPointState;
};

ENG_LAYOUT_LOADER(RankSelfLoader, RankSelfLayer);
