/*
 * Runs three tabs over one screen: the coin and level tabs share a single table, and the day-star
 * tab hides that table and shows its own panel instead. A tab click copies the matching list from
 * the manager into m_ranks, sets m_coinTab and reloads the table, whose cells read both. The
 * own-rank panel is refreshed on each tab click, and its background also sets the row height.
 * onEnter creates the table before it opens the coin tab.
 */
#include "lobbylayer/rank/RankListLayer.h"

#include "core/app/ScreenTable.h"
#include "core/app/ResFolders.h"
#include "core/manager/IGameManager.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "lobbylayer/rank/RankMRZXLayer.h"
#include "lobbylayer/rank/RankOtherItemLayer.h"
#include "lobbylayer/rank/RankSelfLayer.h"

ScenePreload RankListLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures = ScreenTable::picturesOf(3);
    preload.creator = &RankListLayer::preLoad;
    return preload;
}

eng::Node* RankListLayer::preLoad() {
    // The two panels are custom classes inside the layout, so their loaders must be registered
    // before the file is read. Without them the reader could not build the types that
    // onAssignMember binds to m_pMRZX and m_pRankSelf.
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("RankMRZXLayer", RankMRZXLoader::loader());
    lib->registerNodeLoader("RankSelfLayer", RankSelfLoader::loader());
    eng::Node* node = eng::readLayoutAs<RankListLayer>("RankListLayer", g_strHallCcb + "RankList.ccbi", lib);
    if (!node) ENG_LOG("the layout %s gives no %s", (g_strHallCcb + "RankList.ccbi").c_str(), "RankListLayer");
    return node;
}

bool RankListLayer::init() {
    if (!BaseLayer::init()) return false;
    // The list is fetched early so that the first reloadData in createList already has rows to
    // show.
    if (IGameManager* m = manager()) m_ranks = m->getCoinRank();
    m_coinTab = true;
    return true;
}

void RankListLayer::onEnter() {
    BaseLayer::onEnter();
    // The table is created here and not in init because its place comes from m_pListLayer, which
    // is bound from the layout after init. It must come before onCoinClick, which shows and
    // reloads it.
    createList();
    onCoinClick(nullptr);
    if (m_pRankSelf)
        if (IGameManager* m = manager()) m_pRankSelf->setSelfInfo(m->getUserInfo());
}

void RankListLayer::onKeyBack() { onBackClick(nullptr); }

void RankListLayer::onBackClick(eng::Ref*) { SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT); }

void RankListLayer::createList() {
    // onEnter can run more than once for the same layer; the table from the first time is kept.
    if (m_list) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Size size(0.788f * win.width, 0.515f * win.height);
    eng::Point at(0.24f * win.width, 0.07f * win.height);
    // m_pListLayer serves as a placeholder for the table's size and position. Without it the
    // fractions above apply: on a 1000 by 500 window, 788 by 257.5 at (240, 35).
    if (m_pListLayer) {
        size = m_pListLayer->getContentSize();
        at = m_pListLayer->getPosition();
    }
    m_list = eng::TableView::create(this, size);
    if (!m_list) return;
    m_list->setDirection(eng::ScrollViewDirection::VERTICAL);
    m_list->setDelegate(this);
    // Index 0 has to be at the top, because tableCellAtIndex shows it as rank 1.
    m_list->setVerticalFillOrder(eng::TableViewVerticalFillOrder::TOP_DOWN);
    m_list->ignoreAnchorPointForPosition(false);
    m_list->setAnchorPoint(eng::Point(0, 0));
    m_list->setPosition(at);
    addChild(m_list, kListZ);
    m_list->reloadData();
}

void RankListLayer::showSelfRank() {
    if (!m_pRankSelf) return;
    if (IGameManager* m = manager()) m_pRankSelf->setSelfRank(m->getSelfRank());
}

void RankListLayer::markTab(eng::MenuItem* item) {
    // The tabs are cleared first and the chosen one is marked last, so clicking the current tab
    // again leaves it marked. Unbound buttons are null and skipped.
    for (eng::MenuItem* tab : {m_pMenuItemCoin.get(), m_pMenuItemPoint.get(), m_pMenuItemMRZX.get()})
        if (tab) tab->unselected();
    if (item) item->selected();
}

void RankListLayer::onCoinClick(eng::Ref*) {
    if (m_pMRZX) m_pMRZX->setVisible(false);
    if (m_list) m_list->setVisible(true);
    // The list and m_coinTab are set before reloadData, because the reload builds cells that
    // choose between coins and points by that flag.
    if (IGameManager* m = manager()) m_ranks = m->getCoinRank();
    m_coinTab = true;
    if (m_list) m_list->reloadData();
    showSelfRank();
    markTab(m_pMenuItemCoin);
}

