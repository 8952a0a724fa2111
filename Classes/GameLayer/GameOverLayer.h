#pragma once
// The result panel (layout class "GameOverLayer"): four result lines, a
// countdown to the next hand and the next and exit buttons. It takes no
// touch of its own; its menu comes before the table's. Main thread only.
#include <map>

#include "Classes/GameLayer/GameEndResult.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace eng {
class Label;
class Menu;
}  // namespace eng

class GameOverItemLayer;

class GameOverLayer : public eng::Layer,
                      public eng::LayoutSelectorResolver,
                      public eng::LayoutMemberAssigner,
                      public eng::LayoutNodeLoadedListener {
public:
    ENG_CREATE_FUNC(GameOverLayer)
    GameOverLayer();
    ~GameOverLayer() override;
    static constexpr int kTouchPriority = -310;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    // Both are called with the panel as sender.
    virtual void setCallBack(eng::Ref* target, eng::SEL_MenuHandler next, eng::SEL_MenuHandler exit);
    // Countdown label empty; every line reset and hidden.
    void resetData();
    // Line 0..3 shown and filled; any other index: nothing.
    void setItemInfo(int index, const GameEndResult& record);
    // Counts down from the given seconds, one tick a second; at 0 the next
    // callback.
    void updateTime(float seconds);
    // Stops a running countdown (the label keeps its text).
    void stopTime();
    bool isCounting() const { return isScheduled(schedule_selector(GameOverLayer::updateClose)); }
    GameOverItemLayer* getItem(int index) const;

    void onNextClick(eng::Ref* sender);
    void onExitClick(eng::Ref* sender);

    eng::RefPtr<GameOverItemLayer> m_pOverItem[4];
    eng::RefPtr<eng::Label> m_pTime;
    eng::RefPtr<eng::Menu> m_pMenu;

private:
    void updateClose(float dt);

    std::map<int, GameOverItemLayer*> m_items;
    float m_remaining = 0;
    eng::Ref* m_target = nullptr;  // not owned: the scene that holds the panel
    eng::SEL_MenuHandler m_next = nullptr;
    eng::SEL_MenuHandler m_exit = nullptr;
};

ENG_LAYOUT_LOADER(GameOverLayerLoader, GameOverLayer);
