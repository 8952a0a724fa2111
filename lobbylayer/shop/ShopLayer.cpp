/*
 * Fills the shop screen with goods, lets the player drag through them and passes a purchase on to
 * the platform. Entering the screen builds m_goods and the last page, then lays out the tiles and
 * stores the widths that page turns need later. A touch in the drag area moves the container with
 * the finger, and its release hands the distance to setMovePage, which picks a page and glides
 * there. m_page runs from 0 down to -m_lastPage, so page times step is directly the container's x.
 */
#include "lobbylayer/shop/ShopLayer.h"

#include <algorithm>
#include <cmath>

#include "core/app/ScreenTable.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/manager/IGameManager.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/SceneControl.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/shop/ShopItemLayer.h"

ScenePreload ShopLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures = ScreenTable::picturesOf(5);
    preload.creator = &ShopLayer::preLoad;
    return preload;
}

eng::Node* ShopLayer::preLoad() {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("ShopItemLayer", ShopItemLoader::loader());
    const std::string file = g_strHallCcb + "Shop.ccbi";
    eng::Node* node = eng::readLayoutAs<ShopLayer>("ShopLayer", file, lib);
    if (!node) ENG_LOG("the layout %s gives no %s", file.c_str(), "ShopLayer");
    return node;
}

void ShopLayer::onEnter() {
    BaseLayer::onEnter();
    m_page = 0;
    // The order matters: placeTiles walks the m_goods that buildGoods has just filled.
    buildGoods();
    placeTiles();
    if (m_LabelStatic1) m_LabelStatic1->setString(tipText("SHOP_STR_TIPS1"));
    if (m_LabelStatic2) m_LabelStatic2->setString(tipText("SHOP_STR_TIPS2"));
    setTouchEnabled(true);
}

void ShopLayer::onExit() {
    BaseLayer::onExit();
    setTouchEnabled(false);
}

// The back key takes the same way out as the back button; the null sender does no harm because
// onBackClick ignores its argument.
void ShopLayer::onKeyBack() { onBackClick(nullptr); }

void ShopLayer::onBackClick(eng::Ref*) { SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT); }

// Rebuilds the list from the goods configured for the channel, which the platform gives as its
// answer to action 11. Without a platform the channel is empty, and without a configuration the
// list is empty.
void ShopLayer::buildGoods() {
    m_goods.clear();
    BaseGamePlat* plat = g_lobby.getGamePlat();
    const std::string channel = plat ? plat->doAction(11, "") : std::string();
    const std::vector<GoodInfo> goods = g_pGameConfig ? g_pGameConfig->getGoodsInfo(channel) : std::vector<GoodInfo>();
    for (size_t i = 0; i < goods.size(); ++i) {
        const GoodInfo& g = goods[i];
        // An onoff of 1 hides the good; any other value shows it.
        if (g.onoff == 1) continue;
        ShopItemInfo info;
        info.goodId = g.goodid;
        info.name = g.goodname;
        info.picture = g.goodpic;
        info.description = g.gooddesc;
        info.price = g.goodmoney;
        info.flag = g.flag;
        // The key is the index in the configuration, so the map keeps that order and a hidden good
        // leaves a gap: with the second of three hidden, the keys are 0 and 2.
        m_goods[static_cast<int>(i)] = info;
    }
    const int n = static_cast<int>(m_goods.size());
    // Two columns fit on the screen, so 5 goods make 3 columns and a last page of 1; in the page
    // layout 9 goods give (9 + 7) / 8 - 1 = 1. The guards for small counts keep the result from
    // going negative (no goods would give -2 or -1), which would break the clamp in setMovePage.
    if (isColumnLayout())
        m_lastPage = n < 4 ? 0 : (n + 1) / 2 - 2;
    else
        m_lastPage = n <= 8 ? 0 : (n + 7) / 8 - 1;
}

void ShopLayer::placeTiles() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_winWidth = win.width;
    // Without the container there is nowhere to put the tiles.
    if (!m_pShopLayer) {
        ENG_LOG("shop: no m_pShopLayer, no tiles");
        return;
    }
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("ShopItemLayer", ShopItemLoader::loader());
    eng::LayoutReader* reader = eng::LayoutReader::create(lib);
    const float W = win.width, H = win.height;
    // Counts the tiles placed and not the map's keys, so hidden goods leave no holes on the
    // screen.
    int j = 0;
    for (const auto& entry : m_goods) {
        auto* tile = reader->readNodeGraphFromFileAs<ShopItemLayer>(g_strHallCcb + "ShopItem.ccbi", this);
        // One tile that can't be read ends the layout; the goods after it get no tile.
        if (!tile) break;
        // With the anchor in the corner, the x and y worked out below are the tile's lower left
        // corner.
        tile->ignoreAnchorPointForPosition(false);
        tile->setAnchorPoint(eng::Point(0, 0));
        tile->setPosition(eng::Point(0, 0));
        tile->setItemInfo(entry.second);
        tile->setBuyBack(this, menu_selector(ShopLayer::onBuyClick));
        m_pShopLayer->addChild(tile);
        // The tile's scale as it is: a tile scaled below 1 still has a width.
        const float bgWidth = tile->m_pShopItemBg ? tile->m_pShopItemBg->getContentSize().width : 0.f;
        const float w = tile->getScaleX() * bgWidth;
        float x, y;
        if (isColumnLayout()) {
            // With W = 900 and w = 300, g is trunc(200 / 6) = 33 and the columns start at 116, 482
            // and 848. The distance of 366 is 2 * g + w, which setMovePage rebuilds from the two
            // fields stored here; change both together. Even tiles go on top, odd ones below.
            const float g = std::trunc((W - 2 * w - W / 9) / 6);
            m_columnGap = g;
            m_tileWidth = w;
            const int c = j / 2;
            x = std::trunc(2 * g + W / 18 + c * (w + 2 * g));
            y = std::trunc((j % 2 == 0 ? 0.45f : 0.05f) * H);
        } else {
            // With W = 900 and w = 200, g is 12. Tile 13 is then on page 1, column 1, lower row,
            // at x = 12 + 224 + 900 = 1136. Each page is exactly W wide, the step setMovePage
            // uses.
            const float g = std::trunc((W - 4 * w) / 8);
            const int p = j / 8, c = j % 4, row = (j % 8) / 4;
            x = std::trunc(g + c * (w + 2 * g) + p * W);
            y = std::trunc((row == 0 ? 0.45f : 0.05f) * H);
        }
        tile->setPosition(eng::Point(x, y));
        ++j;
    }
}

