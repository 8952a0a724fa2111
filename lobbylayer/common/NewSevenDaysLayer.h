#pragma once
// The newcomer seven-day gift: today's day of the series and its coins,
// with an OK button that claims the day and closes. The back key leaves it
// open. It swallows every touch (-500, its menu -501). Main thread only.
#include "core/manager/GameRecords.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

class NewSevenDaysLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(NewSevenDaysLayer)
    bool init() override;

    // Reads "Hall/ccb/NewSevenDays.ccbi"; null (logged) when it cannot.
    static NewSevenDaysLayer* read();

    // Each row of today (state 1) writes its day and coins; the last wins.
    void setLoginGive(const NewSevenQuery& query);

    void onOkClick(eng::Ref* sender);

    void onEnter() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = -500;
    static constexpr int kMenuPriority = -501;

    eng::RefPtr<eng::Label> m_LabelStatic1;
    eng::RefPtr<eng::Label> m_LabelStatic2;
    eng::RefPtr<eng::Label> m_LabelStatic3;
    eng::RefPtr<eng::Label> m_LabelDays;
    eng::RefPtr<eng::Label> m_LabelCoins;
    eng::RefPtr<eng::Label> m_LabelHuaFei;
    eng::RefPtr<eng::MenuItem> m_ItemOk;
    eng::RefPtr<eng::Menu> m_pMenuOk;
};

ENG_LAYOUT_LOADER(NewSevenDaysLoader, NewSevenDaysLayer);
