#pragma once
// Frame animation. An Animation holds its frames (retained, so they outlive
// their removal from the frame cache), the time per frame and a loop count.
// A frame slot may be empty (a picture that was missing): it takes its time
// like any frame while the sprite keeps what it shows, so the duration does
// not depend on which pictures loaded.
// Animate shows frame k of a sprite from k * delay (within each loop) on,
// counted in integer microseconds, and ends on the last frame; with
// restoreOriginalFrame set it puts back the sprite's frame when it stops.
// Main thread only.
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
public:
    static Animation* create();
    // Null frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned loops = 1);
    bool init() { return true; }
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // A slot without a picture.
    void addEmptyFrame();
    // The whole picture of a file; false when it does not load.
    bool addSpriteFrameWithFileName(const std::string& file);
    // The slots in order; an empty slot is null.
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
    size_t missingFrameCount() const;

    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return static_cast<float>(m_delayMicros / 1e6); }
    int64_t getDelayMicros() const { return m_delayMicros; }
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restore = restore; }
    bool getRestoreOriginalFrame() const { return m_restore; }
    // frames x delay x loops.
    int64_t getDurationMicros() const;
    float getDuration() const { return static_cast<float>(getDurationMicros() / 1e6); }

private:
    std::vector<SpriteFrame*> m_frames;
    int64_t m_delayMicros = 0;
    unsigned m_loops = 1;
    bool m_restore = false;
};

class Animate : public ActionInterval {
public:
    // Null without an animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seekMicros(int64_t elapsed) override;
    Action* clone() const override;
    Action* reverse() const override;
    Animation* getAnimation() const { return m_animation; }
    // The frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return m_current; }

private:
    void show(int index);

    Animation* m_animation = nullptr;   // retained
    SpriteFrame* m_original = nullptr;  // retained while running
    int m_current = -1;
};

}  // namespace eng
