#pragma once
// The seven-digit counter of players online: ScrollLabels side by side in a
// clipping window (a scroll view that does not scroll), digit position 0 the
// rightmost. Main thread only.
#include <map>
#include <vector>

#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "lobbylayer/common/ScrollLabel.h"

class AliveLabels : public eng::Layer, public eng::ScrollViewDelegate {
public:
    ENG_CREATE_FUNC(AliveLabels)
    bool init() override;

    void setViewSize(const eng::Size& size);
    const eng::Size& getViewSize() const { return m_viewSize; }
    // Units digit first; positions without a number keep their value.
    void setDate(const std::vector<int>& digits);
    // The label of a position 0 to 6, or null.
    ScrollLabel* labelAt(int position) const;
    eng::ScrollView* getScrollView() const { return m_scroll; }

    static constexpr int kDigits = 7;

private:
    std::map<int, ScrollLabel*> m_labels;  // children of the container
    eng::Size m_viewSize;
    eng::ScrollView* m_scroll = nullptr;  // a child
    eng::Layer* m_container = nullptr;    // in the scroll view
    std::vector<int> m_digits;
};
