#pragma once
// Frame animations from a sprite sheet: "<name>.plist" with "<name>.png",
// frames "<base>_1.png" .. "<base>_<count>.png" (base: the name after its
// last "/"), delay seconds a frame, repeated loops times (for ever when
// negative). The sheet's frames leave the cache again. Main thread only.
#include <string>

#include "engine/ActionInterval.h"

class AnimateManager {
public:
    static eng::ActionInterval* AddAnimateFrames(const std::string& name, float delay, int count, int loops);
};
