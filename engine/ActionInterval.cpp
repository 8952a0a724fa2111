/*
 * Combines actions in time and animates single properties of a node. A step moves the elapsed
 * microseconds and ends in a seekMicros call: composites translate that time into each child's own
 * time, and simple actions receive it as a progress in update, which computes the property from
 * values captured in startWithTarget. Starting must therefore precede stepping. Composites retain
 * their children, and because a child's callback may stop the composite, they test m_target after
 * such a call and leave when it is null. Reverses are built from parameters, not from what a run
 * recorded.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace eng {

namespace {
// The list up to its first null, in one allocation.
void assignUpToNull(std::vector<FiniteTimeAction*>& out, FiniteTimeAction* const* begin, FiniteTimeAction* const* end) {
    // A null ends the list early: {a, null, b} keeps just a. Without a null, find returns end and
    // the whole range is taken.
    FiniteTimeAction* const* last = std::find(begin, end, nullptr);
    out.assign(begin, last);
}
}  // namespace

// --- Sequence ---------------------------------------------------------------------

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return createWithRange(actions.data(), actions.data() + actions.size());
}

Sequence* Sequence::createWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end) {
    return createAndInit<Sequence>([&](Sequence* s) { return s->initWithRange(begin, end); });
}

Sequence::~Sequence() {
    // Gives back the references taken in initWithRange.
    for (FiniteTimeAction* a : m_actions) a->release();
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithRange(actions.data(), actions.data() + actions.size());
}

bool Sequence::initWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end) {
    assignUpToNull(m_actions, begin, end);
    m_duration = 0;
    for (FiniteTimeAction* a : m_actions) {
        a->retain();
        // Summing whole microseconds keeps the end time exactly equal to the sum of the children,
        // with no rounding drift.
        m_duration += a->getDurationMicros();
    }
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means that no child has started. Children start in seekMicros when their turn comes, so a
    // MoveBy records the position its predecessor left behind.
    m_current = -1;
    m_currentDone = false;
}

void Sequence::stop() {
    if (m_current >= 0 && !m_currentDone) {
        // Marked before the call, so a stop that comes back in here does not stop the child twice.
        m_currentDone = true;
        m_actions[m_current]->stop();
    }
    ActionInterval::stop();
}

// Walks the children with start as the beginning of each one. With durations 100, 0 and 200, a
// seek to 150 finishes the first at 100, runs the zero-length second, then starts the third and
// seeks it to 50. A long frame thus skips no child, and the surplus is not lost.
void Sequence::seekMicros(int64_t elapsed) {
    int64_t start = 0;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        FiniteTimeAction* child = m_actions[i];
        const int64_t d = child->getDurationMicros();
        // After a seek backwards, finished children are passed over; this keeps a later child from
        // being started or sought before its time.
        if (elapsed < start) return;
        if (static_cast<int>(i) > m_current) {
            m_current = static_cast<int>(i);
            m_currentDone = false;
            child->startWithTarget(m_target);
        }
        if (static_cast<int>(i) == m_current && !m_currentDone) {
            if (elapsed >= start + d) {
                child->seekMicros(d);
                // Sequence::stop has then already stopped this child, so going on would stop it
                // again and start the next one without a target.
                if (!m_target) return;  // the child stopped us
                m_currentDone = true;
                child->stop();
            } else {
                child->seekMicros(elapsed - start);
                return;
            }
        }
        start += d;
    }
}

Action* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    // The last child comes first, each one reversed; a single child without a reverse makes the
    // whole result null.
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        auto* r = dynamic_cast<FiniteTimeAction*>((*it)->reverse());
        if (!r) {
            ENG_LOG_ERROR("Sequence::reverse: a child has no reverse");
            return nullptr;
        }
        rev.push_back(r);
    }
    return createWithArray(rev);
}

// --- Spawn ------------------------------------------------------------------------

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    return createWithRange(actions.data(), actions.data() + actions.size());
}

Spawn* Spawn::createWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end) {
    return createAndInit<Spawn>([&](Spawn* s) { return s->initWithRange(begin, end); });
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithRange(actions.data(), actions.data() + actions.size());
}

bool Spawn::initWithRange(FiniteTimeAction* const* begin, FiniteTimeAction* const* end) {
    assignUpToNull(m_actions, begin, end);
    m_duration = 0;
    for (FiniteTimeAction* a : m_actions) {
        a->retain();
        // The longest child sets the duration, or 0 for an empty list.
        m_duration = std::max(m_duration, a->getDurationMicros());
    }
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done.assign(m_actions.size(), false);
    // Starts the children together, so they capture the same state of the node. Two MoveBy
    // children do not add up: both write start plus their own delta, and the later one in the list
    // wins.
    for (FiniteTimeAction* a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // Before the first start m_done is still empty, hence the size check.
        if (i < m_done.size() && !m_done[i]) {
            m_done[i] = true;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Each child receives the same elapsed time, capped at its own duration. With durations 100 and
// 300, a seek to 150 finishes and stops the first at 100 and puts the second at 150; later seeks
// skip the first.
void Spawn::seekMicros(int64_t elapsed) {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_done[i]) continue;
        FiniteTimeAction* child = m_actions[i];
        const int64_t d = child->getDurationMicros();
        if (elapsed >= d) {
            child->seekMicros(d);
            // Spawn::stop has by now stopped the remaining children, this one included.
            if (!m_target) return;
            m_done[i] = true;
            child->stop();
        } else {
            child->seekMicros(elapsed);
            if (!m_target) return;
        }
    }
}

Action* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    // The order is kept, since the children run side by side; one child without a reverse makes
    // the result null.
    for (FiniteTimeAction* a : m_actions) {
        auto* r = dynamic_cast<FiniteTimeAction*>(a->reverse());
        if (!r) {
            ENG_LOG_ERROR("Spawn::reverse: a child has no reverse");
            return nullptr;
        }
        rev.push_back(r);
    }
    return createWithArray(rev);
}

// --- Repeat -----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAndInit<Repeat>([&](Repeat* r) { return r->initWithAction(action, times); });
}

Repeat::~Repeat() { ENG_SAFE_RELEASE(m_inner); }

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        ENG_LOG_ERROR("Repeat: null action");
        return false;
    }
    action->retain();
    m_inner = action;
    m_times = times;
    // Widened before multiplying, so the product is computed in 64 bits: 2 seconds 3 times are
    // 6000000.
    m_duration = action->getDurationMicros() * static_cast<int64_t>(times);
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_count = 0;
    // The inner action is started per round in seekMicros, so an inner MoveBy continues from where
    // the last round ended.
    m_innerStarted = false;
}

void Repeat::stop() {
    if (m_innerStarted) {
        m_innerStarted = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::seekMicros(int64_t elapsed) {
    const int64_t d = m_inner->getDurationMicros();
    // Finishes the rounds that fit into elapsed. With an inner duration of 200 and 3 times, a seek
    // to 450 completes two rounds and leaves the third at 50. With a duration of 0 the condition
    // holds at once, so all rounds run in one call.
    while (m_count < m_times && elapsed >= d * static_cast<int64_t>(m_count + 1)) {
        if (!m_innerStarted) {
            m_inner->startWithTarget(m_target);
            m_innerStarted = true;
        }
        m_inner->seekMicros(d);
        // Repeat::stop has already stopped the inner action, so it must not be stopped or counted
        // here.
        if (!m_target) return;
        // Cleared before the stop, so a nested Repeat::stop does not reach the inner action again.
        m_innerStarted = false;
        m_inner->stop();
        ++m_count;
    }
    // After the last round the inner action is not started again, which leaves the node in its end
    // state. With 0 times nothing ever starts.
    if (m_count >= m_times) return;
    if (!m_innerStarted) {
        m_inner->startWithTarget(m_target);
        m_innerStarted = true;
    }
    m_inner->seekMicros(elapsed - d * static_cast<int64_t>(m_count));
}

Action* Repeat::reverse() const {
    auto* r = dynamic_cast<FiniteTimeAction*>(m_inner->reverse());
    // The inner action is reversed and the number of rounds stays the same.
    return r ? create(r, m_times) : nullptr;
}

// --- RepeatForever ----------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAndInit<RepeatForever>([&](RepeatForever* r) { return r->initWithAction(action); });
}

RepeatForever::~RepeatForever() { ENG_SAFE_RELEASE(m_inner); }

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        ENG_LOG_ERROR("RepeatForever: null action");
        return false;
    }
    action->retain();
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_innerElapsed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    // m_target doubles as the running flag: it is null after a stop, so a second call leaves the
    // inner action alone.
    if (m_target) m_inner->stop();
    ActionInterval::stop();
}

// Keeps its own time in m_innerElapsed instead of the clamped m_elapsed, as there is no end to
// clamp to. With an inner duration of 1000000, a step of 2500000 plays two full rounds and leaves
// the third at 500000.
void RepeatForever::stepMicros(int64_t dt) {
    const int64_t d = m_inner->getDurationMicros();
    m_innerElapsed += std::max<int64_t>(dt, 0);
    if (d <= 0) {
        // A zero-length inner action runs once per frame.
        m_inner->seekMicros(0);
        if (!m_target) return;
        // Stopped and started again to be ready for the next frame. Looping on the time as below
        // would not end, because subtracting 0 makes no progress.
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        m_innerElapsed = 0;
        return;
    }
    while (m_innerElapsed >= d) {
        m_inner->seekMicros(d);
        // The inner action stopped the loop; restarting it would bring a stopped action back to
        // life.
        if (!m_target) return;
        m_inner->stop();
        m_innerElapsed -= d;
        // Restarting captures the node's state anew, so relative moves add up from round to round.
        m_inner->startWithTarget(m_target);
    }
    // When the time falls exactly on a round's end, this shows the new round at progress 0.
    m_inner->seekMicros(m_innerElapsed);
}

Action* RepeatForever::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(m_inner->reverse());
    return r ? create(r) : nullptr;
}

// --- simple interval actions -------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createAndInit<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}
// Changes nothing on the node; the duration alone holds up the next child of a Sequence.
void DelayTime::update(float) {}
Action* DelayTime::reverse() const { return create(getDuration()); }

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return createAndInit<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}
bool MoveBy::initWithDuration(float duration, const Point& delta) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so the same action can run again from wherever the node then is.
    m_start = target ? target->getPosition() : Point::ZERO;
}
void MoveBy::update(float t) {
    // Writes an absolute position computed from the start, so a position set elsewhere during the
    // move is overwritten on the next update.
    if (m_target) m_target->setPosition(t >= 1.f ? m_start + m_delta : m_start + m_delta * t);
}
Action* MoveBy::reverse() const { return create(getDuration(), -m_delta); }

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createAndInit<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, position); });
}
bool MoveTo::initWithDuration(float duration, const Point& position) {
    ActionInterval::initWithDuration(duration);
    m_end = position;
    return true;
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs m_start, which the base call above has just read.
    m_delta = m_end - m_start;
}
void MoveTo::update(float t) {
    if (!m_target) return;
    // Uses the end point itself, as start plus difference can miss it by a rounding error.
    if (t >= 1.f) m_target->setPosition(m_end);
    else MoveBy::update(t);
}
Action* MoveTo::reverse() const {
    // The parameters hold just the destination; the point to go back to is known only once the
    // action has started.
    ENG_LOG_ERROR("MoveTo has no reverse");
    return nullptr;
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAndInit<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, sx, sy); });
}
bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    m_endX = sx;
    m_endY = sy;
    return true;
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target ? target->getScaleX() : 1.f;
    m_startY = target ? target->getScaleY() : 1.f;
}
void ScaleTo::update(float t) {
    if (!m_target) return;
    // Writes the exact end values instead of trusting the interpolation to hit them.
    if (t >= 1.f) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
        return;
    }
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createAndInit<ScaleBy>([&](ScaleBy* a) {
        if (!a->initWithDuration(duration, sx, sy)) return false;
        a->m_byX = sx;
        a->m_byY = sy;
        return true;
    });
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the end values from initWithDuration, which held the bare factors: a node at scale
    // 2 with a factor of 1.5 ends at 3.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}
Action* ScaleBy::reverse() const {
    // A factor of 0 has no reciprocal; a factor of 2 reverses to 0.5.
    if (m_byX == 0.f || m_byY == 0.f) return nullptr;
    return create(getDuration(), 1.f / m_byX, 1.f / m_byY);
}

RotateTo* RotateTo::create(float duration, float angle) {
    return createAndInit<RotateTo>([&](RotateTo* a) {
        if (!a->initWithDuration(duration)) return false;
        a->m_end = angle;
        return true;
    });
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getRotation() : 0.f;
    // Takes the shorter way round. fmod keeps the sign, so the difference lies between -360 and
    // 360 and is then folded to at most half a turn: from 10 to 350 the 340 becomes -20, and from
    // 350 to 10 the -340 becomes 20.
    float diff = std::fmod(m_end - m_start, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    m_diff = diff;
}
void RotateTo::update(float t) {
    if (!m_target) return;
    // The end writes the requested angle: the turn from 10 to 350 nears -10 and then stores 350,
    // which looks the same.
    m_target->setRotation(t >= 1.f ? m_end : m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float angle) {
    return createAndInit<RotateBy>([&](RotateBy* a) {
        if (!a->initWithDuration(duration)) return false;
        a->m_angle = angle;
        return true;
    });
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target ? target->getRotation() : 0.f;
}
void RotateBy::update(float t) {
    // The angle is not folded as in RotateTo, so 720 makes two full turns.
    if (m_target) m_target->setRotation(m_start + m_angle * std::min(t, 1.f));
}
Action* RotateBy::reverse() const { return create(getDuration(), -m_angle); }

namespace {
GLubyte lerpByte(float from, float to, float t) {
    float v = from + (to - from) * t;
    // Clamped before the conversion, since a value outside 0..255 would not fit the byte. Rounding
    // goes to the nearest: halfway between 0 and 255 is 127.5, stored as 128.
    v = std::min(255.f, std::max(0.f, v));
    return static_cast<GLubyte>(std::lround(v));
}
}  // namespace

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    return createAndInit<FadeTo>([&](FadeTo* a) {
        if (!a->initWithDuration(duration)) return false;
        a->m_to = opacity;
        return true;
    });
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fades from the opacity the node has now, while FadeIn and FadeOut begin at fixed values.
    m_from = target ? target->getOpacity() : 255;
}
void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(t >= 1.f ? m_to : lerpByte(m_from, m_to, t));
}

FadeIn* FadeIn::create(float duration) {
    return createAndInit<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration); });
}
void FadeIn::update(float t) {
    // Begins at 0 whatever the node's opacity was, so a visible node jumps to transparent first.
    if (m_target) m_target->setOpacity(t >= 1.f ? 255 : lerpByte(0.f, 255.f, t));
}
Action* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) {
    return createAndInit<FadeOut>([&](FadeOut* a) { return a->initWithDuration(duration); });
}
void FadeOut::update(float t) {
    if (m_target) m_target->setOpacity(t >= 1.f ? 0 : lerpByte(255.f, 0.f, t));
}
Action* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

// --- Catmull-Rom ------------------------------------------------------------------

PointArray* PointArray::create(size_t capacity) {
    return createAndInit<PointArray>([&](PointArray* p) {
        // Reserves room but adds no points, so the array starts empty.
        p->m_points.reserve(capacity);
        return true;
    });
}

Point PointArray::getControlPointAtIndex(long index) const {
    if (m_points.empty()) return Point::ZERO;
    // Indexes outside the array take the nearest end: -1 gives the first point and the size gives
    // the last.
    index = std::min<long>(static_cast<long>(m_points.size()) - 1, std::max<long>(0, index));
    return m_points[static_cast<size_t>(index)];
}

PointArray* PointArray::reverse() const {
    PointArray* r = create(m_points.size());
    // Fills a new array and leaves this one unchanged.
    if (r) r->m_points.assign(m_points.rbegin(), m_points.rend());
    return r;
}

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
    return createAndInit<CatmullRomTo>([&](CatmullRomTo* a) { return a->initWithDuration(duration, points); });
}

CatmullRomTo::~CatmullRomTo() { ENG_SAFE_RELEASE(m_points); }

bool CatmullRomTo::initWithDuration(float duration, PointArray* points) {
    // At least one point is required, as CatmullRomBy::reverse reads the last one without a check.
    if (!points || points->count() == 0) {
        ENG_LOG_ERROR("Catmull-Rom move without points");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    // The array is shared, not copied, so changes made to it later affect the move.
    points->retain();
    m_points = points;
    return true;
}

Point CatmullRomTo::splineAt(const std::vector<Point>& pts, float t) {
    const size_t n = pts.size();
    if (n == 0) return Point::ZERO;
    if (n == 1 || t <= 0.f) return pts.front();
    if (t >= 1.f) return pts.back();
    // The n points bound n - 1 segments of equal time, whatever their length. With 5 points and t
    // 0.375, scaled is 1.5: segment 1, halfway through, shaped by points 0 to 3.
    const float scaled = t * static_cast<float>(n - 1);
    // Close to 1, the product can round up to n - 1; the cap keeps the point after the segment in
    // range, and u then becomes 1.
    size_t seg = std::min(static_cast<size_t>(scaled), n - 2);
    const float u = scaled - static_cast<float>(seg);
    auto at = [&](long i) {
        // The first and last segments lack an outer neighbour, so the end point stands in for it.
        i = std::min<long>(static_cast<long>(n) - 1, std::max<long>(0, i));
        return pts[static_cast<size_t>(i)];
    };
    const Point p0 = at(static_cast<long>(seg) - 1), p1 = at(static_cast<long>(seg)),
                p2 = at(static_cast<long>(seg) + 1), p3 = at(static_cast<long>(seg) + 2);
    // Hermite form with tangents (p2 - p0) / 2 and (p3 - p1) / 2.
    const float u2 = u * u, u3 = u2 * u;
    // Weights of the two points and two tangents. At u 0.5 they are 0.5, 0.125, 0.5 and -0.125; at
    // u 0 just p1 remains and at u 1 just p2, so the curve passes through the points.
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    const Point m1 = (p2 - p0) * 0.5f, m2 = (p3 - p1) * 0.5f;
    return p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11;
}

void CatmullRomTo::update(float t) {
    if (!m_target) return;
    m_target->setPosition(origin() + splineAt(m_points->points(), t));
}

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
    return createAndInit<CatmullRomBy>([&](CatmullRomBy* a) { return a->initWithDuration(duration, points); });
}

void CatmullRomBy::startWithTarget(Node* target) {
    CatmullRomTo::startWithTarget(target);
    // The position at the start of this run, taken anew each time.
    m_start = target ? target->getPosition() : Point::ZERO;
}

Action* CatmullRomBy::reverse() const {
    // Relative points walked backwards from the end point.
    const std::vector<Point>& pts = m_points->points();
    PointArray* r = PointArray::create(pts.size());
    // Exists because initWithDuration refuses an empty array.
    const Point last = pts.back();
    // Offsets from the end point: 0, 10 and 30 become 0, -20 and -30, which leads from the end
    // back to the start.
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) r->addControlPoint(*it - last);
    return create(getDuration(), r);
}

}  // namespace eng
