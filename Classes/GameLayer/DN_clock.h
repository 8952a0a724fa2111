#pragma once
// The two-digit arranging countdown of the table scene (layout class
// "Clock"). It shakes from 5 seconds on and hides at 0. Main thread only.
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class DN_clock : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(DN_clock)
    static constexpr int kShakeTag = 77;

    bool init() override;
    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    // Starts the countdown at the given seconds.
    void setClockNum(int seconds);
    // Stops, hides and puts the clock back at its home.
    void stopClick();
    int getRemaining() const { return m_remaining; }
    const eng::Point& getHome() const { return m_home; }

    eng::RefPtr<eng::Sprite> m_timeNum1;
    eng::RefPtr<eng::Sprite> m_timeNum2;

private:
    void updateTime(float dt);
    void showDigits();

    int m_remaining = 0;
    bool m_shaking = false;
    eng::Point m_home;
};

ENG_LAYOUT_LOADER(DN_clockLoader, DN_clock);