void RankListLayer::onLevelClick(eng::Ref*) {
    if (m_pMRZX) m_pMRZX->setVisible(false);
    if (m_list) m_list->setVisible(true);
    // Same order as in onCoinClick, with the points list and the flag cleared so that rows show
    // points.
    if (IGameManager* m = manager()) m_ranks = m->getPointRank();
    m_coinTab = false;
    if (m_list) m_list->reloadData();
    showSelfRank();
    markTab(m_pMenuItemPoint);
}

void RankListLayer::onMRZXClick(eng::Ref*) {
    if (m_pMRZX) {
        m_pMRZX->setVisible(true);
        if (IGameManager* m = manager()) m_pMRZX->setMRZXInfo(m->getMRZX());
    }
    // The table is hidden but keeps its rows, and m_coinTab is left alone, so on this tab
    // isCoinTab still tells which list was shown last.
    if (m_list) m_list->setVisible(false);
    showSelfRank();
    markTab(m_pMenuItemMRZX);
}

unsigned RankListLayer::numberOfCellsInTableView(eng::TableView*) { return static_cast<unsigned>(m_ranks.size()); }

eng::Size RankListLayer::cellSizeForTable(eng::TableView*) {
    // Rows take the size of the own-rank panel's background so that they line up with it. If that
    // is unbound, or reports zero for both sides, window fractions are used: 918 by 71.85 on a
    // 1000 by 500 window.
    if (m_pRankSelf && m_pRankSelf->m_selfbg) {
        const eng::Size s = m_pRankSelf->m_selfbg->getContentSize();
        if (s.width != 0 || s.height != 0) return s;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return eng::Size(0.918f * win.width, 0.1437f * win.height);
}

eng::TableViewCell* RankListLayer::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    if (idx >= m_ranks.size()) return nullptr;
    // A recycled cell keeps its row layer, so the layout file is read just for newly created
    // cells. The row is found again by kRowTag and then filled for the new index.
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = eng::TableViewCell::create();
        eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        lib->registerNodeLoader("RankOtherItemLayer", RankOtherItemLoader::loader());
        eng::Node* row = eng::LayoutReader::create(lib)->readNodeGraphFromFile(g_strHallCcb + "RankOtherItem.ccbi", this);
        if (row) {
            row->ignoreAnchorPointForPosition(false);
            row->setAnchorPoint(eng::Point(0, 0));
            row->setPosition(eng::Point(0, 0));
            cell->addChild(row, 0, kRowTag);
        }
    }
    // If the layout could not be read, the cell has no tagged child, the cast gives null and an
    // empty cell is returned.
    if (auto* row = dynamic_cast<RankOtherItemLayer*>(cell->getChildByTag(kRowTag))) {
        row->setRankList(m_ranks[idx], m_coinTab);
        // Indexes start at 0 and ranks at 1, so index 0 becomes rank 1 and gets a medal.
        row->setRankState(static_cast<int>(idx) + 1);
    }
    return cell;
}

bool RankListLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pRankSelf", RankSelfLayer*, m_pRankSelf);
    BIND_MEMBER(this, "m_pMRZX", RankMRZXLayer*, m_pMRZX);
    BIND_MEMBER(this, "m_pMenuItemCoin", eng::MenuItem*, m_pMenuItemCoin);
    BIND_MEMBER(this, "m_pMenuItemPoint", eng::MenuItem*, m_pMenuItemPoint);
    BIND_MEMBER(this, "m_pMenuItemMRZX", eng::MenuItem*, m_pMenuItemMRZX);
    BIND_MEMBER(this, "m_pListLayer", eng::Layer*, m_pListLayer);
    BIND_MEMBER(this, "m_pSpRankBG", eng::Sprite*, m_pSpRankBG);
    BIND_MEMBER(this, "m_pNode", eng::Node*, m_pNode);
    return false;
}

eng::SEL_MenuHandler RankListLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", RankListLayer::onBackClick);
    BIND_MENU_HANDLER(this, "onCoinClick", RankListLayer::onCoinClick);
    BIND_MENU_HANDLER(this, "onLevelClick", RankListLayer::onLevelClick);
    BIND_MENU_HANDLER(this, "onMRZXClick", RankListLayer::onMRZXClick);
    return nullptr;
}
