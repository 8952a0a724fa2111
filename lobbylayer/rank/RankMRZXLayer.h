#pragma once
// The day-star panel of the rankings: the day's recharge star and win star,
// each with a claim button that only the star may use. Main thread only.
#include <string>

#include "core/manager/GameRecords.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class RankMRZXLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(RankMRZXLayer)
    void setMRZXInfo(const TodayStar& star);
    const TodayStar& getStar() const { return m_star; }

    // The recharge star's claim (fare 1), and the win star's (fare 2).
    void onMoneyClick(eng::Ref* sender);
    void onCoinClick(eng::Ref* sender);

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    eng::RefPtr<eng::Label> m_pLabCZNickname;
    eng::RefPtr<eng::Sprite> m_pSpCZHeadIcon;
    eng::RefPtr<eng::Label> m_pLabCZCount;
    eng::RefPtr<eng::Label> m_pLabYQNickname;
    eng::RefPtr<eng::Sprite> m_pSpYQHeadIcon;
    eng::RefPtr<eng::Label> m_pLabYQCount;

private:
    // The star is named by its user id; the server decides the claim.
    void claim(int starUserId, const std::string& nickname, int fareType);

    TodayStar m_star;
};

ENG_LAYOUT_LOADER(RankMRZXLoader, RankMRZXLayer);
