#pragma once
// A slider: a track, a progress picture that fills it up to the value and a
// thumb. The track is inset at both ends by the thumb's size times the inset
// ratio; a touch on the slider sets the value at its position, along the
// slider's direction. Main thread only.
#include <string>

#include "core/ui/MTouchLayer.h"

namespace eng {
class Sprite;
}

class MSlider : public MTouchLayer {
public:
    enum { kHorizontal = 1 };
    // direction 1 horizontal, any other vertical.
    static MSlider* create(std::string track, std::string progress, std::string thumb, eng::Ref* target,
                           eng::SEL_MenuHandler selector, int direction, float insetRatio);
    bool initWithFiles(const std::string& track, const std::string& progress, const std::string& thumb,
                       int direction, float insetRatio);

    // Clamped to [min, max]; moves the progress and the thumb, then calls back.
    void setValue(float value);
    float getValue() const { return m_value; }
    // A max not above min is logged; it stays set.
    void setMaxValue(float value);
    float getMaxValue() const { return m_max; }
    void setMinValue(float value) { m_min = value; }
    float getMinValue() const { return m_min; }
    void setEnable(bool enable);
    bool isEnable() const { return m_enabled; }
    // The value a position along the slider (in its own space) stands for.
    float valueAt(float position) const;

    eng::Sprite* getThumb() const { return m_thumb; }
    eng::Sprite* getProgress() const { return m_progress; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

private:
    bool horizontal() const { return m_direction == kHorizontal; }
    float along(const eng::Point& p) const { return horizontal() ? p.x : p.y; }
    float inset() const;
    float trackLength() const;
    void place();

    eng::Sprite* m_track = nullptr;  // children
    eng::Sprite* m_progress = nullptr;
    eng::Sprite* m_thumb = nullptr;
    int m_direction = kHorizontal;
    float m_ratio = 0.f;
    float m_min = 0.f;
    float m_max = 1.f;
    float m_value = 0.f;
    bool m_enabled = true;
};
