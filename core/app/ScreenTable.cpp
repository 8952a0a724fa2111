/*
 * Answers which pictures and creator a scene starts with. A source handed in through set wins, and
 * the built-in rows serve the other scenes.
 */
#include "core/app/ScreenTable.h"

#include <map>

#include "core/ui/SceneControl.h"
#include "engine/Log.h"

namespace {

std::map<int, PreloadSource>& sources() {
    // Local static, built on first use, because g_lobby's constructor already calls preloadOf
    // during static initialisation.
    static std::map<int, PreloadSource> table;
    return table;
}

// The creator is called without arguments, so the id is fixed as a template parameter for the log.
template <int Id>
eng::Node* noScreen() {
    ENG_LOG("scene %d has no screen yet", Id);
    return nullptr;
}

struct Placeholder {
    int id;
    const char* picture;  // null: none
    LayerCreator creator;
};

// The pictures each scene preloads first.
const Placeholder kPlaceholders[] = {
    {0, "Hall/common/game_bg.png", noScreen<0>},
    {1, "Hall/login/login.png", noScreen<1>},
    {2, "Hall/table/table.png", noScreen<2>},
    {3, "Hall/ranklist/rank_list.png", noScreen<3>},
    {4, "Hall/selfinfo/self_info.png", noScreen<4>},
    {5, "Hall/shop/shop.png", noScreen<5>},
    {6, nullptr, noScreen<6>},
    {8, nullptr, noScreen<8>},
    {9, "Hall/freecoin/free_coin.png", noScreen<9>},
    {100, "game/game_game.png", noScreen<100>},
};

}  // namespace

void ScreenTable::set(int sceneId, PreloadSource source) {
    if (!source) return;
    // Stored as a function, so preloadOf builds a fresh record on each call.
    sources()[sceneId] = source;
    SceneControl::instance()->registScene(sceneId, source());
}

ScenePreload ScreenTable::preloadOf(int sceneId) {
    auto it = sources().find(sceneId);
    if (it != sources().end()) return it->second();
    ScenePreload preload;
    for (const Placeholder& p : kPlaceholders) {
        if (p.id != sceneId) continue;
        if (p.picture) preload.pictures.push_back(p.picture);
        preload.creator = p.creator;
    }
    // An id with neither source nor row yields a default record without pictures.
    return preload;
}

std::vector<std::string> ScreenTable::picturesOf(int sceneId) {
    std::vector<std::string> out;
    // Reads only the built-in rows, so a source may call it without recursing through preloadOf.
    for (const Placeholder& p : kPlaceholders)
        if (p.id == sceneId && p.picture) out.push_back(p.picture);
    return out;
}

bool ScreenTable::has(int sceneId) { return sources().count(sceneId) != 0; }

void ScreenTable::clear() { sources().clear(); }
