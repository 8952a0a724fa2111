/*
 * Fills a shop tile from one good and passes its buy click on. setItemInfo keeps a copy of the
 * good and writes it into the widgets that onAssignMember has bound from the layout, skipping
 * those that are missing. A click goes to the callback stored by setBuyBack with the tile itself
 * as sender, so the receiver can read the good through getItemInfo.
 */
#include "lobbylayer/shop/ShopItemLayer.h"

#include <cstdio>
#include <string>

#include "core/app/ResFolders.h"
#include "lobbylayer/common/Tips.h"

std::string shopPriceText(float price) {
    // Wide enough for the largest float, which takes 39 digits before the point.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(price));
    std::string text = buf;
    const size_t dot = text.find('.');
    // Zeros are cut only behind a point, so "100.00" becomes "100" and not "1"; "12.50" becomes
    // "12.5".
    if (dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

void ShopItemLayer::setItemInfo(const ShopItemInfo& info) {
    m_info = info;
    if (m_pLabName) m_pLabName->setString(info.name);
    if (m_pLabTip) m_pLabTip->setString(info.description);
    if (m_pLabMonney) m_pLabMonney->setString(shopPriceText(info.price));
    if (m_pSpIcon && !info.picture.empty()) m_pSpIcon->setPicture(info.picture);
    if (info.flag >= 1 && info.flag <= 11) showFlag(info.flag);
}

void ShopItemLayer::showFlag(int flag) {
    if (!m_pNodeFlag || !m_pFlagBg || !m_LabelFlag) return;
    if (flag >= 1 && flag <= 9) {
        // Counts keep the badge background of the layout; only 10 and 11 replace it.
        m_LabelFlag->setString(g_pLangUtil ? g_pLangUtil->getStr("SHOP_FLAG_COUNT", "%d", flag) : "");
    } else if (flag == 10) {
        m_pFlagBg->setPicture(g_strHallShopImages + "goodtitle_1.png");
        m_LabelFlag->setString(tipText("SHOP_FLAG_HOTSEAL"));
        m_LabelFlag->setColor(eng::Color3B(255, 0, 0));
    } else if (flag == 11) {
        m_pFlagBg->setPicture(g_strHallShopImages + "goodtitle_2.png");
        m_LabelFlag->setString(tipText("SHOP_FLAG_LIMIT"));
    } else {
        // Leaves before the badge is made visible.
        return;
    }
    m_pNodeFlag->setVisible(true);
}

void ShopItemLayer::setBuyBack(eng::Ref* target, eng::SEL_MenuHandler selector) {
    m_buyTarget = target;
    m_buySelector = selector;
}

void ShopItemLayer::onBuyClick(eng::Ref*) {
    if (m_buyTarget && m_buySelector) (m_buyTarget->*m_buySelector)(this);
}

bool ShopItemLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    // The strings must match the names in the layout file.
    BIND_MEMBER(this, "m_pLabName", eng::Label*, m_pLabName);
    BIND_MEMBER(this, "m_pSpIcon", eng::Sprite*, m_pSpIcon);
    BIND_MEMBER(this, "m_pLabTip", eng::Label*, m_pLabTip);
    BIND_MEMBER(this, "m_pLabMonney", eng::Label*, m_pLabMonney);
    BIND_MEMBER(this, "m_pShopItemBg", eng::Sprite*, m_pShopItemBg);
    BIND_MEMBER(this, "m_pNodeFlag", eng::Node*, m_pNodeFlag);
    BIND_MEMBER(this, "m_pFlagBg", eng::Sprite*, m_pFlagBg);
    BIND_MEMBER(this, "m_LabelFlag", eng::Label*, m_LabelFlag);
    return false;
}

eng::SEL_MenuHandler ShopItemLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBuyClick", ShopItemLayer::onBuyClick);
    return nullptr;
}
