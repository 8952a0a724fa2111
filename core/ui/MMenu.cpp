/*
 * Builds menus that hold a single item, from text, from one picture, from a strip of frames or
 * from separate pictures. Every create variant ends in menuOf, which wraps the item. setEnable and
 * getContentSize go the other way and look the item up again through firstItem, so callers need to
 * keep only the menu.
 */
#include "core/ui/MMenu.h"

#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

const eng::Color3B MMenu::kTextColor(0, 0, 255);
const eng::Color3B MMenu::kPressedTint(166, 166, 166);

namespace {

// A null item gives a null menu, so the create variants can pass an item factory's result straight
// in.
eng::Menu* menuOf(eng::MenuItem* item) {
    if (!item) return nullptr;
    eng::Menu* menu = eng::Menu::create(item);
    item->setPosition(eng::Point(0, 0));
    return menu;
}

// Children that are not menu items are skipped by the cast; null when none is found.
eng::MenuItem* firstItem(eng::Menu* menu) {
    for (eng::Node* child : menu->getChildren()) {
        if (auto* item = dynamic_cast<eng::MenuItem*>(child)) return item;
    }
    return nullptr;
}

}  // namespace

eng::Menu* MMenu::create(eng::Node* target, eng::SEL_MenuHandler selector, std::string text, float fontSize) {
    eng::MenuItemFont* item = eng::MenuItemFont::create(text, target, selector);
    if (!item) return nullptr;
    item->setFontSizeObj(fontSize);
    item->setColor(kTextColor);
    return menuOf(item);
}

eng::Menu* MMenu::create(std::string image, eng::Node* target, eng::SEL_MenuHandler selector) {
    eng::Sprite* normal = eng::Sprite::create(image);
    // Each state needs a sprite of its own: the tint set on the pressed one would otherwise show
    // in the normal and disabled looks too.
    eng::Sprite* pressed = eng::Sprite::create(image);
    eng::Sprite* disabled = eng::Sprite::create(image);
    if (!normal || !pressed || !disabled) {
        ENG_LOG("at least one of image is null of MMenu::Create");
        return nullptr;
    }
    pressed->setColor(kPressedTint);
    return menuOf(eng::MenuItemSprite::create(normal, pressed, disabled, target, selector));
}

eng::Menu* MMenu::create(std::string strip, int stateCount, eng::Node* target, eng::SEL_MenuHandler selector) {
    if (stateCount != 2 && stateCount != 3) {
        ENG_LOG("the state of MMenu is ilegal");
        return nullptr;
    }
    eng::Sprite* whole = eng::Sprite::create(strip);
    if (!whole) {
        ENG_LOG("at least one of image is null of MMenu::Create");
        return nullptr;
    }
    eng::Size size = whole->getContentSize();
    // A strip 300 wide with 3 states gives w = 100 and frames starting at x = 0, 100 and 200; with
    // 2 states w = 150 and the frames start at 0 and 150.
    float w = size.width / stateCount;
    auto frame = [&](int k) { return eng::Sprite::create(strip, eng::Rect(w * k, 0, w, size.height)); };
    eng::Sprite* normal = frame(0);
    eng::Sprite* pressed = frame(1);
    // A two-state strip has no disabled frame, so the normal frame stands in for it.
    eng::Sprite* disabled = frame(stateCount == 3 ? 2 : 0);
    return menuOf(eng::MenuItemSprite::create(normal, pressed, disabled, target, selector));
}

eng::Menu* MMenu::create(std::string normal, std::string pressed, std::string disabled, eng::Node* target,
                         eng::SEL_MenuHandler selector) {
    eng::Sprite* n = eng::Sprite::create(normal);
    eng::Sprite* p = eng::Sprite::create(pressed);
    eng::Sprite* d = eng::Sprite::create(disabled);
    if (!n || !p || !d) {
        ENG_LOG("at least one of image is null of MMenu::Create");
        return nullptr;
    }
    return menuOf(eng::MenuItemSprite::create(n, p, d, target, selector));
}

// The normal picture is loaded again as the disabled look, so a disabled item looks the same as an
// enabled one.
eng::Menu* MMenu::create(std::string normal, std::string pressed, eng::Node* target, eng::SEL_MenuHandler selector) {
    return create(normal, pressed, normal, target, selector);
}

bool MMenu::setEnable(eng::Menu* menu, bool enable) {
    if (!menu) {
        ENG_LOG("the pMenu is NULL in MMenu::setEnable");
        return false;
    }
    eng::MenuItem* item = firstItem(menu);
    if (!item) {
        ENG_LOG("the pMenu has no child in MMenu::setEnable");
        return false;
    }
    item->setEnabled(enable);
    return true;
}

eng::Size MMenu::getContentSize(eng::Menu* menu) {
    eng::MenuItem* item = menu ? firstItem(menu) : nullptr;
    return item ? item->getContentSize() : eng::Size();
}
