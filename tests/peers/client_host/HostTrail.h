#pragma once
// The client host's trail lines for what the player sees of a hand and of
// the screens: kept apart from the host's presses so that each screen's
// lines can grow on their own.
#include <functional>
#include <string>
#include <vector>

#include "Trandeck.pb.h"

namespace hosttrail {

// A screen as the player knows it, with its class: "login (LoginLayer)".
std::string screenName(int layerId, const std::string& className);

// "hand 2 starts: you are seat 0 at table 1101 (Classic novice 1), 4 seats"
std::string handStart(int hand, int seat, int tableId, const std::string& tableName, int seats);

// The hand's result as the player at seat me sees it: the own rows against
// each other seat (front, middle, back: won, lost or tied), every shot, the
// shoot-all and every special hand. nameOf gives a seat's nickname.
std::vector<std::string> resultLines(const Trandeck::Ans_Result& result, int me,
                                     const std::function<std::string(int)>& nameOf);

// "coins: 20000 before, 19955 after, table fee 5"
std::string coinsLine(int before, int after, int fee);

}  // namespace hosttrail
