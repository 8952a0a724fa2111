#pragma once
// A button of two pictures: pressed while a touch that began on it stays on
// it; the callback runs when that touch ends on it. Main thread only.
#include <string>

#include "core/ui/MTouchLayer.h"

namespace eng {
class Sprite;
}

class MButton : public MTouchLayer {
public:
    // Null when a picture cannot be loaded.
    static MButton* create(std::string normal, std::string pressed, eng::Ref* target, eng::SEL_MenuHandler selector,
                           int buttonId);
    bool initWithFiles(const std::string& normal, const std::string& pressed, int buttonId);

    int getButtonId() const { return m_buttonId; }
    void setButtonId(int id) { m_buttonId = id; }
    float getwidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    bool isPressed() const { return m_pressed; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // A touch that moves off the button releases it without a callback.
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;

private:
    void show(bool pressed);

    eng::Sprite* m_normal = nullptr;  // children
    eng::Sprite* m_pressedLook = nullptr;
    int m_buttonId = 0;
    bool m_pressed = false;
};
