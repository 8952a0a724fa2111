#pragma once
// The free-coins detail, pushed straight on the director over the list:
// three pages side by side on a strip, one window width each, turned by a
// sideways drag of 50 points or more. Main thread only.
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class FreeCoinDetailLayer : public eng::Layer, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(FreeCoinDetailLayer)
    // Reads the three pages onto the strip.
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void onBackClick(eng::Ref* sender);

    // A page outside the pages keeps the current one (the strip snaps back);
    // the strip moves there at once or in 0.2 s.
    void setPage(int page, bool animated);
    int getPage() const { return m_page; }
    eng::Layer* getStrip() const { return m_strip; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;

    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kPageCount = 3;
    static constexpr float kTurnDrag = 50.f;
    static constexpr float kSlideTime = 0.2f;
    static constexpr int kStripZ = 10;

private:
    eng::Layer* m_strip = nullptr;  // child
    int m_pageCount = kPageCount;
    int m_page = 0;
    eng::Point m_touchStart;
    eng::Point m_stripStart;
};

ENG_LAYOUT_LOADER(FreeCoinDetailLoader, FreeCoinDetailLayer);
