#pragma once
// The four seats' chat bubbles (layout class "ChatShowLayer", the scene's
// m_pChatShowLayer). Item k stands at view seat k and shows seat k's
// messages; the own seat's texts go to a bubble of their own. When the own
// player sits down the items travel with the seats. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "Classes/GameLayer/ChatShowItemLayer.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class ChatShowLayer : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(ChatShowLayer)
    bool init() override;
    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    // A received text of a seat id: upper-cased; a face marker with two
    // characters after it shows that face; otherwise the seat's bubble, or
    // the own bubble (3 s) when the seat's item is at view seat 0.
    void showChatMsg(int seat, const std::string& text);
    void ChatFaceShow(int seat, int face);
    // Moves each item to the view seat of its seat; after 1 s, unless the
    // own seat is 0, puts every item on its place.
    void onSelfSitDown(int seatId);
    // The item of a seat id, or null.
    ChatShowItemLayer* getItem(int seat) const;

    eng::Sprite* getOwnBubble() const { return m_ownBubble; }
    eng::Label* getOwnLabel() const { return m_ownLabel; }
    const std::vector<eng::Point>& getSeatPoints() const { return m_seatPoints; }
    const eng::Point& getTarget(int seat) const { return m_targets[seat & 3]; }

    static constexpr float kOwnBubbleSeconds = 3.f;

    eng::RefPtr<ChatShowItemLayer> m_pItem[4];

private:
    std::map<int, ChatShowItemLayer*> m_items;  // by seat id; the members hold them
    std::vector<eng::Point> m_seatPoints = std::vector<eng::Point>(4);
    eng::Point m_targets[4];
    eng::Sprite* m_ownBubble = nullptr;  // child
    eng::Label* m_ownLabel = nullptr;    // child
};

ENG_LAYOUT_LOADER(ChatShowLayerLoader, ChatShowLayer);
