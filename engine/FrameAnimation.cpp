/*
 * Builds animations from numbered frames in the shared sprite frame cache. createFrameAnimation
 * loads a sheet, has animationFromFrames collect its frames, takes the sheet out of the cache
 * again and wraps the result in an action.
 */
#include "engine/FrameAnimation.h"

#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace eng {

Animation* animationFromFrames(const std::string& base, int count, float frameTime, unsigned loops) {
    if (count < 1) {
        ENG_LOG_ERROR("animation %s: frame count %d", base.c_str(), count);
        return nullptr;
    }
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Animation* a = Animation::create();
    for (int k = 1; k <= count; ++k) {
        std::string name = base + "_" + std::to_string(k) + ".png";
        if (SpriteFrame* f = cache->spriteFrameByName(name)) a->addSpriteFrame(f);
        else a->addEmptyFrame();
    }
    if (size_t missing = a->missingFrameCount())
        logPriority(LogPriority::Warn, "animation %s: %zu of %d frames missing", base.c_str(), missing, count);
    a->setDelayPerUnit(frameTime);
    a->setLoops(loops);
    return a;
}

ActionInterval* createFrameAnimation(const std::string& name, float frameTime, int count, int repeat) {
    const std::string plist = name + ".plist";
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(plist, name + ".png");
    // For ui/hero/run the sheet is ui/hero/run.plist, but its frames are run_1.png, run_2.png and
    // so on.
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // An endless animation plays once per round, and RepeatForever does the repeating.
    Animation* a = animationFromFrames(base, count, frameTime, repeat < 0 ? 1u : static_cast<unsigned>(repeat));
    // Comes before the null test, so the sheet also leaves the cache when count is below 1.
    cache->removeSpriteFramesFromFile(plist);
    if (!a) return nullptr;
    Animate* play = Animate::create(a);
    if (repeat < 0) return RepeatForever::create(play);
    return play;
}

}  // namespace eng
