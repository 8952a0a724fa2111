#pragma once
// One line of the result panel, built by the table scene from a hand's
// result. Copied by value.
#include <string>
#include <vector>

struct GameEndResult {
    int userId = 0;
    std::vector<int> cards;  // card bytes in drawing order, normally eight
    int headIndex = 0;
    int rowPoints = 0;    // won or lost by the three rows
    int extraPoints = 0;  // shots, the shoot-all and special hands
    int total = 0;        // the server's total of the hand
    std::string nickname;
    int specialType = -1;  // -1: no special hand
};