// A dx below 0 is a drag to the left and lowers m_page, towards the later goods. A drag too short
// to turn gives k = 0, and the container glides back to the page it was on.
void ShopLayer::setMovePage(float dx) {
    if (!m_pShopLayer) return;
    const float W = m_winWidth;
    float step;
    if (isColumnLayout()) {
        // One column for each full sixth of the width, rounded towards zero: at W = 900, a dx of
        // -320 turns two columns and -140 none. A width of 0, as before placeTiles has run, turns
        // nothing.
        const int k = W > 0 ? static_cast<int>(dx / (W / 6)) : 0;
        m_page = std::max(-m_lastPage, std::min(0, m_page + k));
        step = 2 * m_columnGap + m_tileWidth;
    } else {
        // A quarter of the width turns the page, and one drag turns one page at most: at W = 900,
        // a dx of -500 gives -2, cut to -1.
        int k = W > 0 ? static_cast<int>(dx / (0.25f * W)) : 0;
        k = std::max(-1, std::min(1, k));
        m_page = std::max(-m_lastPage, std::min(0, m_page + k));
        step = W;
    }
    m_pShopLayer->stopAllActions();
    m_pShopLayer->runAction(eng::MoveTo::create(kTurnTime, eng::Point(m_page * step, m_pShopLayer->getPosition().y)));
}

void ShopLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

// Takes every touch, but starts a drag only in the lower part of the screen up to kDragAreaTop and
// only if there is a container. The other touch methods rely on m_dragging for that and use
// m_pShopLayer without a check of their own.
bool ShopLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_touchStart = convertToNodeSpace(touch->getLocation());
    if (m_pShopLayer) m_containerStart = m_pShopLayer->getPosition();
    const eng::Point at = touch->getLocation();
    m_dragging = m_pShopLayer && at.x >= 0 && at.x <= win.width && at.y >= 0 && at.y <= kDragAreaTop * win.height;
    return true;
}

void ShopLayer::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!m_dragging) return;
    // A page turn still running would go on moving the container against the finger.
    m_pShopLayer->stopAllActions();
    const float dx = convertToNodeSpace(touch->getLocation()).x - m_touchStart.x;
    // The offset is added to the position at the start of the touch, so moves don't add up errors.
    // There is no limit here; the release brings the container back into range.
    m_pShopLayer->setPosition(eng::Point(m_containerStart.x + dx, m_pShopLayer->getPosition().y));
}

void ShopLayer::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!m_dragging) return;
    m_dragging = false;
    setMovePage(convertToNodeSpace(touch->getLocation()).x - m_touchStart.x);
}

// The sender must be the tile itself, since the good's id is read from it; any other sender is
// ignored. Without a manager the user id goes out as -1.
void ShopLayer::onBuyClick(eng::Ref* sender) {
    auto* tile = dynamic_cast<ShopItemLayer*>(sender);
    if (!tile) return;
    onShock();
    IGameManager* m = manager();
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->buyItem(tile->getItemInfo().goodId, 1, m ? m->getUserId() : -1);
}

void ShopLayer::onShopHelpClick(eng::Ref*) {
    if (AlertDialogLayer* d = openDialog(kHelpTag, kHelpZ, 1, "")) d->setMessage(tipText("SHOP_TIPS_HELP"), 1);
}

bool ShopLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pShopLayer", eng::Layer*, m_pShopLayer);
    BIND_MEMBER(this, "m_LabelStatic1", eng::Label*, m_LabelStatic1);
    BIND_MEMBER(this, "m_LabelStatic2", eng::Label*, m_LabelStatic2);
    BIND_MEMBER(this, "m_pNode", eng::Node*, m_pNode);
    return false;
}

// onBuyClick is not looked up here, because placeTiles hands it to each tile through setBuyBack.
eng::SEL_MenuHandler ShopLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", ShopLayer::onBackClick);
    BIND_MENU_HANDLER(this, "onShopHelpClick", ShopLayer::onShopHelpClick);
    return nullptr;
}
