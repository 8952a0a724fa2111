#pragma once
// One row of the free-coins list: its picture and the language keys of its
// title and detail.
#include <string>

struct FreeCoinInfo {
    int id = 0;  // kept with the row, not read
    std::string picture;
    std::string titleKey;
    std::string detailKey;
};
