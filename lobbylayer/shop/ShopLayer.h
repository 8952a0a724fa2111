#pragma once
// The shop (scene 5): the channel's goods from the configuration as tiles
// in a container the player drags sideways, by pages of eight (page layout)
// or by columns of two (column layout, when the layout has `m_pNode`); a
// buy button starts a platform purchase of one unit. Main thread only.
#include <map>

#include "core/ui/SceneTypes.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/shop/ShopItemInfo.h"

class ShopItemLayer;

class ShopLayer : public BaseLayer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(ShopLayer)
    // The picture "Hall/shop/shop.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/Shop.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;

    void onBackClick(eng::Ref* sender);
    void onShopHelpClick(eng::Ref* sender);
    // A tile's buy button; sender is the tile.
    void onBuyClick(eng::Ref* sender);
    // Turns to the page a release after a drag of dx points asks for.
    void setMovePage(float dx);

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    bool isColumnLayout() const { return m_pNode != nullptr; }
    int getPage() const { return m_page; }
    int getLastPage() const { return m_lastPage; }
    const std::map<int, ShopItemInfo>& getGoods() const { return m_goods; }

    static constexpr int kHelpTag = 102;
    static constexpr int kHelpZ = 100;
    static constexpr float kTurnTime = 0.3f;
    static constexpr float kDragAreaTop = 0.86f;

    eng::RefPtr<eng::Layer> m_pShopLayer;
    eng::RefPtr<eng::Label> m_LabelStatic1;
    eng::RefPtr<eng::Label> m_LabelStatic2;
    eng::RefPtr<eng::Node> m_pNode;

private:
    void buildGoods();
    void placeTiles();

    std::map<int, ShopItemInfo> m_goods;
    eng::Point m_touchStart;
    eng::Point m_containerStart;
    bool m_dragging = false;
    int m_page = 0;
    float m_winWidth = 0.f;
    float m_columnGap = 0.f;
    float m_tileWidth = 0.f;
    int m_lastPage = 0;
};

ENG_LAYOUT_LOADER(ShopLoader, ShopLayer);
