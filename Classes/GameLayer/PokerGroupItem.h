#pragma once
// One suggested arrangement of the own eight cards (layout class
// "PokerGroupItem"): the type names of its three rows and a pick button that
// hands the panel to its target. While in the scene it sits at -310 and its
// menu at -311; the panel itself takes no touch. Main thread only.
#include <string>
#include <vector>

#include "Trandeck.pb.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Selectors.h"

namespace eng {
class Label;
class Menu;
class Sprite;
}  // namespace eng

class PokerGroupItem : public eng::Layer,
                       public eng::LayoutMemberAssigner,
                       public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(PokerGroupItem)
    static constexpr int kPriority = -310;
    // A panel read from "ccb/PokerGroupItem.ccbi" with its own loader, or
    // null (logged).
    static PokerGroupItem* readPanel(eng::Ref* owner);

    bool init() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // The cards in row order become the pattern's; the labels name its rows.
    void showPockerType(Trandeck::PokerP pattern);
    // Called with the panel when its button is pressed.
    void setCallBack(eng::Ref* target, eng::SEL_CallFuncN selector);
    std::vector<int> getPokcerInfo() const { return m_cards; }
    // The text of a row type's name; empty for a type outside 1 to 6.
    static std::string getTypeString(int type);

    eng::RefPtr<eng::Label> m_pPokerType0;
    eng::RefPtr<eng::Label> m_pPokerType1;
    eng::RefPtr<eng::Label> m_pPokerType2;
    eng::RefPtr<eng::Sprite> m_pPokerItemBg;
    eng::RefPtr<eng::Menu> m_pmenu;

private:
    void onCutPoker(eng::Ref* sender);

    std::vector<int> m_cards;
    eng::Ref* m_target = nullptr;
    eng::SEL_CallFuncN m_selector = nullptr;
};

ENG_LAYOUT_LOADER(PokerGroupItemLoader, PokerGroupItem);
