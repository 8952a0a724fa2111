#pragma once
// A tab with an arrow: the middle picture centred on the background, the
// arrow centred on the background's bottom edge. Selected: background and
// arrow shown, the middle in the selected colour; unselected: both hidden,
// the middle in the unselected colour. Main thread only.
#include <string>

#include "core/ui/MTouchLayer.h"
#include "engine/Geometry.h"

namespace eng {
class Sprite;
}

class MArrowRadio : public MTouchLayer {
public:
    static MArrowRadio* create(std::string background, std::string middle, std::string arrow, eng::Ref* target,
                               eng::SEL_MenuHandler selector);
    bool initWithFiles(const std::string& background, const std::string& middle, const std::string& arrow);

    void setSelect(bool selected);
    bool isSelect() const { return m_selected; }
    using MTouchLayer::setColor;
    void setColor(const eng::Color3B& unselected, const eng::Color3B& selected);

    eng::Sprite* getBackground() const { return m_bg; }
    eng::Sprite* getMiddle() const { return m_middle; }
    eng::Sprite* getArrow() const { return m_arrow; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    void show();

    eng::Sprite* m_bg = nullptr;  // children
    eng::Sprite* m_middle = nullptr;
    eng::Sprite* m_arrow = nullptr;
    eng::Color3B m_unselectedColor{166, 166, 166};
    eng::Color3B m_selectedColor{255, 255, 255};
    bool m_selected = false;
};
