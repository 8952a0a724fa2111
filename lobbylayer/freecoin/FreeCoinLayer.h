#pragma once
// Free coins (scene 9): four rows telling how to get coins without paying.
// The first three push the paged detail straight on the director at their
// page; the last opens the keep-login ladder over the list. Main thread only.
#include <vector>

#include "core/ui/SceneTypes.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/freecoin/FreeCoinInfo.h"

class FreeCoinLayer : public BaseLayer,
                      public eng::TableViewDelegate,
                      public eng::TableViewDataSource,
                      public eng::LayoutMemberAssigner,
                      public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(FreeCoinLayer)
    // The picture "Hall/freecoin/free_coin.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/FreeCoin.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    // Closes tag 101, else the ladder (102), else goes back.
    void onKeyBack() override;
    void onBackClick(eng::Ref* sender);

    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    eng::TableView* getList() const { return m_list; }
    const std::vector<FreeCoinInfo>& getRows() const { return m_rows; }

    static constexpr int kRowTag = 110;
    static constexpr int kListZ = 10;
    static constexpr int kBottomZ = 100;
    static constexpr int kLadderTag = 102;
    static constexpr int kLadderZ = 60;
    static constexpr int kOtherTag = 101;

    eng::RefPtr<eng::Sprite> m_pSpButtomBG;
    eng::RefPtr<eng::Scale9Sprite> m_pFreeCoinsItem;
    eng::RefPtr<eng::Layer> m_pListPt;

private:
    void buildList();
    void fillRows();
    void openDetail(int page);
    void openKeepLogin();

    eng::TableView* m_list = nullptr;  // child, made on the first entry
    std::vector<FreeCoinInfo> m_rows;
};

ENG_LAYOUT_LOADER(FreeCoinLoader, FreeCoinLayer);
