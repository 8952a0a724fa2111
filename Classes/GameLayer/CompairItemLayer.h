#pragma once
// A seat's panel of the comparison (layout class "CompairItem"): eight card
// slots in rows of 2/3/3, a glow and the bullet holes of the shots. Main
// thread only.
#include <functional>
#include <vector>

#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace eng {
class Sprite;
}

class CompairItemLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutNodeLoadedListener {
public:
    ENG_CREATE_FUNC(CompairItemLayer)
    CompairItemLayer();
    ~CompairItemLayer() override;
    static constexpr int kHoleTagBase = 122;  // hole k has tag 122 + k

    bool init() override;
    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    // Where the bullet holes fall; null gives back the default (rand()).
    static void setRandomSource(std::function<int()> source);

    void setSeatIndex(int viewSeat) { m_seat = viewSeat; }
    int getSeatIndex() const { return m_seat; }
    // Eight backs shown.
    void setCutPocker();
    // Row 1..3: the row's cards drawn in its slots, shown or hidden. Any
    // other row: holes gone, lists emptied, all slots backs, shown or hidden.
    void hidePocker(int row, bool show);
    // The row's cards join its list; the row hides at delay - 0.8 s and
    // shows face up 0.8 s later.
    void showPocker(float delay, int row, const std::vector<int>& cards);
    // Cards 1-2, 3-5, 6-8 into rows 1, 2, 3.
    void setPocker(const std::vector<int>& cards, bool show);
    void cleanInfo();
    // count bullet holes, one every gap seconds after delay.
    void showShoot(float delay, int count, float gap);
    // The glow blinks for duration, then every slot hides.
    void showLight(float duration);

    const std::vector<int>& getRow(int row) const { return m_rows[row >= 1 && row <= 3 ? row - 1 : 0]; }
    eng::Node* getMarkNode() const { return m_mark; }

    eng::RefPtr<eng::Sprite> m_pocker[8];
    eng::RefPtr<eng::Sprite> m_spelight;

private:
    bool allSlots() const;
    void scaleSlots();
    void rowRange(int row, int* first, int* count) const;
    // The slot shows the card (0: a back), drawn only when it changes.
    void draw(int slot, int card);

    int m_seat = 0;
    float m_revealDelay = 0.8f;
    std::vector<int> m_rows[3];
    eng::Node* m_mark = nullptr;  // child at z 200
    int m_drawn[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // the card each slot shows; -1 none yet
};

ENG_LAYOUT_LOADER(CompairItemLoader, CompairItemLayer);
