#pragma once
// Timers and per-frame updates, driven once per frame by the director.
//
// Time is counted in integer microseconds. A timer or update added during a
// frame (or between frames) first gets time in the next frame, so
// scheduleOnce(sel, 0) runs in the next frame, after the code that scheduled
// it has returned. A timer fires when its accumulated time reaches its delay
// (first call) or interval (later calls); the surplus is kept modulo the
// interval, so the calls stay on the interval grid whatever the frame steps.
// At most one call per timer per frame. Callbacks may schedule and
// unschedule anything, themselves included; the target is retained for the
// length of its own call.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/PtrSet.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace eng {

class Node;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Frame counter shared by the scheduler and the action manager; the
    // director starts each frame with beginFrame().
    static void beginFrame();
    static uint64_t currentFrame();

    // One frame: per-frame updates (by priority), then timers (in order of
    // scheduling).
    void update(int64_t dtMicros);

    // repeat: calls after the first (kRepeatForever for ever). Scheduling a
    // target's selector again replaces its interval, repeat and delay and
    // restarts its count; the pause state of an existing target is kept.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                          float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    void scheduleUpdateForTarget(Node* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Timers and update of the target; also forgets its pause mark.
    void unscheduleAllForTarget(const Ref* target);
    // Timers and update of the target; its pause mark stays as it is.
    void unscheduleCallbacksForTarget(const Ref* target);
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Live timers (not counting per-frame updates).
    size_t timerCount() const;
    // The shortest interval of a live, unpaused timer that still has more
    // than one call to make (0 when there is none): a frame longer than it
    // drops calls of that timer.
    int64_t shortestRepeatIntervalMicros() const;
    size_t timerCount(const Ref* target) const;

private:
    struct Timer;
    struct UpdateEntry;
    void compact();

    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<UpdateEntry>> m_updates;
    PtrSet m_paused;  // no allocation for a node leaving or entering
    int m_iterating = 0;
    bool m_needsCompact = false;
};

}  // namespace eng
