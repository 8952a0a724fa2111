#pragma once
// What a shop tile shows and buys: one good of the channel's goods.
#include <string>

struct ShopItemInfo {
    int goodId = 0;
    std::string name;
    std::string picture;
    std::string description;
    float price = 0.0f;
    int flag = 0;
};

// A price as charged: up to two decimals, trailing zeros dropped ("6",
// "12.5", "6.99", "-1").
std::string shopPriceText(float price);
