/*
 * Implements the common timing of actions and the recycling of their memory. A step in seconds
 * becomes microseconds and goes to the virtual stepMicros: intervals add it up, clamp it and let
 * seekMicros turn it into a progress for update, while instants call update(1) at once.
 * startWithTarget has to come first, since it sets the target and resets the elapsed time or the
 * done flag. Freed blocks join the freeing thread's lists by size class, and a later allocation of
 * that class on the thread takes one from there.
 */
#include "engine/Action.h"

#include <algorithm>

#include "engine/Clock.h"

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ENG_ACTION_LISTS 0  // the heap's own checks see every action
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_ACTION_LISTS 0
#endif
#endif
#ifndef ENG_ACTION_LISTS
#define ENG_ACTION_LISTS 1
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16;   // blocks of 16 to 256 bytes
// Bounds what a thread can hold: 1024 blocks in each of the 16 classes come to 2228224 bytes.
constexpr std::size_t kKeepPerClass = 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Freed action memory of one thread, by size class.
struct FreeLists {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~FreeLists();
};

// Set once this thread's lists are gone (thread exit): later frees go to the heap.
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    t_listsGone = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (FreeBlock* b = head[c]) {
            head[c] = b->next;
            ::operator delete(b);
        }
        count[c] = 0;
    }
}

// The size class of a block, kClasses when the size is not kept.
std::size_t classOf(std::size_t size) {
    if (!ENG_ACTION_LISTS || size == 0 || size > kGrain * kClasses) return kClasses;
    // Rounds up to the grain: 1 to 16 bytes give class 0, 17 gives 1 and 256 gives 15.
    return (size + kGrain - 1) / kGrain - 1;
}

void* take(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c == kClasses || t_listsGone) return ::operator new(size, std::nothrow);
    FreeLists& lists = t_lists;
    if (FreeBlock* b = lists.head[c]) {
        lists.head[c] = b->next;
        --lists.count[c];
        return b;
    }
    // Allocates the full size of the class, so the block can later serve any size in it.
    return ::operator new((c + 1) * kGrain, std::nothrow);
}

void give(void* p, std::size_t size) {
    if (!p) return;
    const std::size_t c = classOf(size);
    if (c == kClasses || t_listsGone) {
        ::operator delete(p);
        return;
    }
    FreeLists& lists = t_lists;
    if (lists.count[c] >= kKeepPerClass) {
        ::operator delete(p);
        return;
    }
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = lists.head[c];
    lists.head[c] = b;
    ++lists.count[c];
}

}  // namespace

void* Action::operator new(std::size_t size) {
    if (void* p = take(size)) return p;
    throw std::bad_alloc();
}

void* Action::operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size); }

// The size picks the list, so it must be the one given to new; the virtual destructor makes it
// that of the dynamic type.
void Action::operator delete(void* p, std::size_t size) noexcept { give(p, size); }

// Only when a constructor throws after a nothrow new: the size is unknown,
// so the block goes to the heap (every block comes from it).
void Action::operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

Action::Action() = default;
Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

// The original target stays readable after the stop.
void Action::stop() { m_target = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float dt) {
    stepMicros(Clock::secondsToMicros(dt));
}

void Action::stepMicros(int64_t) { update(1.f); }

void Action::update(float) {}

Action* Action::clone() const { return nullptr; }

Action* Action::reverse() const { return nullptr; }

void FiniteTimeAction::setDuration(float seconds) {
    m_duration = Clock::secondsToMicros(seconds);
}

void FiniteTimeAction::seekMicros(int64_t elapsed) {
    if (m_duration <= 0) {
        update(1.f);
        return;
    }
    if (elapsed >= m_duration) {
        update(1.f);
        return;
    }
    // Divides as double, since a float cannot hold large microsecond counts exactly.
    update(elapsed <= 0 ? 0.f : static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(m_duration)));
}

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::stepMicros(int64_t dt) {
    // A negative dt counts as 0, so a step does not run time backwards.
    m_elapsed += std::max<int64_t>(dt, 0);
    if (m_elapsed > m_duration) m_elapsed = m_duration;
    seekMicros(m_elapsed);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::stepMicros(int64_t) {
    m_done = true;
    update(1.f);
}

void ActionInstant::seekMicros(int64_t) {
    // Set before update, so a callback run from there already sees the action as done.
    m_done = true;
    update(1.f);
}

}  // namespace eng
