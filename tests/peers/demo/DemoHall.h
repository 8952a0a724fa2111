#pragma once
// The hall side of the demo game server: its scenes, the player's profile and
// the replies to the requests a client sends after logging in.
#include <string>
#include <vector>

#include "tests/peers/demo/DemoTable.h"

namespace demo {

struct SceneDef {
    int sceneId;
    const char* name;
    int baseCoins;  // coins a point is worth
    int ticket;     // table fee of a hand
};

// Two play types: classic (scenes 11-13) and fast (21-22), three tables each
// at start; another opens when a scene's tables are full, up to the most.
const std::vector<SceneDef>& demoScenes();
const int kTablesPerScene = 3;
const int kMaxTablesPerScene = 99;

// Profile push (command 102) of a logged-in player.
std::string profileBody(const Player& me);
// The reply body of a hall request that needs no table state; false when the
// demo server has no reply for that command.
bool hallReply(int cmdId, int gameId, const Player& me, const std::vector<Player>& others, std::string* body);

}  // namespace demo
