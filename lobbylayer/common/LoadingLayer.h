#pragma once
// The modal waiting overlay: dims the window, spins a picture over a text,
// swallows every touch (priority -5000) and, once it has been shown for
// 15 s, calls its owner's time-out selector with itself as sender. Main
// thread only.
#include <string>

#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Selectors.h"

class LoadingLayer : public eng::Layer {
public:
    static LoadingLayer* create();
    ~LoadingLayer() override;
    bool init() override;

    // The target is not owned.
    void setTarget(eng::Ref* target, eng::SEL_MenuHandler callback);
    // An empty text keeps the current one ("Loading..." at first).
    void setString(const std::string& text);
    std::string getString() const { return m_label ? m_label->getString() : std::string(); }
    bool hasFired() const { return m_fired; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    static constexpr int kTouchPriority = -5000;
    static constexpr float kTimeout = 15.f;

private:
    void initLoading();
    void onTimeout(float dt);

    int m_touchPriorityValue = kTouchPriority;
    eng::Label* m_label = nullptr;  // a child
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_callback = nullptr;
    bool m_fired = false;
};
