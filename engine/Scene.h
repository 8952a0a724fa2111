#pragma once
// Scenes, layers (touch and back-key delegation) and colour layers.
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace eng {

// A root node the size of the design area; its position places its corner.
class Scene : public Node {
public:
    ENG_CREATE_FUNC(Scene)
    bool init() override;
};

// A layer takes touches (as a targeted delegate) while it is in the running
// scene with touches enabled, and the back key while the keypad is enabled.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    ENG_CREATE_FUNC(Layer)
    ~Layer() override;
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Also moves an active registration to the new priority.
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    virtual void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // Registers with the dispatcher; override to register differently.
    virtual void registerWithTouchDispatcher();
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    void onEnter() override;
    void onExit() override;

    // A layer claims nothing by default.
    bool ccTouchBegan(Touch* touch, Event* event) override;

protected:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
};

class LayerColor : public Layer {
public:
    ENG_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    std::string describe() const override;
};

}  // namespace eng
