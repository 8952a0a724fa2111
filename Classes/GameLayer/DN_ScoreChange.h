#pragma once
// Four per-seat score labels (layout class "ScoreChange"); they follow the
// seats when the own player sits down. Main thread only.
#include <map>
#include <vector>

#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

class CGameLogic;

class DN_ScoreChange : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(DN_ScoreChange)

    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    // The logic that gives the view seats; not owned.
    void setGameLogic(CGameLogic* logic) { m_logic = logic; }
    void setAllVisable(bool visible);
    // Moves the labels to the view seats of the new own seat.
    void onSelfSitDown(int seatId);
    eng::Label* getScoreChangeItem(int seat) const;
    const std::vector<eng::Point>& getSeatPoints() const { return m_points; }

    eng::RefPtr<eng::Label> m_scoreChange0;
    eng::RefPtr<eng::Label> m_scoreChange1;
    eng::RefPtr<eng::Label> m_scoreChange2;
    eng::RefPtr<eng::Label> m_scoreChange3;

private:
    eng::Label* label(int k) const;

    std::map<int, eng::Label*> m_items;
    std::vector<eng::Point> m_points;
    CGameLogic* m_logic = nullptr;
};

ENG_LAYOUT_LOADER(DN_ScoreChangeLoader, DN_ScoreChange);
