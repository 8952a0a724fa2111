#pragma once
// One purchasable goods record as the hall registers it with the platform.
#include <string>

struct ItemInfo {
    int id = 0;
    float price = 0.0f;
    float preprice = 0.0f;
    std::string name;
    std::string desc;
    std::string file;  // the goods picture
    int coin = 0;
    int goodtype = 0;
    int flag = 0;
};
