#pragma once
// Action bases. Time is integer microseconds inside (stepMicros); update(t)
// gets the progress 0..1. An action added during a frame first gets time in
// the next frame. Composite actions carry the surplus of one child's step
// into the next child, so a sequence lands exactly on its end time.
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace eng {

class Action : public Ref {
public:
    Action();
    ~Action() override;

    // Actions are made by the hundred in a frame (a deal makes some 300) and
    // die a few seconds later: their memory is kept in per-thread lists by
    // size and reused, rather than taken from and given back to the heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is then null.
    virtual void stop();
    virtual bool isDone() const;
    // dt in seconds; converted to microseconds.
    void step(float dt);
    virtual void stepMicros(int64_t dt);
    // t in 0..1.
    virtual void update(float t);
    // A fresh copy (autoreleased), or null when the kind has none.
    virtual Action* clone() const;
    // The reverse (autoreleased), or null when the kind has none.
    virtual Action* reverse() const;

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;

private:
    friend class ActionManager;
    bool m_managed = false;  // live in an action manager
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(m_duration / 1e6); }
    void setDuration(float seconds);
    int64_t getDurationMicros() const { return m_duration; }
    // Puts the action at an elapsed time in [0, duration]; the default maps
    // it to update(elapsed / duration) (update(1) when the duration is 0).
    virtual void seekMicros(int64_t elapsed);

protected:
    int64_t m_duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    void stepMicros(int64_t dt) override;
    bool isDone() const override { return m_elapsed >= m_duration; }
    int64_t getElapsedMicros() const { return m_elapsed; }
    float getElapsed() const { return static_cast<float>(m_elapsed / 1e6); }

protected:
    int64_t m_elapsed = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stepMicros(int64_t dt) override;
    bool isDone() const override { return m_done; }
    void seekMicros(int64_t elapsed) override;

protected:
    bool m_done = false;
};

}  // namespace eng
