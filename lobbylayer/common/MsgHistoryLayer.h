#pragma once
// A scrollable panel of text lines (chat or announcement history) with its
// own scroll bar; a touch that begins outside the panel closes it. Touch
// priority -300, its scroll view -301. Main thread only.
#include <deque>
#include <string>
#include <vector>

#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

class MsgHistoryLayer : public eng::Layer, public eng::ScrollViewDelegate {
public:
    static MsgHistoryLayer* create();
    ~MsgHistoryLayer() override;
    bool init() override;

    // Keeps the list and appends its lines to those queued.
    void setRecord(const std::vector<std::string>& lines);
    // Replaces the queued lines.
    void setRecord(const std::deque<std::string>& lines);
    void setBgPosition(const eng::Point& p);
    void setLabelSize(const eng::Size& s) { m_labelSize = s; }

    eng::Scale9Sprite* getBackground() const { return m_bg; }
    eng::ScrollView* getScrollView() const { return m_scroll; }
    eng::Node* getLineContainer() const { return m_container; }
    // The scroll bar (tag 99), or null before the panel entered the scene.
    eng::Node* getScrollBar() const { return getChildByTag(kScrollBarTag); }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void scrollViewDidScroll(eng::ScrollView* view) override;

    static constexpr int kTouchPriority = -300;
    static constexpr int kScrollPriority = -301;
    static constexpr int kScrollBarTag = 99;

private:
    void initQueString();
    void initScrollView();

    eng::Scale9Sprite* m_bg = nullptr;       // a child
    eng::ScrollView* m_scroll = nullptr;     // a child while in the scene
    eng::Node* m_container = nullptr;        // retained
    eng::Size m_labelSize;
    std::deque<std::string> m_queue;
    std::vector<std::string> m_lines;
};
