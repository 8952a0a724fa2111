#pragma once
// Where a card byte's pictures lie in the card sheets: the background sheet
// of four equal frames and the 13 x 4 point grid.

namespace cardsheet {

constexpr const char* kBackground = "common/poker_bg.png";
constexpr const char* kPoints = "common/poker_value.png";
constexpr const char* kWildPoints = "common/poker_laizi.png";

// Frame of the background sheet: 1 the face, 0 the back, 3 and 2 the two
// special faces.
inline int backgroundIndex(int suit, int point) {
    if (point == 14) return 3;
    if (point == 15) return 2;
    switch (suit) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 15:
        return 1;
    default:
        return 0;
    }
}

// Row of the point grid, -1 for a suit without one.
inline int pointRow(int suit) {
    switch (suit) {
    case 1:
    case 15:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

}  // namespace cardsheet
