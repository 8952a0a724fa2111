/*
 * Holds a percentage over a retained sprite, works out which part of the picture a bar shows, and
 * supplies two actions that move the percentage over time. Both actions write through
 * setPercentage, so its clamp covers them too, and visibleRect derives the shown part from the
 * stored value when asked.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cstdio>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    return createWithInit<ProgressTimer>(sprite);
}

ProgressTimer::ProgressTimer() { m_anchorPoint = Point(0.5f, 0.5f); }

ProgressTimer::~ProgressTimer() { ENG_SAFE_RELEASE(m_sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return m_sprite != nullptr;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    ENG_SAFE_RETAIN(sprite);
    ENG_SAFE_RELEASE(m_sprite);
    m_sprite = sprite;
    // The size is copied here and not followed afterwards; setting the same sprite again returns
    // early and does not refresh it.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) { m_percentage = std::min(100.f, std::max(0.f, percent)); }

void ProgressTimer::setMidpoint(const Point& p) {
    m_midpoint = Point(std::min(1.f, std::max(0.f, p.x)), std::min(1.f, std::max(0.f, p.y)));
}

void ProgressTimer::setBarChangeRate(const Point& r) {
    m_barChangeRate = Point(std::min(1.f, std::max(0.f, r.x)), std::min(1.f, std::max(0.f, r.y)));
}

// With size 200 x 40, rate (1, 0) and 25 percent, ex is 0.25 and ey is 1, so the part is 50 wide
// and 40 high. It starts at x 0 for midpoint x 0, at 75 for 0.5 and at 150 for 1.
Rect ProgressTimer::visibleRect() const {
    const Size& s = getContentSize();
    float alpha = m_percentage / 100.f;
    float ex = (1.f - m_barChangeRate.x) + m_barChangeRate.x * alpha;
    float ey = (1.f - m_barChangeRate.y) + m_barChangeRate.y * alpha;
    float minX = m_midpoint.x * (1.f - ex);
    float minY = m_midpoint.y * (1.f - ey);
    return Rect(minX * s.width, minY * s.height, ex * s.width, ey * s.height);
}

// The sprite is not a child, so colour and opacity are handed on to it explicitly.
void ProgressTimer::setColor(const Color3B& c) {
    Node::setColor(c);
    if (m_sprite) m_sprite->setColor(c);
}

void ProgressTimer::setOpacity(GLubyte o) {
    Node::setOpacity(o);
    if (m_sprite) m_sprite->setOpacity(o);
}

std::string ProgressTimer::describe() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(m_percentage));
    return buf;
}

ProgressTo* ProgressTo::create(float duration, float percent) { return createWithInit<ProgressTo>(duration, percent); }

bool ProgressTo::init(float duration, float percent) {
    if (!initWithDuration(duration)) return false;
    // Kept unclamped: going from 50 to 150, the display is already full at half time.
    m_to = percent;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* pt = dynamic_cast<ProgressTimer*>(target);
    // Read at start, not at creation, so the action continues from whatever the percentage is by
    // then.
    m_from = pt ? pt->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    // From t = 1 on, the target value is used as it is, free of rounding. Other kinds of node are
    // left alone.
    if (auto* pt = dynamic_cast<ProgressTimer*>(m_target)) pt->setPercentage(t >= 1.f ? m_to : m_from + (m_to - m_from) * t);
}

Action* ProgressTo::clone() const { return create(getDuration(), m_to); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createWithInit<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    if (!initWithDuration(duration)) return false;
    m_from = fromPercent;
    m_to = toPercent;
    return true;
}

// The start value is fixed at creation, so the first update jumps there whatever the display
// showed before.
void ProgressFromTo::update(float t) {
    if (auto* pt = dynamic_cast<ProgressTimer*>(m_target)) pt->setPercentage(t >= 1.f ? m_to : m_from + (m_to - m_from) * t);
}

Action* ProgressFromTo::clone() const { return create(getDuration(), m_from, m_to); }

Action* ProgressFromTo::reverse() const { return create(getDuration(), m_to, m_from); }

}  // namespace eng
