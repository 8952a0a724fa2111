/*
 * Shows a fixed set of rows in a table view and opens something for the touched one. preLoad reads
 * the screen from its layout; onEnter builds the list when there is none yet and refills m_rows
 * each time. The table view then calls back into this object, its data source and delegate, for
 * counts, sizes, cells and touches. The row index ties the parts together: it selects the entry in
 * m_rows and, except for the last row, the page of the detail.
 */
#include "lobbylayer/freecoin/FreeCoinLayer.h"

#include "core/app/ResFolders.h"
#include "core/manager/IGameManager.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "lobbylayer/common/KeepLoginLayer.h"
#include "lobbylayer/freecoin/FreeCoinDetailLayer.h"
#include "lobbylayer/freecoin/FreeCoinItemLayer.h"

namespace {

// Picture, title key and detail key of each row. The order matters: a row's index is passed on as
// the page number of the detail, so these rows must stand in the same order as the pages read in
// FreeCoinDetailLayer::init, with the ladder's row last.
const char* const kRows[][3] = {
    {"free_coin_cell_djjl.png", "FREECOIN_DJJL", "FREECOIN_DJJL_DETAIL"},
    {"free_coin_pcbh.png", "FREECOIN_PCBH", "FREECOIN_PCBH_DETAIL"},
    {"free_coin_zxlb.png", "FREECOIN_ZXLB", "FREECOIN_ZXLB_DETAIL"},
    {"free_coin_qtxs.png", "FREECOIN_CALL", "FREECOIN_CALL_DETAIL"},
};

}  // namespace

ScenePreload FreeCoinLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures.push_back("Hall/freecoin/free_coin.png");
    preload.creator = &FreeCoinLayer::preLoad;
    return preload;
}

eng::Node* FreeCoinLayer::preLoad() {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("FreeCoinItemLayer", FreeCoinItemLoader::loader());
    const std::string file = g_strHallCcb + "FreeCoin.ccbi";
    eng::Node* node = eng::readLayoutAs<FreeCoinLayer>("FreeCoinLayer", file, lib);
    if (!node) ENG_LOG("the layout %s gives no %s", file.c_str(), "FreeCoinLayer");
    return node;
}

void FreeCoinLayer::onEnter() {
    BaseLayer::onEnter();
    // Where the picture's parent is this layer, z 100 puts it in front of the list, which is added
    // at 10.
    if (m_pSpButtomBG && m_pSpButtomBG->getParent()) m_pSpButtomBG->getParent()->reorderChild(m_pSpButtomBG, kBottomZ);
    // The list comes before the rows because fillRows ends by reloading it. On the first entry
    // m_rows is still empty here, so a table that asks early is told of zero rows.
    buildList();
    fillRows();
}

void FreeCoinLayer::buildList() {
    if (m_list) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Used without a placeholder in the layout: a window of 1000 by 600 gives a list of 951 by 480
    // points at (25.1, 6).
    eng::Size size(0.951f * win.width, 0.8f * win.height);
    eng::Point at(0.0251f * win.width, 0.01f * win.height);
    if (m_pListPt) {
        // The placeholder's position is taken over unconverted, so it has to be given in this
        // layer's own space.
        size = m_pListPt->getContentSize();
        at = m_pListPt->getPosition();
    }
    m_list = eng::TableView::create(this, size);
    if (!m_list) return;
    m_list->setDirection(eng::ScrollViewDirection::VERTICAL);
    m_list->ignoreAnchorPointForPosition(false);
    m_list->setAnchorPoint(eng::Point(0, 0));
    m_list->setPosition(at);
    m_list->setDelegate(this);
    m_list->setVerticalFillOrder(eng::TableViewVerticalFillOrder::TOP_DOWN);
    addChild(m_list, kListZ);
}

void FreeCoinLayer::fillRows() {
    // onEnter can run more than once, for instance on the way back from the detail scene; without
    // clearing, the four rows would become eight.
    m_rows.clear();
    int id = 0;
    for (const auto& r : kRows) {
        FreeCoinInfo info;
        info.id = id++;
        info.picture = g_strHallFreeCoinImages + r[0];
        info.titleKey = r[1];
        info.detailKey = r[2];
        m_rows.push_back(info);
    }
    if (m_list) m_list->reloadData();
}

void FreeCoinLayer::onKeyBack() {
    // One press closes one child at most: with both tags present, the third press is the one that
    // leaves the screen.
    for (int tag : {kOtherTag, kLadderTag}) {
        if (eng::Node* child = getChildByTag(tag)) {
            child->removeFromParentAndCleanup(true);
            return;
        }
    }
    onBackClick(nullptr);
}

