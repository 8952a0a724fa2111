#pragma once
// A progress bar: a background, and over it a left cap, a middle stretched
// to the value and a mirrored right cap. Main thread only.
#include <string>

#include "engine/Node.h"

namespace eng {
class Sprite;
}

class MProgress : public eng::Node {
public:
    // Background, cap and middle image files; null when one cannot be loaded.
    static MProgress* create(std::string background, std::string cap, std::string middle);
    bool initWithFiles(const std::string& background, const std::string& cap, const std::string& middle);

    virtual int getMaxValue() const { return m_max; }
    // Bounds take effect at the next setCurrentValue.
    virtual void setMaxValue(int value) { m_max = value; }
    virtual int getMinValue() const { return m_min; }
    virtual void setMinValue(int value) { m_min = value; }
    virtual int getCurrentValue() const { return m_current; }
    virtual void setCurrentValue(int value);

    eng::Sprite* getLeftCap() const { return m_left; }
    eng::Sprite* getMiddle() const { return m_middle; }
    eng::Sprite* getRightCap() const { return m_right; }

private:
    void redraw();

    std::string m_bgFile;
    std::string m_capFile;
    std::string m_middleFile;
    eng::Sprite* m_bg = nullptr;  // children
    eng::Sprite* m_left = nullptr;
    eng::Sprite* m_middle = nullptr;
    eng::Sprite* m_right = nullptr;
    int m_max = 10;
    int m_min = 0;
    int m_current = 0;
};
