#pragma once
// The head chooser of the information centre: the 20 head pictures in two
// rows on a sideways scrolling list, the saved head selected; OK hands the
// chooser (its selected index) to its confirm callback. The arrows only show
// whether the list can move further. Modal: it swallows every touch at -500,
// its menu and list work at -501. Main thread only.
#include <map>

#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/ScrollView.h"
#include "engine/Selectors.h"
#include "lobbylayer/infocenter/ChangeHeadItem.h"

class ChangeHeadLayer : public eng::Layer,
                        public eng::LayoutMemberAssigner,
                        public eng::LayoutSelectorResolver,
                        public eng::ScrollViewDelegate {
public:
    ENG_CREATE_FUNC(ChangeHeadLayer)
    // Builds the list (before the layout's members are bound).
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setTarget(eng::Ref* target, eng::SEL_CallFuncO selector);
    int getSelectIndex() const { return m_selected; }
    eng::ScrollView* getScrollView() const { return m_scroll; }
    eng::Layer* getContainer() const { return m_container; }
    ChangeHeadItem* getItem(int index) const;

    void onHeadSelect(eng::Ref* item);
    void onOkClick(eng::Ref* sender);
    void onCancleClick(eng::Ref* sender);
    void scrollViewDidScroll(eng::ScrollView* view) override;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kHeadCount = 20;
    static constexpr int kTouchPriority = -500;
    static constexpr int kInnerPriority = -501;
    static constexpr float kMargin = 12.5f;
    static constexpr float kRightEnd = -430.f;

    eng::RefPtr<eng::MenuItem> m_pMenuItemLeft;
    eng::RefPtr<eng::MenuItem> m_pMenuItemRight;
    eng::RefPtr<eng::Menu> m_pMenuLayer;
    eng::RefPtr<eng::Label> m_LabelStatic1;
    eng::RefPtr<eng::Label> m_ItemOk;
    eng::RefPtr<eng::Label> m_ItemCancel;

private:
    void updateArrows();

    int m_count = kHeadCount;
    int m_selected = 0;
    eng::ScrollView* m_scroll = nullptr;  // child
    eng::Layer* m_container = nullptr;    // the scroll view's content
    std::map<int, ChangeHeadItem*> m_items;  // in the container
    eng::Ref* m_target = nullptr;  // not owned
    eng::SEL_CallFuncO m_selector = nullptr;
};

ENG_LAYOUT_LOADER(ChangeHeadLoader, ChangeHeadLayer);
