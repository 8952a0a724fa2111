#pragma once
// Frame animations from sprite sheets, as the screens build them: the frames
// of a sheet are named "<base>_<k>.png", k = 1 to the frame count.
// Main thread only.
#include <string>

#include "engine/Animation.h"

namespace eng {

class ActionInterval;

// An animation of the frames "<base>_1.png" .. "<base>_<count>.png" from the
// frame cache, `frameTime` seconds each, played `loops` times. A frame the
// cache does not have is an empty slot (logged): the duration stays
// count x frameTime x loops. Null when count < 1.
Animation* animationFromFrames(const std::string& base, int count, float frameTime, unsigned loops = 1);

// The sheet "<name>.plist" with its picture "<name>.png" is added to the
// frame cache; the animation runs the frames of base = the part of name
// after its last "/" (animationFromFrames), `repeat` times, for ever when
// repeat is negative; the sheet's frames then leave the frame cache again
// (the animation keeps its own). Autoreleased; null when count < 1.
ActionInterval* createFrameAnimation(const std::string& name, float frameTime, int count, int repeat);

}  // namespace eng
