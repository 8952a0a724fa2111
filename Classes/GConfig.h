#pragma once
// Room settings of the table game: one record per scene, read from a section
// of the downloaded configuration.
#include <string>
#include <vector>

struct _xmlNode;

struct GameInfoConfig {
    int sceneid = 0;
    int coins1 = 0;
    int coins2 = 0;
    int coins3 = 0;
    int coins4 = 0;
    int compair = 0;
    int minChangeCoins = 0;
    int changeSceneid = 0;
};

class GConfig {
public:
    GConfig();
    // Reads the configuration section of that name (nothing when it is absent).
    void init(const std::string& name);
    // Appends one record per child element "game" of the section; a missing
    // attribute reads as -1.
    void parseGConfig(_xmlNode* section);
    std::vector<GameInfoConfig> getGameInfoCoing() const;
    // The first record of that scene, or null; valid until the next init.
    const GameInfoConfig* getGameInfoCoing(int sceneId) const;

private:
    std::vector<GameInfoConfig> m_configs;
};

// Created by the table scene when it first enters; never freed.
extern GConfig* g_pGameInfoConfig;
