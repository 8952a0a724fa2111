/*
 * Turns a touch position into a value, and the value into the size of the fill and the place of
 * the thumb. Touches and code both go through setValue, which clamps, stores, redraws through
 * layout and then sends the event. m_depth counts the sends under way, so that handlers setting
 * the value again come to an end. The range setters use setValue when the value falls outside the
 * new range, and layout alone otherwise.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace eng {

namespace {
const Color3B kPressedTint(166, 166, 166);
}

Slider* Slider::create(const std::string& track, const std::string& fill, const std::string& thumb) {
    Sprite* t = Sprite::create(track);
    Sprite* f = Sprite::create(fill);
    Sprite* h = Sprite::create(thumb);
    if (!t || !f || !h) {
        ENG_LOG_ERROR("slider: picture not loaded (%s, %s, %s)", track.c_str(), fill.c_str(), thumb.c_str());
        return nullptr;
    }
    return create(t, f, h);
}

Slider* Slider::create(Sprite* track, Sprite* fill, Sprite* thumb) {
    return createAndInit<Slider>([&](Slider* s) { return s->initWithSprites(track, fill, thumb); });
}

Slider::~Slider() {
    ENG_SAFE_RELEASE(m_track);
    ENG_SAFE_RELEASE(m_fill);
    ENG_SAFE_RELEASE(m_thumb);
}

bool Slider::initWithSprites(Sprite* track, Sprite* fill, Sprite* thumb) {
    if (!track || !fill || !thumb || !Control::init()) return false;
    m_track = track;
    m_fill = fill;
    m_thumb = thumb;
    // These references are separate from the parent's, so the pointers stay valid until the
    // destructor even if a sprite is removed as a child.
    for (Sprite* s : {track, fill, thumb}) s->retain();
    // Saved before layout shortens the fill's own rectangle; scaling the shortened one again would
    // shrink it further on each call.
    m_fillRect = fill->getTextureRect();
    const Size& ts = track->getContentSize();
    setContentSize(Size(ts.width, std::max(ts.height, thumb->getContentSize().height)));
    track->setAnchorPoint(Point(0.f, 0.5f));
    fill->setAnchorPoint(Point(0.f, 0.5f));
    thumb->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(track, 0);
    addChild(fill, 1);
    addChild(thumb, 2);
    layout();
    return true;
}

void Slider::layout() {
    const float h = m_contentSize.height / 2.f;
    // In a range of 0..10 the value 2.5 gives f = 0.25: a fill 200 wide shows 50, and on a track
    // 300 wide the thumb stands at x = 75.
    const float f = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.f;
    m_track->setPosition(Point(0, h));
    m_fill->setPosition(Point(0, h));
    Rect r = m_fillRect;
    r.size.width = m_fillRect.size.width * f;
    m_fill->setTextureRect(r);
    m_thumb->setPosition(Point(m_contentSize.width * f, h));
}

void Slider::setValue(float value) {
    // Must come before the clamp, which would turn NaN into the maximum.
    if (!std::isfinite(value)) {
        ENG_LOG_ERROR("slider: value is not a number");
        return;
    }
    value = std::max(m_min, std::min(m_max, value));
    // Compared after clamping, so setting 1.5 on a 0..1 slider that stands at 1 counts as the same
    // value.
    const bool same = value == m_value;
    m_value = value;
    layout();
    if (m_depth > 0 && same) return;  // a handler setting what is already there
    // The outermost set runs at depth 0, so eight events can nest; a ninth set is stored and drawn
    // but sends nothing.
    if (m_depth >= kMaxNestedValueEvents) {
        ENG_LOG_ERROR("slider: value handlers set the value %d levels deep; value %g kept without an event",
                      m_depth, value);
        return;
    }
    ++m_depth;
    // Handlers may release the slider, and m_depth is still written after they return.
    RefGuard keep(this);
    sendActionsForControlEvents(kControlEventValueChanged);
    --m_depth;
}

void Slider::setMinimumValue(float v) {
    // The minimum stays strictly below the maximum, so the order of calls matters: to go from 0..1
    // to 5..10, set the maximum first.
    if (!std::isfinite(v) || v >= m_max) {
        ENG_LOG_ERROR("slider: minimum %g not below the maximum %g", v, m_max);
        return;
    }
    m_min = v;
    if (m_value < m_min) setValue(m_min);
    else layout();
}

void Slider::setMaximumValue(float v) {
    if (!std::isfinite(v) || v <= m_min) {
        ENG_LOG_ERROR("slider: maximum %g not above the minimum %g", v, m_min);
        return;
    }
    m_max = v;
    if (m_value > m_max) setValue(m_max);
    else layout();
}

float Slider::valueForLocation(const Point& local) const {
    const float w = m_contentSize.width;
    // On a track 200 wide with range 10..20, x = 50 gives 12.5 and x = 250 gives 20; zero width
    // gives the minimum.
    const float f = w > 0.f ? std::max(0.f, std::min(1.f, local.x / w)) : 0.f;
    return m_min + (m_max - m_min) * f;
}

void Slider::setPressed(bool on) {
    m_pressed = on;
    m_thumb->setColor(on ? kPressedTint : Color3B());
}

void Slider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // Drops a drag under way, so its further moves are ignored.
    if (!enabled) setPressed(false);
    m_thumb->setOpacity(enabled ? 255 : 128);
}

bool Slider::ccTouchBegan(Touch* touch, Event*) {
    if (m_pressed || !isTouchInside(touch)) return false;
    m_touchId = touch->getID();
    // Comes before setValue so that handlers already see the thumb as pressed.
    setPressed(true);
    setValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
    return true;
}

void Slider::ccTouchMoved(Touch* touch, Event*) {
    if (!m_pressed || touch->getID() != m_touchId || !isEnabled()) return;
    setValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
}

void Slider::ccTouchEnded(Touch* touch, Event*) {
    if (touch->getID() == m_touchId) setPressed(false);
}

void Slider::ccTouchCancelled(Touch* touch, Event* event) { ccTouchEnded(touch, event); }

void Slider::onExit() {
    setPressed(false);
    Control::onExit();
}

std::string Slider::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "value=%g [%g,%g]", m_value, m_min, m_max);
    return buf;
}

}  // namespace eng
