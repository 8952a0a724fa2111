#pragma once
// A menu: a layer holding menu items. It takes targeted touches at its touch
// priority (default kMenuHandlerPriority) and swallows what it claims. A
// touch is claimed when it begins on an enabled, visible item while the menu
// and all its ancestors are visible and the menu is enabled. While the touch
// moves, the item under it is the selected one (none when it is over no
// item). When the touch ends over an item, that item is unselected and then
// activated; a touch that ends elsewhere or is cancelled activates nothing.
//
// The menu's position is its origin; items are placed in its space.
// Main thread only.
#include <initializer_list>
#include <vector>

#include "engine/MenuItem.h"
#include "engine/Scene.h"

namespace eng {

constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer {
public:
    static Menu* create();
    // Null items are skipped.
    static Menu* create(MenuItem* item);
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    ~Menu() override;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    // Disabling also drops a touch under way: its release activates nothing.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Priority of the touch registration (also while registered).
    void setHandlerPriority(int priority) { setTouchPriority(priority); }

    // The enabled, visible item at a world point, or null.
    MenuItem* itemForTouch(const Point& worldPoint) const;
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    // Turning touches off also drops a touch under way (its end never comes).
    void setTouchEnabled(bool enabled) override;

private:
    void select(MenuItem* item);  // retains the tracked item
    // Drops the touch under way without activating anything.
    void stopTracking();
    bool m_enabled = true;
    bool m_tracking = false;
    MenuItem* m_selectedItem = nullptr;  // retained while tracking
};

}  // namespace eng
