#pragma once
// Menu items: nodes that a Menu activates. An item calls its target's
// selector with itself as the sender. Kinds: MenuItemSprite (normal /
// selected / disabled looks as nodes), MenuItemImage (the same from picture
// files or frames), MenuItemLabel (a label, greyed while disabled) and
// MenuItemFont (a text item).
// Main thread only.
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Selectors.h"
#include "engine/SpriteFrame.h"

namespace eng {

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    MenuItem();
    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    void setTarget(Ref* target, SEL_MenuHandler selector) { m_callback = MenuCallback(target, selector); }
    const MenuCallback& getCallback() const { return m_callback; }
    // The handler's name when a layout bound it (for test lookups).
    void setHandlerName(const std::string& name) { m_handlerName = name; }
    const std::string& getHandlerName() const { return m_handlerName; }
    // Calls the selector when the item is enabled; the item and the target
    // are kept alive for the call.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The touch area in the parent's space.
    Rect rect() const { return boundingBox(); }

protected:
    MenuCallback m_callback;
    std::string m_handlerName;
    bool m_selected = false;
    bool m_enabled = true;
};

class MenuItemSprite : public MenuItem {
public:
    // Any look may be null except normal; null without a normal look.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);

    // The looks are children of the item; the content size is the normal look's.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }
    // The look shown now.
    Node* currentImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(const Color3B& c) override;
    void setOpacity(GLubyte o) override;

protected:
    void replaceLook(Node*& slot, Node* image);
    void updateLooks();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    // Pictures by file; an empty name means no such look. Null when a named
    // picture cannot be loaded.
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Ref* target, SEL_MenuHandler selector);
    bool init() override;

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);

    void setLabel(Node* label);
    Node* getLabel() const { return m_label; }
    // Sets the text when the label is a Label.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& c) { m_disabledColor = c; }
    const Color3B& getDisabledColor() const { return m_disabledColor; }
    void setEnabled(bool enabled) override;
    void setColor(const Color3B& c) override;

protected:
    Node* m_label = nullptr;  // child
    Color3B m_colorBackup;
    Color3B m_disabledColor{126, 126, 126};
};

// A text item: a Label of the given text in the item font (default 32).
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create() { return create(std::string()); }
    static MenuItemFont* create(const std::string& text);
    static MenuItemFont* create(const std::string& text, Ref* target, SEL_MenuHandler selector);
    bool initWithString(const std::string& text, Ref* target, SEL_MenuHandler selector);

    static void setFontSize(float size);
    static float fontSize();
    static void setFontName(const std::string& name);
    static const std::string& fontName();
    void setFontSizeObj(float size);
    float fontSizeObj() const;
    void setFontNameObj(const std::string& name);
};

}  // namespace eng
