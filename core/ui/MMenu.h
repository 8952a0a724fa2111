#pragma once
// One-item menus made in code. Each create returns an autoreleased menu
// holding one item, or null. Main thread only.
#include <string>

#include "engine/Geometry.h"
#include "engine/Selectors.h"

namespace eng {
class Menu;
class Node;
}

class MMenu {
public:
    // A blue text item at the given font size.
    static eng::Menu* create(eng::Node* target, eng::SEL_MenuHandler selector, std::string text, float fontSize);
    // One picture: normal and disabled look, the pressed look tinted grey.
    static eng::Menu* create(std::string image, eng::Node* target, eng::SEL_MenuHandler selector);
    // A strip of stateCount (2 or 3) equal-width frames: normal, pressed, disabled.
    static eng::Menu* create(std::string strip, int stateCount, eng::Node* target, eng::SEL_MenuHandler selector);
    static eng::Menu* create(std::string normal, std::string pressed, std::string disabled, eng::Node* target,
                             eng::SEL_MenuHandler selector);
    static eng::Menu* create(std::string normal, std::string pressed, eng::Node* target,
                             eng::SEL_MenuHandler selector);

    // Enables or disables the first item; false for a null or empty menu.
    static bool setEnable(eng::Menu* menu, bool enable);
    // The first item's size (zero without one).
    static eng::Size getContentSize(eng::Menu* menu);

    static const eng::Color3B kTextColor;
    static const eng::Color3B kPressedTint;
};
