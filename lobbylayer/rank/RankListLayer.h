#pragma once
// The rankings screen (scene 3): the coin ranking, the level ranking and
// the day stars over the lists the manager cached after login, with the
// own-rank panel. It asks for no list; the day-star panel sends the claim.
// Main thread only.
#include <vector>

#include "core/manager/GameRecords.h"
#include "core/ui/SceneTypes.h"
#include "engine/LayoutReader.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "lobbylayer/common/BaseLayer.h"

#include "lobbylayer/rank/RankMRZXLayer.h"
#include "lobbylayer/rank/RankSelfLayer.h"

class RankListLayer : public BaseLayer,
                      public eng::TableViewDelegate,
                      public eng::TableViewDataSource,
                      public eng::LayoutMemberAssigner,
                      public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(RankListLayer)
    bool init() override;
    // The picture "Hall/ranklist/rank_list.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/RankList.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onKeyBack() override;

    void onBackClick(eng::Ref* sender);
    void onCoinClick(eng::Ref* sender);
    void onLevelClick(eng::Ref* sender);
    void onMRZXClick(eng::Ref* sender);

    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    eng::TableView* getList() const { return m_list; }
    bool isCoinTab() const { return m_coinTab; }

    static constexpr int kRowTag = 110;
    static constexpr int kListZ = 10;

    eng::RefPtr<RankSelfLayer> m_pRankSelf;
    eng::RefPtr<RankMRZXLayer> m_pMRZX;
    eng::RefPtr<eng::MenuItem> m_pMenuItemCoin;
    eng::RefPtr<eng::MenuItem> m_pMenuItemPoint;
    eng::RefPtr<eng::MenuItem> m_pMenuItemMRZX;
    eng::RefPtr<eng::Layer> m_pListLayer;
    eng::RefPtr<eng::Sprite> m_pSpRankBG;
    eng::RefPtr<eng::Node> m_pNode;

private:
    void createList();
    void markTab(eng::MenuItem* item);
    void showSelfRank();

    std::vector<RankMsg> m_ranks;
    bool m_coinTab = true;
    eng::TableView* m_list = nullptr;  // child once made
};

ENG_LAYOUT_LOADER(RankListLoader, RankListLayer);
