#pragma once
// The paged help detail, pushed straight on the director over the help
// screen: the pages stand side by side, one window width each, and a
// sideways drag turns them. A base screen by class (its manager events go
// through the scene control), it enters and leaves as a plain layer.
// Main thread only.
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "lobbylayer/common/BaseLayer.h"

class HelpDetailLayer : public BaseLayer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(HelpDetailLayer)

    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;
    void onBackClick(eng::Ref* sender);

    // A page outside the pages keeps the current one; the content moves
    // there at once or in 0.2 s.
    void setPage(int page, bool animate);
    int getPage() const { return m_page; }
    // Whole window widths in the content.
    int pageCount() const;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr float kMinDrag = 20.f;
    static constexpr float kTurnShare = 0.3f;
    static constexpr float kSlideTime = 0.2f;

    eng::RefPtr<eng::Layer> m_pDetailLayer;

private:
    int m_page = 0;
    eng::Point m_touchStart;
    eng::Point m_contentStart;
};

ENG_LAYOUT_LOADER(HelpDetailLoader, HelpDetailLayer);
