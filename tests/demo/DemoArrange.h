#pragma once
// What the host presses for the player: the rules' own arrangement of the
// eight cards dealt, as the table logic takes it.
#include <vector>

#include "Classes/GameLogicRecords.h"
#include "tests/peers/demo/DemoRules.h"

inline GPockerInfo arrangedByRules(const std::vector<int>& eight) {
    demo::Rows rows = demo::autoArrange(eight);
    GPockerInfo info;
    info.dun1 = demo::rowType(rows.row[0]);
    info.dun2 = demo::rowType(rows.row[1]);
    info.dun3 = demo::rowType(rows.row[2]);
    info.cards = rows.flat();
    return info;
}
