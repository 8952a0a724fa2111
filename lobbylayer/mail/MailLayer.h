#pragma once
// The mail screen (scene 6): the player's system or coin mail, one kind at
// a time, each row with its date, text and a delete button. The list on
// screen changes only when the server's reply arrives. Main thread only.
#include "core/manager/GameRecords.h"
#include "core/ui/SceneTypes.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "lobbylayer/common/BaseLayer.h"

class MailLayer : public BaseLayer,
                  public eng::TableViewDelegate,
                  public eng::TableViewDataSource,
                  public eng::LayoutMemberAssigner,
                  public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(MailLayer)
    bool init() override;
    // No pictures first; preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/Mail.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onKeyBack() override;
    void onGameEvent(int key, int eventId, void* data) override;

    void onBackClick(eng::Ref* sender);
    void onFreshClick(eng::Ref* sender);
    void onSystemClick(eng::Ref* sender);
    void onCoinClick(eng::Ref* sender);
    // A row's delete button: the mail's id goes to the server.
    void onDeleteCallBack(eng::Node* row);

    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    eng::TableView* getList() const { return m_list; }
    bool isSystemTab() const { return m_systemTab; }

    static constexpr int kRowTag = 110;
    static constexpr int kListZ = 10;
    static constexpr int kBottomZ = 100;

    eng::RefPtr<eng::MenuItem> m_pMenuItemSys;
    eng::RefPtr<eng::MenuItem> m_pMenuItemCoin;
    eng::RefPtr<eng::Sprite> m_pSpButtomBG;
    eng::RefPtr<eng::Label> m_LabelStatic1;

private:
    void reload(float dt);
    void showTab(bool system);

    GameMailList m_mails;
    bool m_systemTab = true;
    eng::TableView* m_list = nullptr;  // child
};

ENG_LAYOUT_LOADER(MailLoader, MailLayer);
