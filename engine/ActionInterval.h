/*
 * Declares actions that change a node over time and the composites that combine them. Sequence,
 * Spawn and Repeat hold inner actions and are driven through seekMicros, in microseconds, while
 * the simple ones get their progress as a fraction of the duration through update. RepeatForever
 * has no end to seek towards, so it takes each frame's time through stepMicros. startWithTarget
 * has to come before any of these, because an action keeps one target's state and so runs on one
 * node at a time.
 */
#pragma once
// Actions over time and their composites.
#include <cstddef>
#include <vector>

#include "engine/Action.h"

namespace eng {

namespace detail {
// Turns each trailing argument of a variadic create into a pointer. A NULL passed to a template is
// deduced as int or long, depending on the platform, and a parameter of such a type no longer
// converts to a pointer by itself. The integer overloads ignore the value and return null.
inline FiniteTimeAction* asAction(FiniteTimeAction* a) { return a; }
inline FiniteTimeAction* asAction(std::nullptr_t) { return nullptr; }
inline FiniteTimeAction* asAction(long) { return nullptr; }
inline FiniteTimeAction* asAction(int) { return nullptr; }
}  // namespace detail

// Children one after the other; the surplus time of a finished child goes
// to the next in the same step. The list may end with nullptr.
class Sequence : public ActionInterval {
public:
    // Only the first argument has to be a typed pointer; the others may mix classes derived from
    // FiniteTimeAction, nullptr and NULL.
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        // The array lives only until create returns, so the pointers must be copied out of it
        // during the call.
        FiniteTimeAction* const list[] = {first, detail::asAction(rest)...};
        // The end is one past the last slot. For create(a, b, nullptr) Rest has two types, so the
        // range covers three slots, the closing null included.
        return createWithRange(list, list + sizeof...(Rest) + 1);
    }
    // Stops at the first null.
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end);
    ~Sequence() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end);
    void startWithTarget(Node* target) override;
    void stop() override;
    void seekMicros(int64_t elapsed) override;
    Action* reverse() const override;
    size_t size() const { return m_actions.size(); }

private:
    std::vector<FiniteTimeAction*> m_actions;  // retained
    // -1 is no index into m_actions, so a fresh sequence has no current child.
    int m_current = -1;
    bool m_currentDone = false;
};

// Children at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    // Takes its arguments as Sequence::create does, closing null included.
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        FiniteTimeAction* const list[] = {first, detail::asAction(rest)...};
        return createWithRange(list, list + sizeof...(Rest) + 1);
    }
    // Stops at the first null.
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end);
    ~Spawn() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end);
    void startWithTarget(Node* target) override;
    void stop() override;
    void seekMicros(int64_t elapsed) override;
    Action* reverse() const override;

private:
    std::vector<FiniteTimeAction*> m_actions;
    // Children run side by side and can end at different times, so this is a list where Sequence
    // has a single flag.
    std::vector<bool> m_done;
};

// The inner action times times; it restarts from the target's state each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void seekMicros(int64_t elapsed) override;
    Action* reverse() const override;
    // Borrowed: no reference is added for the caller, and it is null until an inner action has
    // been set.
    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 0;
    unsigned m_count = 0;
    bool m_innerStarted = false;
};

// The inner action over and over; never done.
class RepeatForever : public ActionInterval {
public:
    // Takes an ActionInterval, where Repeat accepts any FiniteTimeAction.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void stepMicros(int64_t dt) override;
    // ActionManager::update ends an action only once isDone is true, so this one runs until it is
    // removed.
    bool isDone() const override { return false; }
    Action* reverse() const override;
    ActionInterval* getInnerAction() const { return m_inner; }

private:
    ActionInterval* m_inner = nullptr;
    int64_t m_innerElapsed = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
    Action* reverse() const override;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool initWithDuration(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    Point m_delta;
    Point m_start;
};

// Reuses MoveBy's fields but is given a position to end on, not an offset. initWithDuration has
// the same parameter types in both classes, so the compiler won't notice the two being mixed up.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    Point m_end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1.f, m_startY = 1.f;
    float m_endX = 1.f, m_endY = 1.f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;

private:
    // Kept apart from the inherited end scale, so that a restart from another scale still has the
    // original factors to work from. A factor of 1 leaves that axis as it is.
    float m_byX = 1.f, m_byY = 1.f;
};

// Turns the shorter way round to the angle (degrees).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end = 0.f;
    float m_start = 0.f;
    // The signed turn from start to end. From 350 to 10 degrees the shorter way is +20, not -340.
    float m_diff = 0.f;
};

// A relative turn can be undone without knowing where it began, so this class has a reverse and
// RotateTo declares none.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    float m_angle = 0.f;
    float m_start = 0.f;
};

class FadeTo : public ActionInterval {
public:
    // The opacity is a single byte, so a larger integer wraps before it gets here: 256 arrives as
    // 0.
    static FadeTo* create(float duration, GLubyte opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    GLubyte m_to = 255;
    GLubyte m_from = 255;
};

// Opacity 0 to 255 over the duration; reverse is FadeOut.
class FadeIn : public ActionInterval {
public:
    // There is no start value to record, so the target's earlier opacity doesn't count: a node at
    // 128 begins again from 0.
    static FadeIn* create(float duration);
    void update(float t) override;
    Action* reverse() const override;
};

// Opacity 255 to 0 over the duration; reverse is FadeIn.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    Action* reverse() const override;
};

// Reference counted, so a spline action can hold on to its points.
class PointArray : public Ref {
public:
    static PointArray* create(size_t capacity);
    void addControlPoint(const Point& p) { m_points.push_back(p); }
    size_t count() const { return m_points.size(); }
    // Index clamped to the array.
    Point getControlPointAtIndex(long index) const;
    // Refers to the live list. Adding a control point can reallocate it, which invalidates
    // references and iterators to its elements.
    const std::vector<Point>& points() const { return m_points; }
    PointArray* reverse() const;

private:
    std::vector<Point> m_points;
};

// Catmull-Rom spline through the points (tangents (next - previous) / 2),
// ending exactly on the last point.
class CatmullRomTo : public ActionInterval {
public:
    static CatmullRomTo* create(float duration, PointArray* points);
    ~CatmullRomTo() override;
    bool initWithDuration(float duration, PointArray* points);
    void update(float t) override;
    // Needs no action or target, just the points and t. With points (0,0), (10,0) and (20,10), the
    // tangent at the middle one is (10,5).
    static Point splineAt(const std::vector<Point>& pts, float t);

protected:
    // The offset that sets the absolute and relative splines apart; CatmullRomBy overrides this
    // and inherits update. With a start of (100,50), a relative point (5,0) lies at (105,50).
    virtual Point origin() const { return Point::ZERO; }
    PointArray* m_points = nullptr;
};

// As CatmullRomTo with points relative to the start position.
class CatmullRomBy : public CatmullRomTo {
public:
    static CatmullRomBy* create(float duration, PointArray* points);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;

protected:
    Point origin() const override { return m_start; }
    // Read through origin(), so it has to be set in startWithTarget before the first update.
    Point m_start;
};

}  // namespace eng
