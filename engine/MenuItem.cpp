/*
 * Builds the menu item kinds on a base that holds the callback and the enabled and selected flags.
 * Sprite items keep up to three child nodes and, after a change of state or look, show the one
 * that fits; image items load those nodes from files or frames. Label items have one child and
 * swap its color as they are disabled and enabled, and font items create that child from a font
 * name and size shared by the whole program. The item's content size is copied from its child,
 * because Menu tests touches against it.
 */
#include "engine/MenuItem.h"

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace eng {
namespace {

// Read when a font item is created; a later change does not reach items that already exist.
float g_itemFontSize = 32.f;
std::string& itemFontName() {
    static std::string name;
    return name;
}

}  // namespace

// --- MenuItem --------------------------------------------------------------

MenuItem* MenuItem::create() { return create(nullptr, nullptr); }

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    return createAndInit<MenuItem>([&](MenuItem* m) { return m->initWithTarget(target, selector); });
}

MenuItem::MenuItem() { m_anchorPoint = Point(0.5f, 0.5f); }

bool MenuItem::init() { return initWithTarget(nullptr, nullptr); }

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    m_anchorPoint = Point(0.5f, 0.5f);
    m_callback = MenuCallback(target, selector);
    m_enabled = true;
    m_selected = false;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled) return;
    // The item and the handler's target live through the call: a handler
    // often closes the popup it belongs to and goes on using it.
    RefGuard keep(this);
    // A copy, so a handler that calls setTarget() on this item does not replace the callback while
    // it runs.
    MenuCallback cb = m_callback;
    RefGuard keepTarget(cb.target);
    cb(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

// --- MenuItemSprite --------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    if (!normal) return nullptr;
    return createAndInit<MenuItemSprite>(
        [&](MenuItemSprite* m) { return m->initWithNormalSprite(normal, selected, disabled, target, selector); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    // Comes first because it resets the enabled and selected flags, which the setters below read
    // to pick the visible look.
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Puts image in one of the three look fields, given by reference, and keeps the children in step.
// A refused image leaves the slot as it was, and a null image empties it. Callers run
// updateLooks() afterwards, since visibility is not touched here.
void MenuItemSprite::replaceLook(Node*& slot, Node* image) {
    if (image == slot) return;
    // A node that is already this item's child passes, which lets one node fill several slots.
    if (image && image->getParent() && image->getParent() != this) {
        ENG_LOG_ERROR("menu item look already has a parent");
        return;
    }
    Node* old = slot;
    // Written before the test below, so that the test sees which slots still use old. With A as
    // both normal and selected look, setting selected to B finds A still in m_normal and keeps it
    // as a child.
    slot = image;
    // One node may serve as several looks: drop it only when no look uses it.
    if (old && old != m_normal && old != m_selectedImage && old != m_disabled) removeChild(old, true);
    if (image) {
        if (!image->getParent()) addChild(image);
        // With anchor and position both zero, the look's corner sits on the item's origin, so the
        // normal look covers the item's touch box.
        image->setAnchorPoint(Point());
        image->setPosition(Point());
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceLook(m_normal, image);
    // Clearing the normal look keeps the last content size, and with it the touch area.
    if (m_normal) setContentSize(m_normal->getContentSize());
    updateLooks();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceLook(m_selectedImage, image);
    updateLooks();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceLook(m_disabled, image);
    updateLooks();
}

Node* MenuItemSprite::currentImage() const {
    // Disabled wins over selected, and a missing look falls back to the normal one. The result is
    // null when that is missing too, and then updateLooks() hides the rest.
    if (!m_enabled) return m_disabled ? m_disabled : m_normal;
    if (m_selected && m_selectedImage) return m_selectedImage;
    return m_normal;
}

void MenuItemSprite::updateLooks() {
    Node* shown = currentImage();
    // Looks are compared by pointer, so a node held in two slots gets the same answer both times
    // and is not hidden by the second visit.
    for (Node* look : {m_normal, m_selectedImage, m_disabled})
        if (look) look->setVisible(look == shown);
}

void MenuItemSprite::selected() {
    // The base call sets the flag that updateLooks() reads, so it has to come first.
    MenuItem::selected();
    updateLooks();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLooks();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLooks();
}

void MenuItemSprite::setColor(const Color3B& c) {
    Node::setColor(c);
    // Hidden looks are colored too, so the tint stays the same when the state switches to another
    // look.
    for (Node* look : {m_normal, m_selectedImage, m_disabled})
        if (look) look->setColor(c);
}

void MenuItemSprite::setOpacity(GLubyte o) {
    Node::setOpacity(o);
    for (Node* look : {m_normal, m_selectedImage, m_disabled})
        if (look) look->setOpacity(o);
}

// --- MenuItemImage ---------------------------------------------------------

MenuItemImage* MenuItemImage::create() { return createAndInit<MenuItemImage>([](MenuItemImage* m) { return m->init(); }); }

// Starts with no looks at all; the sprite frame setters can fill them in later.
bool MenuItemImage::init() { return initWithTarget(nullptr, nullptr); }

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, "", nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normal, selected, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    Sprite* n = normal.empty() ? nullptr : Sprite::create(normal);
    Sprite* s = selected.empty() ? nullptr : Sprite::create(selected);
    Sprite* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    // Tells a look left out from one that failed: an empty selected name gives a null s and
    // passes, while a name that does not load makes the whole call return null. The normal picture
    // is required either way.
    if (!n || (!selected.empty() && !s) || (!disabled.empty() && !d)) {
        eng::logPriority(LogPriority::Warn, "menu item image not loaded: %s / %s / %s", normal.c_str(),
                         selected.c_str(), disabled.c_str());
        return nullptr;
    }
    return createAndInit<MenuItemImage>([&](MenuItemImage* m) { return m->initWithNormalSprite(n, s, d, target, selector); });
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // When no sprite can be made from the frame, the current look stays.
    if (Sprite* s = Sprite::createWithSpriteFrame(frame)) setNormalImage(s);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (Sprite* s = Sprite::createWithSpriteFrame(frame)) setSelectedImage(s);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (Sprite* s = Sprite::createWithSpriteFrame(frame)) setDisabledImage(s);
}

// --- MenuItemLabel ---------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, nullptr, nullptr); }

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    if (!label) return nullptr;
    return createAndInit<MenuItemLabel>([&](MenuItemLabel* m) { return m->initWithLabel(label, target, selector); });
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector)) return false;
    m_colorBackup = Color3B::WHITE;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == m_label) return;
    // Checked before the old label is removed, so a refused label leaves the item unchanged.
    // Unlike a sprite item's look, a label that is already a child of this item is refused as
    // well, unless it is the current one.
    if (label && label->getParent()) {
        ENG_LOG_ERROR("menu item label already has a parent");
        return;
    }
    if (m_label) removeChild(m_label, true);
    m_label = label;
    if (label) {
        addChild(label);
        label->setAnchorPoint(Point());
        label->setPosition(Point());
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(m_label)) {
        l->setString(text);
        // New text changes the label's size, so the touch area has to be copied again.
        setContentSize(l->getContentSize());
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts on a real change only, and so runs before the base call updates m_enabled. A white
    // label turns (126, 126, 126) when disabled, with white saved; without this test a second
    // disable would save the grey as the color to restore.
    if (m_enabled != enabled && m_label) {
        if (!enabled) {
            m_colorBackup = m_label->getColor();
            m_label->setColor(m_disabledColor);
        } else {
            m_label->setColor(m_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::setColor(const Color3B& c) {
    Node::setColor(c);
    if (!m_enabled) {
        // The label keeps its disabled color for now; setEnabled(true) applies this one.
        m_colorBackup = c;
    } else if (m_label) {
        m_label->setColor(c);
    }
}

// --- MenuItemFont ----------------------------------------------------------

void MenuItemFont::setFontSize(float size) { g_itemFontSize = size; }
float MenuItemFont::fontSize() { return g_itemFontSize; }
void MenuItemFont::setFontName(const std::string& name) { itemFontName() = name; }
const std::string& MenuItemFont::fontName() { return itemFontName(); }

MenuItemFont* MenuItemFont::create(const std::string& text) { return create(text, nullptr, nullptr); }

MenuItemFont* MenuItemFont::create(const std::string& text, Ref* target, SEL_MenuHandler selector) {
    return createAndInit<MenuItemFont>([&](MenuItemFont* m) { return m->initWithString(text, target, selector); });
}

bool MenuItemFont::initWithString(const std::string& text, Ref* target, SEL_MenuHandler selector) {
    Label* label = Label::create(text, itemFontName(), g_itemFontSize);
    // A label that could not be created makes the init fail, before any part of the item is set
    // up.
    return label && initWithLabel(label, target, selector);
}

void MenuItemFont::setFontSizeObj(float size) {
    if (auto* l = dynamic_cast<Label*>(m_label)) {
        l->setFontSize(size);
        // The size change alters the label's extent, so the item's touch area follows it.
        setContentSize(l->getContentSize());
    }
}

float MenuItemFont::fontSizeObj() const {
    auto* l = dynamic_cast<Label*>(m_label);
    // Zero stands for a missing label or a node that is not a Label.
    return l ? l->getFontSize() : 0.f;
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    if (auto* l = dynamic_cast<Label*>(m_label)) l->setFontName(name);
}

}  // namespace eng
