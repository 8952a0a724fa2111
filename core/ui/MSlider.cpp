/*
 * Maps a touch position on a track to a value and back. Touches go through valueAt into setValue,
 * which limits the value, lets place() move the thumb and stretch the progress picture, and then
 * calls back. place() and valueAt are inverses built on the same inset and track length, so a
 * change to one needs the matching change in the other.
 */
#include "core/ui/MSlider.h"

#include <algorithm>

#include "core/ui/MMenu.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

MSlider* MSlider::create(std::string track, std::string progress, std::string thumb, eng::Ref* target,
                         eng::SEL_MenuHandler selector, int direction, float insetRatio) {
    MSlider* s = eng::createAndInit<MSlider>(
        [&](MSlider* p) { return p->initWithFiles(track, progress, thumb, direction, insetRatio); });
    if (s) s->setCallback(target, selector);
    return s;
}

bool MSlider::initWithFiles(const std::string& track, const std::string& progress, const std::string& thumb,
                            int direction, float insetRatio) {
    if (!MTouchLayer::init()) return false;
    m_track = eng::Sprite::create(track);
    m_progress = eng::Sprite::create(progress);
    m_thumb = eng::Sprite::create(thumb);
    if (!m_track || !m_progress || !m_thumb) return false;
    m_direction = direction;
    // Must be set before place(), which reads it through inset().
    m_ratio = insetRatio;
    m_track->setAnchorPoint(eng::Point(0, 0));
    m_progress->setAnchorPoint(eng::Point(0, 0));
    addChild(m_track);
    addChild(m_progress);
    addChild(m_thumb);
    setContentSize(m_track->getContentSize());
    place();
    return true;
}

float MSlider::inset() const {
    eng::Size t = m_thumb->getContentSize();
    return (horizontal() ? t.width : t.height) * m_ratio;
}

// The part of the track the thumb's position can cover. A track of 200 with a thumb of 40 and a
// ratio of 0.5 has insets of 20 and a length of 160; insets larger than the track give 0.
float MSlider::trackLength() const {
    eng::Size s = m_track->getContentSize();
    return std::max(0.f, (horizontal() ? s.width : s.height) - 2 * inset());
}

// With that track and a range of 0 to 100, position 100 gives 100 * (100 - 20) / 160 = 50.
// Positions in the insets give values outside the range, which setValue limits.
float MSlider::valueAt(float position) const {
    float length = trackLength();
    if (length <= 0.f) return m_min;
    return m_min + (m_max - m_min) * (position - inset()) / length;
}

// Calls back on every call, from code as well as from touches, and even when the value stays the
// same. An empty range gives the minimum.
void MSlider::setValue(float value) {
    m_value = m_max > m_min ? std::min(std::max(value, m_min), m_max) : m_min;
    place();
    fire();
}

// The current value is neither limited nor redrawn here; that happens at the next setValue.
void MSlider::setMaxValue(float value) {
    if (value <= m_min) ENG_LOG("the maxValue <= minValue in MSlider setMaxValue");
    m_max = value;
}

void MSlider::setEnable(bool enable) {
    m_enabled = enable;
    m_thumb->setColor(enable ? eng::Color3B(255, 255, 255) : MMenu::kPressedTint);
}

void MSlider::place() {
    float fraction = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.f;
    float at = inset() + fraction * trackLength();
    eng::Size track = m_track->getContentSize();
    eng::Size prog = m_progress->getContentSize();
    if (horizontal()) {
        // The progress picture runs from the track's start to the thumb's position, inset
        // included: at = 100 on a picture 200 wide gives a scale of 0.5.
        m_progress->setScaleX(prog.width > 0 ? at / prog.width : 0.f);
        m_thumb->setPosition(eng::Point(at, track.height / 2));
    } else {
        m_progress->setScaleY(prog.height > 0 ? at / prog.height : 0.f);
        m_thumb->setPosition(eng::Point(track.width / 2, at));
    }
}

bool MSlider::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_enabled || !isVisibleInTree()) return false;
    if (!hits(touch, m_track) && !hits(touch, m_thumb)) return false;
    m_thumb->setColor(MMenu::kPressedTint);
    setValue(valueAt(along(convertTouchToNodeSpace(touch))));
    return true;
}

void MSlider::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    setValue(valueAt(along(convertTouchToNodeSpace(touch))));
}

void MSlider::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    m_thumb->setColor(eng::Color3B(255, 255, 255));
    // The end of a touch sets the value once more, so a tap without movement calls back twice.
    setValue(valueAt(along(convertTouchToNodeSpace(touch))));
}
