#pragma once
// The screens' preload records by scene id. The screens live in folders
// above this one and hand their getPreLoad in at start-up (installScreens);
// until a screen has done so its scene has the pictures of the table below
// and a creator that logs and builds nothing, so a change to it is refused.
// Main thread only.
#include <string>
#include <vector>

#include "core/ui/SceneTypes.h"

typedef ScenePreload (*PreloadSource)();

class ScreenTable {
public:
    // Keeps the source and registers its record with the scene control at
    // once (replacing whatever was registered under the id).
    static void set(int sceneId, PreloadSource source);
    // The screen's record, or the placeholder of a screen not handed in.
    static ScenePreload preloadOf(int sceneId);
    static bool has(int sceneId);
    // The pictures a scene preloads first, named only in this table; the
    // screens' own records take them from here.
    static std::vector<std::string> picturesOf(int sceneId);
    // Forgets every source; for tests.
    static void clear();
};
