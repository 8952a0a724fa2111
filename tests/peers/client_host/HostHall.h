#pragma once
// The client host's steps in the hall's main screen: what its player panel,
// scene list and options show, and the taps a player makes there.
#include <functional>
#include <string>

#include "engine/Testing.h"

class TableLayer;

namespace hosthall {

// Nickname, coins, online count, mail badge and clock of the panel.
std::string panel(TableLayer* hall);
// One line per scene tile: id, name, coin range, then the fares or the countdown.
std::string sceneList(TableLayer* hall);
eng::testing::TapResult tapPlayType(TableLayer* hall, int type);
eng::testing::TapResult tapScene(TableLayer* hall, int sceneId);
eng::testing::TapResult openOptions(TableLayer* hall);
// The switches and the two volumes of the open options, or "" when none is open.
std::string options(TableLayer* hall);
// A tap outside the options' background; true when they closed.
bool closeOptionsOutside(TableLayer* hall);

using Trail = std::function<void(const std::string&)>;
// The hall on the way to the table, one call a frame while it is shown:
// trails the panel, taps the type-1 tile, trails the scene list and taps
// scene 11. 0 while under way, 1 when scene 11 was tapped, -1 on a failed tap.
int arrive(TableLayer* hall, const Trail& trail);
// Back from the table: trails the panel, opens the options, trails them and
// closes them by a tap outside. The same results.
int back(TableLayer* hall, const Trail& trail);

}  // namespace hosthall
