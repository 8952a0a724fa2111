/*
 * Drives the frame loop and the scene stack. Scene requests made while scenes exist go into a
 * queue, which applyNextScene works through near the end of a step, after timers and actions have
 * run. The stack owns a reference to each scene on it, and m_runningScene points at the one being
 * shown. With a transition the change has two halves: setNextScene starts it, and
 * transitionFinished later puts the incoming scene in its place, until when the queue waits.
 */
#include "engine/Director.h"

#include <chrono>
#include <thread>

#include "engine/ActionManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TaskQueue.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"
#include "engine/UserDefault.h"

namespace eng {

namespace {
Director* g_director = nullptr;

enum class OpKind { Replace, Push, Pop };
struct SceneOp {
    OpKind kind;
    Scene* scene;    // retained
    size_t pops = 0;  // Pop: how many scenes
};
// The largest size_t, so taking the smaller of it and the number of scenes above the first yields
// all of those scenes.
constexpr size_t kToRoot = static_cast<size_t>(-1);
std::vector<SceneOp>& pendingOps() {
    static std::vector<SceneOp> ops;
    return ops;
}

// A scene covered by a push is no longer running, so it skips the exit callbacks and gets only the
// cleanup. This keeps onExit from being sent twice.
void exitScene(Scene* s, bool cleanup) {
    if (!s) return;
    if (s->isRunning()) {
        s->onExitTransitionDidStart();
        s->onExit();
    }
    if (cleanup) s->cleanup();
}
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

// The order matters: scenes end while the managers still exist, and g_director is cleared only
// after the pool is drained. If it were cleared earlier, a destructor calling getInstance would
// create a second director.
void Director::destroyInstance() {
    Director* d = g_director;
    if (!d) return;
    d->end();
    d->m_actionManager->removeAllActions();
    d->m_scheduler->unscheduleAll();
    d->m_touchDispatcher->removeAllDelegates();
    // Objects still in the pool die with the director still reachable.
    AutoreleasePool::drain();
    g_director = nullptr;
    delete d;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(new TouchDispatcher()),
      m_designSize(960.f, 576.f),
      m_frameSize(960.f, 576.f) {}

Director::~Director() {
    delete m_touchDispatcher;
    delete m_actionManager;
    delete m_scheduler;
}

// --- view ----------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) {
        ENG_LOG_ERROR("design size must be positive");
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
}

void Director::setFrameSize(const Size& size) {
    if (size.width <= 0.f || size.height <= 0.f) {
        ENG_LOG_ERROR("frame size must be positive");
        return;
    }
    m_frameSize = size;
}

Size Director::getVisibleSize() const { return m_designSize; }

Point Director::getVisibleOrigin() const { return Point::ZERO; }

// Scales to design units and flips the y axis. With a 1920x1152 frame and a 960x576 design, the
// screen point (960, 0) maps to (480, 576), the middle of the top edge.
Point Director::convertToGL(const Point& screen) const {
    // Exact fit: each axis stretched on its own.
    float sx = m_designSize.width / m_frameSize.width;
    float sy = m_designSize.height / m_frameSize.height;
    return Point(screen.x * sx, (m_frameSize.height - screen.y) * sy);
}

Point Director::convertToUI(const Point& gl) const {
    float sx = m_frameSize.width / m_designSize.width;
    float sy = m_frameSize.height / m_designSize.height;
    return Point(gl.x * sx, m_frameSize.height - gl.y * sy);
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0.0) {
        ENG_LOG_ERROR("frame interval must be positive");
        return;
    }
    m_animationInterval = seconds;
}

// --- scenes --------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENG_LOG_ERROR("runWithScene: null scene");
        return;
    }
    if (m_runningScene || !m_scenes.empty()) {
        ENG_LOG_ERROR("runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_scenes.push_back(scene);
    m_runningScene = scene;
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) {
        t->setOutScene(nullptr, true);
        // Touches stay off until transitionFinished turns them on, and the finish callback is sent
        // from there too.
        m_touchDispatcher->setDispatchEvents(false);
        scene->onEnter();
    } else {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_LOG_ERROR("replaceScene: null scene");
        return;
    }
    // The queue must be empty as well; otherwise this scene would overtake requests made earlier.
    if (m_scenes.empty() && pendingOps().empty()) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    pendingOps().push_back({OpKind::Replace, scene});
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        ENG_LOG_ERROR("pushScene: null scene");
        return;
    }
    if (m_scenes.empty() && pendingOps().empty()) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    pendingOps().push_back({OpKind::Push, scene});
}

