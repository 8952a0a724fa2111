/*
 * Keeps four score labels in step with the seats. onEnter hides them and records each label's
 * place and, as its tag, the view seat it stands at. When the own player sits down, onSelfSitDown
 * compares that tag with the seat's new view and slides the label between the recorded places.
 */
#include "Classes/GameLayer/DN_ScoreChange.h"

#include "Classes/CGameLogic.h"
#include "engine/ActionInterval.h"

eng::Label* DN_ScoreChange::label(int k) const {
    switch (k) {
    case 0:
        return m_scoreChange0;
    case 1:
        return m_scoreChange1;
    case 2:
        return m_scoreChange2;
    case 3:
        return m_scoreChange3;
    default:
        return nullptr;
    }
}

bool DN_ScoreChange::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_scoreChange0", eng::Label*, m_scoreChange0);
    BIND_MEMBER(this, "m_scoreChange1", eng::Label*, m_scoreChange1);
    BIND_MEMBER(this, "m_scoreChange2", eng::Label*, m_scoreChange2);
    BIND_MEMBER(this, "m_scoreChange3", eng::Label*, m_scoreChange3);
    return false;
}

void DN_ScoreChange::onEnter() {
    eng::Layer::onEnter();
    m_items.clear();
    // Must be taken before any move, since these places are the targets of later moves.
    m_points.assign(4, eng::Point());
    for (int k = 0; k < 4; ++k) {
        eng::Label* l = label(k);
        if (!l) continue;
        l->setVisible(false);
        m_items[k] = l;
        m_points[k] = l->getPosition();
        l->setTag(k);
    }
}

void DN_ScoreChange::setAllVisable(bool visible) {
    for (int k = 0; k < 4; ++k)
        if (eng::Label* l = label(k)) l->setVisible(visible);
}

// The argument is unused; the views come from the logic. The tag changes before the move starts,
// so a further call begins from the new view.
void DN_ScoreChange::onSelfSitDown(int) {
    if (!m_logic) return;
    for (int seat = 0; seat < 4; ++seat) {
        eng::Label* l = getScoreChangeItem(seat);
        if (!l) continue;
        int view = m_logic->SwitchViewSeatId(seat);
        if (view < 0) continue;
        int old = l->getTag();
        l->setTag(view);
        if (old == view) continue;
        if (eng::ActionInterval* move = m_logic->getMoveAction(old, view, m_points)) l->runAction(move);
    }
}

eng::Label* DN_ScoreChange::getScoreChangeItem(int seat) const {
    auto it = m_items.find(seat);
    return it == m_items.end() ? nullptr : it->second;
}
