#pragma once
// The other seats' fans of card backs, one per view seat.
#include <map>
#include <utility>

#include "engine/Scene.h"

class QLOtherHoldPokerLayer;

class QLOtherHoldPokerManagerLayer : public eng::Layer {
public:
    ENG_CREATE_FUNC(QLOtherHoldPokerManagerLayer)
    bool init() override;
    ~QLOtherHoldPokerManagerLayer() override;

    // Replaces the seat's fan with one of n backs (n = 0: an empty fan).
    void updateOtherHoldPoker(int count, int viewSeat);
    void deleteOtherHoldPoker(int viewSeat);
    QLOtherHoldPokerLayer* GetOtherHoldPokerLayer(int viewSeat) const;

    static constexpr float kFanScale = 0.35f;
    static constexpr int kDealtBacks = 8;

private:
    std::map<int, QLOtherHoldPokerLayer*> m_fans;  // children
    // Put away, by view seat and number of backs: children, hidden.
    std::map<std::pair<int, int>, QLOtherHoldPokerLayer*> m_spares;
};