void Director::popScene() { pendingOps().push_back({OpKind::Pop, nullptr, 1}); }

void Director::popToRootScene() { pendingOps().push_back({OpKind::Pop, nullptr, kToRoot}); }

void Director::popScenes(int count) {
    // This check also protects the cast below: -1 as a size_t equals kToRoot and would pop down to
    // the first scene.
    if (count <= 0) {
        ENG_LOG_ERROR("popScenes: count %d pops nothing", count);
        return;
    }
    pendingOps().push_back({OpKind::Pop, nullptr, static_cast<size_t>(count)});
}

// Makes the scene the running one. Without a transition the old scene exits completely before the
// new one enters. With one, the old scene only gets onExitTransitionDidStart here; its onExit and
// cleanup wait for transitionFinished, so it can still be shown meanwhile.
void Director::setNextScene(Scene* scene, bool cleanupOld) {
    Scene* out = m_runningScene;
    auto* transition = dynamic_cast<TransitionScene*>(scene);
    if (transition) {
        if (out) out->onExitTransitionDidStart();
        transition->setOutScene(out, cleanupOld);
        m_runningScene = scene;
        m_touchDispatcher->setDispatchEvents(false);
        scene->onEnter();
        return;
    }
    exitScene(out, cleanupOld);
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::applyNextScene() {
    auto& ops = pendingOps();
    while (!ops.empty()) {
        // A running transition holds the changes back until it ends.
        if (auto* t = dynamic_cast<TransitionScene*>(m_runningScene))
            if (!t->isFinished()) return;
        // Copied and removed before it is carried out, because scene callbacks may queue further
        // requests and so move the vector's storage. Such requests are handled by this same loop.
        SceneOp op = ops.front();
        ops.erase(ops.begin());
        switch (op.kind) {
        case OpKind::Replace: {
            Scene* old = m_scenes.empty() ? nullptr : m_scenes.back();
            if (!m_scenes.empty()) m_scenes.pop_back();
            m_scenes.push_back(op.scene);  // takes the op's reference
            m_sendCleanup = true;
            // The old scene is released only after this call, so it stays alive through its exit
            // callbacks.
            setNextScene(op.scene, true);
            // A transition holds the outgoing scene itself.
            ENG_SAFE_RELEASE(old);
            break;
        }
        case OpKind::Push:
            m_scenes.push_back(op.scene);
            // The covered scene exits without cleanup because a later pop may enter it again.
            m_sendCleanup = false;
            setNextScene(op.scene, false);
            break;
        case OpKind::Pop: {
            if (m_scenes.size() <= 1) {
                // Already at the root: nothing to do for a pop to the root.
                if (op.pops != kToRoot) ENG_LOG_ERROR("popScene: the last scene is not popped");
                break;
            }
            const size_t above = m_scenes.size() - 1;
            if (op.pops != kToRoot && op.pops > above)
                logPriority(LogPriority::Warn, "popScenes: %zu asked, %zu above the first scene", op.pops, above);
            // With four scenes, above is 3: popScenes(2) pops two and leaves two, while
            // popScenes(9) and a pop to the root both pop three.
            const size_t n = op.pops < above ? op.pops : above;
            // The top exits; the scenes under it already exited when they
            // were pushed over, so they are only cleaned up.
            for (size_t i = 0; i < n; ++i) {
                Scene* s = m_scenes.back();
                m_scenes.pop_back();
                exitScene(s, true);
                s->release();
            }
            // Set before onEnter, so a callback asking for the running scene gets the one being
            // entered.
            m_runningScene = m_scenes.back();
            m_runningScene->onEnter();
            m_runningScene->onEnterTransitionDidFinish();
            break;
        }
        }
    }
}

void Director::transitionFinished(TransitionScene* transition) {
    // A transition that is no longer the running scene is ignored, which also makes a second call
    // for the same one harmless.
    if (!transition || m_runningScene != transition) return;
    // The release below may drop the stack's last reference, while the transition is still used
    // until the end of this method.
    RefGuard keep(transition);
    Scene* out = transition->getOutScene();
    Scene* in = transition->getInScene();
    if (out && out->isRunning()) out->onExit();
    if (out && transition->cleanupOutScene()) out->cleanup();
    transition->setOutScene(nullptr, true);
    if (!m_scenes.empty() && m_scenes.back() == transition) {
        // The stack's reference passes from the transition to the incoming scene, retained first
        // so that it cannot die in between.
        in->retain();
        m_scenes.back() = in;
        transition->release();
    }
    m_runningScene = in;
    m_touchDispatcher->setDispatchEvents(true);
    // The transition's own timers and actions end; the incoming scene is
    // already running and not entered again.
    transition->Node::onExit();
    transition->Node::cleanup();
    in->onEnterTransitionDidFinish();
}

void Director::end() {
    // Queued scenes were retained when requested and will not be shown, so their references are
    // given back. Pops carry a null scene.
    for (SceneOp& op : pendingOps()) ENG_SAFE_RELEASE(op.scene);
    pendingOps().clear();
    if (auto* t = dynamic_cast<TransitionScene*>(m_runningScene)) {
        // Finish it so the incoming scene is on the stack and ends normally.
        if (!t->isFinished()) t->finish();
    }
    std::vector<Scene*> scenes;
    // Callbacks sent during the exits see an empty stack and no running scene.
    scenes.swap(m_scenes);
    Scene* running = m_runningScene;
    m_runningScene = nullptr;
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        exitScene(*it, true);
        if (*it == running) running = nullptr;
    }
    // Reached with a scene only when the running one was not on the stack; otherwise the loop has
    // set it to null and it is not ended twice.
    exitScene(running, true);
    // Released only after all have exited, so no scene is destroyed while another is still ending.
    for (Scene* s : scenes) s->release();
    m_touchDispatcher->setDispatchEvents(true);
}

