#pragma once
// One other seat's fan of face-down cards, overlapping by half a card.
#include <vector>

#include "engine/Scene.h"

class QLPoker;

class QLOtherHoldPokerLayer : public eng::Layer {
public:
    static QLOtherHoldPokerLayer* create(int count, int viewSeat);
    bool initWithCount(int count, int viewSeat);

    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    // Copies of the backs, kept under the view seat given at creation.
    std::vector<QLPoker*> getOtherHoldPoker1() const { return m_backs1; }
    std::vector<QLPoker*> getOtherHoldPoker2() const { return m_backs2; }
    std::vector<QLPoker*> getOtherHoldPoker3() const { return m_backs3; }
    // The backs whatever the seat.
    const std::vector<QLPoker*>& backs() const;
    void ChangeNumber(int) {}
    // Every back shown in its place and the fan shown, nothing running:
    // as create() made it, but for where the holder puts it.
    void restack();
    // Hidden, nothing running on it or its backs.
    void putAway();

private:
    std::vector<QLPoker*> m_backs1, m_backs2, m_backs3;  // children
    std::vector<QLPoker*> m_none;
    float m_width = 0;
    float m_height = 0;
    int m_viewSeat = 0;
};
