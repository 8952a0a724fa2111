#pragma once
// One head of the head chooser: the picture over its selection frame, chosen
// by a tap. It watches touches at -550 without swallowing them, so the list
// under it still scrolls; a finger that moves more than half a head away
// selects nothing. Main thread only.
#include <string>

#include "engine/Scene.h"
#include "engine/Selectors.h"
#include "engine/Sprite.h"

class ChangeHeadItem : public eng::Layer {
public:
    // Null only when the layer cannot be made; a picture that does not load
    // gives an item without it (and an empty touch rectangle).
    static ChangeHeadItem* create(const std::string& head, const std::string& frame, eng::Ref* target,
                                  eng::SEL_CallFuncO selector);
    bool initWithFiles(const std::string& head, const std::string& frame, eng::Ref* target,
                       eng::SEL_CallFuncO selector);

    void setSelect(bool on);
    bool isSelect() const { return m_frame && m_frame->isVisible(); }
    eng::Sprite* getHead() const { return m_head; }
    const eng::Rect& getTouchRect() const { return m_rect; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;

    static constexpr int kTouchPriority = -550;

private:
    eng::Sprite* m_head = nullptr;   // children
    eng::Sprite* m_frame = nullptr;
    eng::Rect m_rect;
    eng::Point m_start;
    bool m_armed = false;
    eng::Ref* m_target = nullptr;  // not owned
    eng::SEL_CallFuncO m_selector = nullptr;
};
