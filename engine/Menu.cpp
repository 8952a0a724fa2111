/*
 * Hit-tests touches against the child items and turns one touch at a time into selected,
 * unselected and activate calls. A touch that begins on an item starts tracking, moves change the
 * selection, and the end clears both before an item may activate. Disabling the menu, leaving the
 * scene, turning touches off or removing the selected item drops the touch through stopTracking(),
 * so its later events are ignored. The align methods center the children on the menu's origin.
 */
#include "engine/Menu.h"

#include "engine/Log.h"

namespace eng {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAndInit<Menu>([&](Menu* m) { return m->initWithArray(items); });
}

Menu::~Menu() { ENG_SAFE_RELEASE(m_selectedItem); }

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    m_touchPriority = kMenuHandlerPriority;
    m_swallowsTouches = true;
    m_touchEnabled = true;
    m_enabled = true;
    setPosition(Point());
    // Counts the items added, so {a, null, b} gives a 0 and b 1.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled && m_tracking) stopTracking();
}

void Menu::addChild(Node* child) { addChild(child, child ? child->getZOrder() : 0); }

void Menu::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : kInvalidTag); }

void Menu::addChild(Node* child, int zOrder, int tag) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        ENG_LOG_ERROR("a menu holds only menu items");
        return;
    }
    Layer::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == m_selectedItem) stopTracking();
    Layer::removeChild(child, cleanup);
}

MenuItem* Menu::itemForTouch(const Point& worldPoint) const {
    const auto& children = getChildren();
    // Topmost first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // In the item's own space the touch box starts at (0, 0), wherever the item stands in the
        // menu.
        Point local = item->convertToNodeSpace(worldPoint);
        Rect r(Point(), item->getContentSize());
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == m_selectedItem) return;
    MenuItem* old = m_selectedItem;
    // The new item is stored and retained before the old one's unselected() runs, so that call
    // already sees the new selection.
    m_selectedItem = item;
    ENG_SAFE_RETAIN(item);
    if (old) {
        old->unselected();
        old->release();
    }
    if (item) item->selected();
}

void Menu::stopTracking() {
    m_tracking = false;
    select(nullptr);
}

bool Menu::ccTouchBegan(Touch* touch, Event*) {
    if (m_tracking || !m_enabled || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    m_tracking = true;
    select(item);
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event*) {
    if (!m_tracking) return;
    select(itemForTouch(touch->getLocation()));
}

void Menu::ccTouchEnded(Touch* touch, Event*) {
    if (!m_tracking) return;
    m_tracking = false;
    MenuItem* item = itemForTouch(touch->getLocation());
    MenuItem* tracked = m_selectedItem;
    // select(nullptr) gives up the menu's reference; this one keeps the item alive until
    // activate() returns, even if the handler removes it.
    ENG_SAFE_RETAIN(tracked);
    select(nullptr);
    // The end point must lie on the item selected last: with B selected by the last move, an end
    // on A activates nothing.
    if (tracked && item == tracked && m_enabled) tracked->activate();
    ENG_SAFE_RELEASE(tracked);
}

void Menu::ccTouchCancelled(Touch*, Event*) {
    if (m_tracking) stopTracking();
}

void Menu::onExit() {
    if (m_tracking) stopTracking();
    Layer::onExit();
}

void Menu::setTouchEnabled(bool enabled) {
    if (!enabled && m_tracking) stopTracking();
    Layer::setTouchEnabled(enabled);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at -padding cancels the padding added after the last item: widths 100 and 60 with
    // padding 10 give 170, so x starts at -85 and the centers are -35 and 55.
    float width = -padding;
    for (Node* c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2.f;
    for (Node* c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Point(x + w / 2.f, 0));
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    // Works from the top down: heights 40 and 20 with padding 10 give 70, so the centers are 15
    // and -25.
    float y = height / 2.f;
    for (Node* c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Point(0, y - h / 2.f));
        y -= h + padding;
    }
}

}  // namespace eng
