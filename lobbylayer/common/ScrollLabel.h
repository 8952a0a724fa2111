#pragma once
// One rolling digit: a strip of the ten digit pictures "alive_0.png" ..
// "alive_9.png" stacked upwards; a number moves the strip so that its
// picture sits at the bottom, in 2 s when animated. Main thread only.
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

class ScrollLabel : public eng::Node {
public:
    ENG_CREATE_FUNC(ScrollLabel)
    bool init() override;

    // A new number replaces a move under way.
    void setNumber(int digit, bool animate);
    int getNumber() const { return m_number; }
    eng::Node* getStrip() const { return m_strip; }

    static constexpr float kMoveSeconds = 2.f;
    static constexpr int kMoveTag = 1;

private:
    std::vector<eng::Sprite*> m_digits;  // children of the strip
    eng::Node* m_strip = nullptr;        // a child
    int m_number = 0;
};