void FreeCoinLayer::onBackClick(eng::Ref*) { SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT); }

unsigned FreeCoinLayer::numberOfCellsInTableView(eng::TableView*) { return static_cast<unsigned>(m_rows.size()); }

eng::Size FreeCoinLayer::cellSizeForTable(eng::TableView*) {
    if (m_pFreeCoinsItem) {
        const eng::Size s = m_pFreeCoinsItem->getContentSize();
        // The cell is a tenth lower than the layout's item: 100 points become 90.
        return eng::Size(s.width, static_cast<float>(s.height * 0.9));
    }
    // Four rows of 0.2 add up to 0.8 of the window height, which is just the height of the
    // fallback list in buildList.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return eng::Size(0.951f * win.width, 0.2f * win.height);
}

eng::TableViewCell* FreeCoinLayer::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    if (idx >= m_rows.size()) return nullptr;
    // A reused cell still holds the row view of some earlier index, found by its tag, so only the
    // contents are replaced. A cell whose row layout could not be read has no such child and goes
    // back as it is.
    if (eng::TableViewCell* cell = table->dequeueCell()) {
        if (auto* row = dynamic_cast<FreeCoinItemLayer*>(cell->getChildByTag(kRowTag))) row->setInfo(m_rows[idx]);
        return cell;
    }
    eng::TableViewCell* cell = eng::TableViewCell::create();
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("FreeCoinItemLayer", FreeCoinItemLoader::loader());
    const std::string file = g_strHallCcb + "FreeCoinItem.ccbi";
    if (auto* row = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<FreeCoinItemLayer>(file)) {
        row->setInfo(m_rows[idx]);
        cell->addChild(row, 1, kRowTag);
    } else {
        // The cell is still returned, empty, so the table gets one for each valid index.
        ENG_LOG("the layout %s gives no %s", file.c_str(), "FreeCoinItemLayer");
    }
    cell->setSelectionColor(eng::Color4B(255, 255, 255, 128));
    return cell;
}

void FreeCoinLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (!cell || m_rows.empty()) return;
    const int i = static_cast<int>(cell->getIdx());
    if (i < 0 || i >= static_cast<int>(m_rows.size())) return;
    // Tested against the size of m_rows and not a fixed number, so the ladder stays with the last
    // row; with four rows, index 3 opens it and 0 to 2 go to the detail.
    if (i == static_cast<int>(m_rows.size()) - 1)
        openKeepLogin();
    else
        openDetail(i);
}

void FreeCoinLayer::openDetail(int page) {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("FreeCoinDetailLayer", FreeCoinDetailLoader::loader());
    const std::string file = g_strHallCcb + "FreeCoinDetail.ccbi";
    auto* detail = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<FreeCoinDetailLayer>(file, this);
    if (!detail) {
        ENG_LOG("the layout %s gives no %s", file.c_str(), "FreeCoinDetailLayer");
        return;
    }
    // Set before the scene is pushed and without a slide, so the detail appears already on its
    // page.
    detail->setPage(page, false);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(detail);
    // This screen's scene stays on the director's stack, and the popScene in the detail's
    // onBackClick returns to it.
    eng::Director::getInstance()->pushScene(scene);
}

void FreeCoinLayer::openKeepLogin() {
    IGameManager* m = manager();
    // Without a manager the ladder still opens, with the values of a default record.
    const KeepLogin keep = m ? m->getKeepLoginInfo() : KeepLogin();
    KeepLoginLayer* ladder = KeepLoginLayer::read();
    if (!ladder) return;
    ladder->ignoreAnchorPointForPosition(false);
    ladder->setAnchorPoint(eng::Point(0, 0));
    ladder->setPosition(eng::Point(0, 0));
    ladder->setData(keep.maxKeep, keep.curKeep, 0, keep.canGet);
    // Added only after it has its data; the tag is what lets onKeyBack find and close it.
    addChild(ladder, kLadderZ, kLadderTag);
}

bool FreeCoinLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpButtomBG", eng::Sprite*, m_pSpButtomBG);
    BIND_MEMBER(this, "m_pFreeCoinsItem", eng::Scale9Sprite*, m_pFreeCoinsItem);
    BIND_MEMBER(this, "m_pListPt", eng::Layer*, m_pListPt);
    return false;
}

eng::SEL_MenuHandler FreeCoinLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", FreeCoinLayer::onBackClick);
    return nullptr;
}
