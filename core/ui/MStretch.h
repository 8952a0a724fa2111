#pragma once
// A bar of an end picture, a stretched middle and the mirrored end, along
// x (mode 0) or y (mode 1). Its length is the given one or twice the end plus
// the middle, whichever is longer. Main thread only.
#include <string>

#include "engine/Node.h"

namespace eng {
class Sprite;
}

class MStretch : public eng::Node {
public:
    enum { kHorizontal = 0, kVertical = 1 };
    static MStretch* create(std::string end, std::string middle, float length, int mode);
    bool initWithFiles(const std::string& end, const std::string& middle, float length, int mode);

    void setLength(float length);
    float getLength() const { return m_length; }
    eng::Sprite* getMiddle() const { return m_middle; }
    eng::Sprite* getFarEnd() const { return m_far; }

private:
    eng::Sprite* m_near = nullptr;  // children
    eng::Sprite* m_middle = nullptr;
    eng::Sprite* m_far = nullptr;
    int m_mode = kHorizontal;
    float m_length = 0.f;
};
