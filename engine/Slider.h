#pragma once
// A horizontal value slider: a track, a fill (the part of its picture up to
// the value) and a thumb. The value lies in [min, max] (0..1 by default).
// A touch that begins on the slider claims it (swallowing, kControlPriority)
// and the value follows the touch: min + (max - min) * x / track width.
//
// Value changed: every setValue sends kControlEventValueChanged, from code
// as from a touch, also when the value stays the same. A handler may set
// the value of its own slider again: that nested set fires the handlers
// again at once, unless it leaves the value as it is (which ends a handler
// that keeps setting the same value) or nests kMaxNestedValueEvents deep
// (logged: a handler that never settles).
// Main thread only.
#include <string>

#include "engine/Control.h"
#include "engine/Sprite.h"

namespace eng {

class Slider : public Control {
public:
    static constexpr int kMaxNestedValueEvents = 8;

    // From picture files; null (logged) when one does not load.
    static Slider* create(const std::string& track, const std::string& fill, const std::string& thumb);
    static Slider* create(Sprite* track, Sprite* fill, Sprite* thumb);
    ~Slider() override;
    bool initWithSprites(Sprite* track, Sprite* fill, Sprite* thumb);

    void setValue(float value);
    float getValue() const { return m_value; }
    // A bound that is not below the other (or not finite) is refused with a
    // log line. The value is clamped into a new range (and sent when moved).
    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float getMinimumValue() const { return m_min; }
    float getMaximumValue() const { return m_max; }

    // The value for a point in the slider's space.
    float valueForLocation(const Point& local) const;
    Sprite* getBackgroundSprite() const { return m_track; }
    Sprite* getProgressSprite() const { return m_fill; }
    Sprite* getThumbSprite() const { return m_thumb; }
    bool isThumbPressed() const { return m_pressed; }

    void setEnabled(bool enabled) override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    std::string describe() const override;

private:
    void layout();
    void setPressed(bool on);

    Sprite* m_track = nullptr;  // children, retained
    Sprite* m_fill = nullptr;
    Sprite* m_thumb = nullptr;
    Rect m_fillRect;  // the fill's whole picture rectangle
    float m_min = 0.f;
    float m_max = 1.f;
    float m_value = 0.f;
    int m_depth = 0;  // value events under way
    bool m_pressed = false;
    int m_touchId = -1;
};

}  // namespace eng
