/*
 * Runs per-frame updates and selector timers from two lists of separately allocated entries.
 * Unscheduling marks an entry dead, and compact() frees it once no update() is running, so entry
 * pointers stay valid across callbacks that change the lists. New entries are stamped with the
 * next frame number, so beginFrame() has to advance the counter before update() will call them.
 * Entries hold plain pointers to their targets and retain them just for a call, so a target must
 * be unscheduled before it dies. Pause marks are kept per target, shared by its timers and its
 * update.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

namespace {
// One counter for the whole process, not one per Scheduler.
uint64_t g_frame = 0;
}

// Times are in microseconds. repeat counts the calls after the first, while fired counts all calls
// made since the timer was last scheduled.
struct Scheduler::Timer {
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
    int64_t interval = 0;
    int64_t delay = 0;
    unsigned repeat = 0;
    unsigned fired = 0;
    // Progress towards the next call; the surplus of the last one is carried over.
    int64_t elapsed = 0;
    // Full time since the last call, which is what the callback receives.
    int64_t sinceLast = 0;
    uint64_t firstFrame = 0;
    bool dead = false;
};

// m_updates keeps these sorted by rising priority, so lower numbers run first.
struct Scheduler::UpdateEntry {
    Node* target = nullptr;
    int priority = 0;
    uint64_t firstFrame = 0;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::beginFrame() { ++g_frame; }
uint64_t Scheduler::currentFrame() { return g_frame; }

void Scheduler::update(int64_t dt) {
    // A negative step counts as no time, so a timer can't lose progress.
    if (dt < 0) dt = 0;
    const uint64_t frame = g_frame;
    const float dtSeconds = static_cast<float>(dt / 1e6);
    // A counter rather than a flag: if a callback calls update() again, the inner pass must not
    // free entries the outer one still uses.
    ++m_iterating;
    // Walk the entries as they stand: an update started (or moved) from a
    // callback is inserted by priority and may land before the current one.
    // Entries are freed only by compact(), not while iterating.
    std::vector<UpdateEntry*> updates;
    updates.reserve(m_updates.size());
    for (const auto& u : m_updates) updates.push_back(u.get());
    for (UpdateEntry* e : updates) {
        // Tested right before each call, because an earlier callback in this pass may have
        // unscheduled or paused this target.
        if (e->dead || e->firstFrame > frame || m_paused.count(e->target)) continue;
        // The callback may drop the last other reference to its target; the guard puts off the
        // deletion until the call has returned.
        RefGuard keep(e->target);
        e->target->update(dtSeconds);
    }
    // Indexed, with the size read anew each turn, because a callback may append a timer and move
    // the vector's storage. The Timer itself stays where it is, and an appended one is skipped by
    // its firstFrame.
    for (size_t i = 0; i < m_timers.size(); ++i) {
        Timer* t = m_timers[i].get();
        if (t->dead || t->firstFrame > frame || m_paused.count(t->target)) continue;
        t->elapsed += dt;
        t->sinceLast += dt;
        // The delay applies to the first call, and a delay of 0 means the first call waits one
        // interval.
        const int64_t due = t->fired == 0 && t->delay > 0 ? t->delay : t->interval;
        if (t->elapsed < due) continue;
        t->elapsed -= due;
        // With an interval of 100000 and 250000 elapsed, taking off the due time leaves 150000 and
        // the modulo 50000: one call is made now, and the next is due after another 50000. An
        // interval of 0 fires in every frame and carries nothing over.
        if (t->interval > 0) t->elapsed %= t->interval;
        else t->elapsed = 0;
        const float passed = static_cast<float>(t->sinceLast / 1e6);
        t->sinceLast = 0;
        ++t->fired;
        // With repeat 2 the third call raises fired to 3 and is the last. The entry is marked dead
        // before the call, so that a callback scheduling itself again can clear the mark; marking
        // it afterwards would undo that.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) {
            t->dead = true;
            m_needsCompact = true;
        }
        // The call may reschedule (reviving this entry) or unschedule it.
        Ref* target = t->target;
        SEL_SCHEDULE sel = t->selector;
        RefGuard keep(target);
        (target->*sel)(passed);
    }
    --m_iterating;
    compact();
}

void Scheduler::compact() {
    // Entries removed during a pass wait for the call at the end of the outermost update().
    if (m_iterating > 0 || !m_needsCompact) return;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                   m_timers.end());
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                   [](const std::unique_ptr<UpdateEntry>& u) { return u->dead; }),
                    m_updates.end());
    m_needsCompact = false;
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                                 float delay, bool paused) {
    if (!target || !selector) {
        ENG_LOG_ERROR("schedule without target or selector");
        return;
    }
    Timer* timer = nullptr;
    bool known = false;
    for (auto& t : m_timers) {
        if (t->target == target) known = known || !t->dead;
        // Dead entries match too, so a timer scheduled again during a pass reuses its entry and
        // its place in the order instead of adding a second one.
        if (t->target == target && t->selector == selector) timer = t.get();
    }
    for (auto& u : m_updates) known = known || (u->target == target && !u->dead);
    if (!timer) {
        m_timers.push_back(std::make_unique<Timer>());
        timer = m_timers.back().get();
        timer->target = target;
        timer->selector = selector;
    }
    timer->interval = Clock::secondsToMicros(interval);
    timer->delay = Clock::secondsToMicros(delay);
    timer->repeat = repeat;
    timer->fired = 0;
    timer->elapsed = 0;
    timer->sinceLast = 0;
    // Holds the timer back until the next frame, even if the running pass has yet to reach it.
    timer->firstFrame = g_frame + 1;
    timer->dead = false;
    // paused counts just for a target with no live timer or update. For others the present mark
    // stands, and false does not lift a mark in either case.
    if (!known && paused) m_paused.insert(target);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kRepeatForever, 0.f, paused);
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    for (auto& t : m_timers) {
        if (t->target == target && t->selector == selector && !t->dead) {
            t->dead = true;
            m_needsCompact = true;
        }
    }
    compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    for (const auto& t : m_timers)
        if (t->target == target && t->selector == selector && !t->dead) return true;
    return false;
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused) {
    if (!target) return;
    bool known = false;
    for (auto& t : m_timers) known = known || (t->target == target && !t->dead);
    UpdateEntry* entry = nullptr;
    for (auto& u : m_updates) {
        // Dead entries are passed over here, because an update's position carries its priority and
        // an old place may be the wrong one.
        if (u->target == target && !u->dead) entry = u.get();
    }
    if (entry) {
        known = true;
        // With an unchanged priority the existing entry stays as it is, including its place among
        // equals.
        if (entry->priority != priority) {
            // Move it to its new place: mark the old one dead, add anew.
            entry->dead = true;
            m_needsCompact = true;
            entry = nullptr;
        }
    }
    if (!entry) {
        auto e = std::make_unique<UpdateEntry>();
        e->target = target;
        e->priority = priority;
        // Applies to a moved update as well, so changing priority inside a callback can't make the
        // target run twice in one frame.
        e->firstFrame = g_frame + 1;
        // After every live entry of the same or lower priority.
        auto pos = std::find_if(m_updates.begin(), m_updates.end(),
                                [&](const std::unique_ptr<UpdateEntry>& u) { return u->priority > priority; });
        m_updates.insert(pos, std::move(e));
    }
    if (!known && paused) m_paused.insert(target);
    compact();
}

void Scheduler::unscheduleUpdateForTarget(const Node* target) {
    for (auto& u : m_updates) {
        if (u->target == target && !u->dead) {
            u->dead = true;
            m_needsCompact = true;
        }
    }
    compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto& u : m_updates)
        if (u->target == target && !u->dead) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    // Marks are kept by address, so one left behind would also pause a later object allocated at
    // the same place.
    m_paused.erase(target);
    unscheduleCallbacksForTarget(target);
}

void Scheduler::unscheduleCallbacksForTarget(const Ref* target) {
    for (auto& t : m_timers) {
        if (t->target == target && !t->dead) {
            t->dead = true;
            m_needsCompact = true;
        }
    }
    for (auto& u : m_updates) {
        if (u->target == target && !u->dead) {
            u->dead = true;
            m_needsCompact = true;
        }
    }
    compact();
}

void Scheduler::unscheduleAll() {
    // Marked instead of cleared, since this may be called from a callback while update() is still
    // using the entries.
    for (auto& t : m_timers) t->dead = true;
    for (auto& u : m_updates) u->dead = true;
    m_needsCompact = true;
    m_paused.clear();
    compact();
}

void Scheduler::pauseTarget(const Ref* target) {
    // Works for a target with nothing scheduled too; the mark then holds for whatever is scheduled
    // later.
    if (target) m_paused.insert(target);
}

void Scheduler::resumeTarget(const Ref* target) { m_paused.erase(target); }

bool Scheduler::isTargetPaused(const Ref* target) const { return m_paused.count(target) != 0; }

size_t Scheduler::timerCount() const {
    size_t n = 0;
    // Dead entries can still be in the list while a pass is running, so the vector's size would
    // count too many.
    for (const auto& t : m_timers) n += t->dead ? 0 : 1;
    return n;
}

int64_t Scheduler::shortestRepeatIntervalMicros() const {
    int64_t best = 0;
    for (const auto& t : m_timers) {
        if (t->dead || t->interval <= 0 || m_paused.count(t->target)) continue;
        // With repeat 2, one call made leaves two and the timer counts; two calls made leave one
        // and it is skipped.
        bool moreThanOne = t->repeat == kRepeatForever || t->fired < t->repeat;  // calls left: repeat + 1 - fired
        if (!moreThanOne) continue;
        // 0 stands for nothing found yet, which can't clash with a real interval because those of
        // 0 or less were skipped above.
        if (best == 0 || t->interval < best) best = t->interval;
    }
    return best;
}

size_t Scheduler::timerCount(const Ref* target) const {
    size_t n = 0;
    for (const auto& t : m_timers) n += (!t->dead && t->target == target) ? 1 : 0;
    return n;
}

}  // namespace eng
