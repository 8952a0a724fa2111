#pragma once
// One line of the result panel (layout class "GameOverItem"): head,
// nickname, cards, special-hand mark and three signed numbers (rows, extra
// points, total); the own line has a background of its own. Main thread only.
#include <map>
#include <vector>

#include "Classes/GameLayer/GameEndResult.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace eng {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class GameOverItemLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutNodeLoadedListener {
public:
    ENG_CREATE_FUNC(GameOverItemLayer)
    GameOverItemLayer();
    ~GameOverItemLayer() override;

    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    // Another player's background, no cards.
    void resetData();
    void setItemInfo(const GameEndResult& record);
    void setselfbg(bool own);
    void setHead(int index);
    // A signed number of "common/number/" pictures into the node (its old
    // children go); nothing without a node or a sign picture.
    static void setShowPoints(eng::Node* node, int points);
    void showPocker();

    const std::vector<int>& getCards() const { return m_cards; }

    eng::RefPtr<eng::Sprite> m_pocker[8];
    eng::RefPtr<eng::Sprite> m_pHead;
    eng::RefPtr<eng::Scale9Sprite> m_selfBg;
    eng::RefPtr<eng::Scale9Sprite> m_otherBg;
    eng::RefPtr<eng::Node> m_pNode0;
    eng::RefPtr<eng::Node> m_pNode1;
    eng::RefPtr<eng::Node> m_pNode2;
    eng::RefPtr<eng::Label> m_pNickname;
    eng::RefPtr<eng::Sprite> m_pSpePockerBg;

private:
    std::map<int, eng::Sprite*> m_slots;  // card index -> m_pocker
    std::vector<int> m_cards;
};

ENG_LAYOUT_LOADER(GameOverItemLoader, GameOverItemLayer);
