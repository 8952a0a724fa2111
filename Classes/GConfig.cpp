/*
 * Loads one named section of the game configuration into a list of records and looks them up by
 * scene number. The global configuration has to exist before init runs; without it, or without the
 * section, init logs and leaves the list as it was. Each further parse adds to the list instead of
 * replacing it.
 */
#include "Classes/GConfig.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/config/GameConfig.h"
#include "core/config/XmlUtil.h"
#include "engine/Log.h"

GConfig* g_pGameInfoConfig = nullptr;

namespace {

// An integer attribute; a missing or non-numeric one is logged and reads -1.
int readIntAttr(const xmlNode* node, const char* name) {
    std::string value;
    if (xmlutil::attr(node, name, &value)) {
        const char* text = value.c_str();
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(text, &end, 10);
        // No digits at all leaves end at text and fails, while trailing text passes, so "12abc"
        // reads 12. The range test matters where long is wider than int: 3000000000 yields -1.
        if (end != text && errno == 0 && n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    }
    eng::log("xml parse failed : %s", name);
    return -1;
}

}  // namespace

GConfig::GConfig() = default;

void GConfig::init(const std::string& name) {
    eng::log("%s enter", "GConfig::init");
    if (!g_pGameConfig) {
        eng::log("GConfig::init: no game configuration");
        return;
    }
    xmlNode* section = g_pGameConfig->getNode(name);
    if (!section) {
        eng::log("GConfig::init: no section %s", name.c_str());
        return;
    }
    parseGConfig(section);
}

void GConfig::parseGConfig(xmlNode* section) {
    xmlutil::forChildren(section, "game", [this](xmlNode* child) {
        GameInfoConfig c;
        c.sceneid = readIntAttr(child, "sceneid");
        c.coins1 = readIntAttr(child, "coins1");
        c.coins2 = readIntAttr(child, "coins2");
        c.coins3 = readIntAttr(child, "coins3");
        c.coins4 = readIntAttr(child, "coins4");
        c.compair = readIntAttr(child, "compair");
        c.minChangeCoins = readIntAttr(child, "minChangeCoins");
        c.changeSceneid = readIntAttr(child, "changeSceneid");
        m_configs.push_back(c);
    });
}

std::vector<GameInfoConfig> GConfig::getGameInfoCoing() const { return m_configs; }

const GameInfoConfig* GConfig::getGameInfoCoing(int sceneId) const {
    // A linear scan, so an earlier record hides a later one with the same scene number.
    for (const GameInfoConfig& c : m_configs)
        if (c.sceneid == sceneId) return &c;
    return nullptr;
}
