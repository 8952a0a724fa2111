/*
 * Passes a frame animation request on to the engine with its arguments unchanged.
 */
#include "lobbylayer/common/AnimateManager.h"

#include "engine/FrameAnimation.h"

eng::ActionInterval* AnimateManager::AddAnimateFrames(const std::string& name, float delay, int count, int loops) {
    return eng::createFrameAnimation(name, delay, count, loops);
}
