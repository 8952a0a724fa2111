/*
 * Holds a list of sprite frames with one common delay, and plays it on a sprite. Animate turns
 * elapsed microseconds into a slot number in seekMicros, and show changes the picture only when
 * that number changes. update converts its fraction to microseconds and takes the same path. A
 * null in the list is an empty slot that takes up time but shows nothing new.
 */
#include "engine/Animation.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace eng {

Animation* Animation::create() { return createWithInit<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : m_frames) ENG_SAFE_RELEASE(f);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    m_frames.push_back(frame);
}

void Animation::addEmptyFrame() { m_frames.push_back(nullptr); }

size_t Animation::missingFrameCount() const {
    size_t n = 0;
    for (SpriteFrame* f : m_frames) n += f ? 0 : 1;
    return n;
}

// Adds the whole image as one frame; if the texture can't be had, the list stays as it was.
bool Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    addSpriteFrame(SpriteFrame::createWithTexture(tex, Rect(Point(), tex->getContentSize())));
    return true;
}

void Animation::setDelayPerUnit(float seconds) {
    m_delayMicros = Clock::secondsToMicros(seconds);
}

// Four frames of 100000 microseconds played twice last 800000. Empty slots count too.
int64_t Animation::getDurationMicros() const {
    return m_delayMicros * static_cast<int64_t>(m_frames.size()) * static_cast<int64_t>(m_loops);
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return createWithInit<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation->retain();
    m_animation = animation;
    // Taken once: frames added to the animation later don't lengthen this action, though
    // seekMicros does see them.
    m_duration = animation->getDurationMicros();  // exact, not through float seconds
    return true;
}

Animate::~Animate() {
    ENG_SAFE_RELEASE(m_original);
    ENG_SAFE_RELEASE(m_animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No slot has this number, so the first show always sets its frame.
    m_current = -1;
    ENG_SAFE_RELEASE(m_original);
    if (m_animation->getRestoreOriginalFrame()) {
        if (auto* s = dynamic_cast<Sprite*>(target)) {
            m_original = s->displayFrame();
            ENG_SAFE_RETAIN(m_original);
        }
    }
}

void Animate::stop() {
    if (m_original) {
        // Done before the base class's stop, while m_target is still the node it was started on.
        if (auto* s = dynamic_cast<Sprite*>(m_target)) s->setDisplayFrame(m_original);
        ENG_SAFE_RELEASE(m_original);
    }
    ActionInterval::stop();
}

void Animate::show(int index) {
    if (index == m_current) return;
    m_current = index;
    SpriteFrame* frame = m_animation->getFrames()[index];
    if (!frame) return;  // an empty slot: the sprite keeps its picture
    if (auto* s = dynamic_cast<Sprite*>(m_target)) s->setDisplayFrame(frame);
}

void Animate::seekMicros(int64_t elapsed) {
    const auto& frames = m_animation->getFrames();
    if (frames.empty()) return;
    const int64_t n = static_cast<int64_t>(frames.size());
    const int64_t delay = m_animation->getDelayMicros();
    // At the end the last frame has to stay: with four frames played twice, 800000 / 100000 % 4
    // would go back to slot 0. The delay test also keeps the division below from dividing by zero.
    if (delay <= 0 || elapsed >= m_duration) {
        show(static_cast<int>(n - 1));
        return;
    }
    if (elapsed < 0) elapsed = 0;
    // With a delay of 100000 and four frames, 550000 gives 5 % 4, slot 1 of the second loop.
    show(static_cast<int>((elapsed / delay) % n));
}

void Animate::update(float t) {
    seekMicros(static_cast<int64_t>(std::llround(static_cast<double>(t) * static_cast<double>(m_duration))));
}

// The copy shares the same Animation and starts with no playing state.
Action* Animate::clone() const { return create(m_animation); }

Action* Animate::reverse() const {
    Animation* a = Animation::create();
    const auto& frames = m_animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        // Empty slots are carried over, so the reversed animation keeps its timing.
        if (*it) a->addSpriteFrame(*it);
        else a->addEmptyFrame();
    }
    a->setDelayPerUnit(m_animation->getDelayPerUnit());
    a->setLoops(m_animation->getLoops());
    a->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(a);
}

}  // namespace eng
