#pragma once
// The engine's application delegate: launch settings, background and
// foreground. Main thread.
#include "engine/Director.h"

class AppDelegate : public eng::ApplicationDelegate {
public:
    // Stats off, 1/60 s frames, 960x576 stretched, then g_game.initGame().
    bool applicationDidFinishLaunching() override;
    // Stops the animation, then pauses the background music.
    void applicationDidEnterBackground() override;
    // Starts the animation, then resumes the background music.
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 960.f;
    static constexpr float kDesignHeight = 576.f;
};