// --- running -------------------------------------------------------------------

void Director::step(float dtSeconds) {
    stepMicros(Clock::secondsToMicros(dtSeconds));
}

void Director::stepMicros(int64_t dt) {
    if (dt < 0) dt = 0;
    Clock::advance(dt);
    if (!m_animating) return;
    Scheduler::beginFrame();
    UserDefault::beginFrame();
    ++m_frames;
    MainThreadQueue::runPending();
    m_scheduler->update(dt);
    m_actionManager->update(dt);
    // Scenes change only after timers and actions have finished, so none is swapped out in the
    // middle of their updates. The pool is drained afterwards, so autoreleased objects last
    // through the change.
    applyNextScene();
    AutoreleasePool::drain();
    UserDefault::endFrame();  // the frame's settings, in one write
}

uint64_t Director::mainLoop(uint64_t maxFrames, const std::atomic<bool>* stop) {
    using clock = std::chrono::steady_clock;
    // Computed once: a new animation interval takes effect at the next mainLoop call, not in this
    // one.
    const auto interval = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(m_animationInterval));
    auto last = clock::now();
    uint64_t steps = 0;
    while ((maxFrames == 0 || steps < maxFrames) && !(stop && stop->load())) {
        std::this_thread::sleep_until(last + interval);
        auto now = clock::now();
        // The time really elapsed, not the nominal interval. If a step takes 50 ms, the next sleep
        // returns at once and dt is about 50000.
        int64_t dt = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
        last = now;
        stepMicros(dt);
        ++steps;
    }
    return steps;
}

// --- application ---------------------------------------------------------------

bool Director::launch() {
    if (!m_appDelegate) {
        ENG_LOG_ERROR("launch without an application delegate");
        return false;
    }
    return m_appDelegate->applicationDidFinishLaunching();
}

void Director::enterBackground() {
    // Repeated calls are ignored, so the delegate gets its background and foreground callbacks
    // strictly in turn.
    if (m_inBackground) return;
    m_inBackground = true;
    if (m_appDelegate) m_appDelegate->applicationDidEnterBackground();
}

void Director::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    if (m_appDelegate) m_appDelegate->applicationWillEnterForeground();
}

}  // namespace eng
