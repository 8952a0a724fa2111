#pragma once
// The data of platform event 304: what a successful payment bought.
#include <string>

struct PayBackInfo {
    int goodsId = 0;
    int goodsCount = 0;
    std::string goodsName;
};
