#pragma once
// One goods tile of the shop: name, picture, description, price, a badge
// and the buy button, which reports the tile to its buy callback.
// Main thread only.
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "lobbylayer/shop/ShopItemInfo.h"

class ShopItemLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(ShopItemLayer)
    void setItemInfo(const ShopItemInfo& info);
    const ShopItemInfo& getItemInfo() const { return m_info; }
    // The target is not owned.
    void setBuyBack(eng::Ref* target, eng::SEL_MenuHandler selector);
    // 1 to 9 a count, 10 hot sale, 11 limited; other values change nothing.
    void showFlag(int flag);
    void onBuyClick(eng::Ref* sender);

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    eng::RefPtr<eng::Label> m_pLabName;
    eng::RefPtr<eng::Sprite> m_pSpIcon;
    eng::RefPtr<eng::Label> m_pLabTip;
    eng::RefPtr<eng::Label> m_pLabMonney;
    eng::RefPtr<eng::Sprite> m_pShopItemBg;
    eng::RefPtr<eng::Node> m_pNodeFlag;
    eng::RefPtr<eng::Sprite> m_pFlagBg;
    eng::RefPtr<eng::Label> m_LabelFlag;

private:
    ShopItemInfo m_info;
    eng::Ref* m_buyTarget = nullptr;
    eng::SEL_MenuHandler m_buySelector = nullptr;
};

ENG_LAYOUT_LOADER(ShopItemLoader, ShopItemLayer);
