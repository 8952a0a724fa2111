#pragma once
// The director: owns the scheduler, the action manager and the touch
// dispatcher, runs the scene stack and steps frames.
//
// step(dt), in order: the clock moves forward by dt (integer microseconds),
// main-thread tasks, per-frame updates, timers, actions, a pending scene
// change, the autorelease pool drain, the settings held during the step
// written in one go. While the animation is stopped a step only moves the
// clock.
//
// Scene changes: runWithScene (no scene yet) acts at once; replaceScene,
// pushScene and popScene take effect at the next scene-change point of a
// step, so a screen may ask for them from inside its own callbacks.
// Without a transition the order is: outgoing onExitTransitionDidStart,
// outgoing onExit, incoming onEnter, incoming onEnterTransitionDidFinish.
// With a transition: outgoing onExitTransitionDidStart, incoming onEnter,
// (the transition's duration), outgoing onExit, incoming
// onEnterTransitionDidFinish. Touches are off during a transition.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class ActionManager;
class Scene;
class Scheduler;
class TouchDispatcher;
class TransitionScene;

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class Director {
public:
    static Director* getInstance();
    // Null when no director exists.
    static Director* peekInstance();
    // Ends the running scenes and frees the director and its parts.
    static void destroyInstance();

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher; }

    // --- view -------------------------------------------------------------
    // Design size 960x576 with exact fit by default.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The device screen in pixels (default: the design size).
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return m_frameSize; }
    // The design size.
    Size getWinSize() const { return m_designSize; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Screen pixels (origin top-left) to design coordinates (origin bottom-left).
    Point convertToGL(const Point& screen) const;
    Point convertToUI(const Point& gl) const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    // --- scenes -----------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pops the top scene. The last scene is never popped: such a pop is
    // refused with a log line (two back presses in one frame leave one scene).
    void popScene();
    // Pops every scene above the first one (nothing when there is none).
    void popToRootScene();
    // Pops up to `count` scenes, never the first one. The scenes between the
    // top and the new running scene end (exit and cleanup) without entering
    // again.
    void popScenes(int count);
    Scene* getRunningScene() const { return m_runningScene; }
    size_t getSceneCount() const { return m_scenes.size(); }
    bool isSendCleanupToScene() const { return m_sendCleanup; }
    // Called by a transition when its time is up.
    void transitionFinished(TransitionScene* transition);

    // --- running ----------------------------------------------------------
    void step(float dtSeconds);
    void stepMicros(int64_t dtMicros);
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    uint64_t getTotalFrames() const { return m_frames; }
    // Real-time loop for the headless main job: steps with the real elapsed
    // time every frame interval until maxFrames steps have run (0 = no
    // limit) or *stop becomes true. Returns the number of steps.
    uint64_t mainLoop(uint64_t maxFrames, const std::atomic<bool>* stop);

    // --- application ------------------------------------------------------
    void setApplicationDelegate(ApplicationDelegate* delegate) { m_appDelegate = delegate; }
    ApplicationDelegate* getApplicationDelegate() const { return m_appDelegate; }
    // Calls the delegate's launch; false when there is no delegate or it fails.
    bool launch();
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_inBackground; }

    // Ends every scene (exit and cleanup) and clears the stack.
    void end();

private:
    Director();
    ~Director();
    void applyNextScene();
    void setNextScene(Scene* scene, bool cleanupOld);

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    TouchDispatcher* m_touchDispatcher;
    std::vector<Scene*> m_scenes;  // retained
    Scene* m_runningScene = nullptr;
    bool m_sendCleanup = true;
    Size m_designSize;
    Size m_frameSize;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_inBackground = false;
    uint64_t m_frames = 0;
    ApplicationDelegate* m_appDelegate = nullptr;
};

}  // namespace eng
