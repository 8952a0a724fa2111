/*
 * Sizes scenes and layers to the design area and ties a layer's touch and back-key registrations
 * to its time in the running scene. The layer stores its flags, priority and swallow setting at
 * any time; onEnter() registers what the flags ask for and onExit() takes it back. Changing an
 * enabled flag reaches the dispatcher at once while the layer is running. LayerColor adds a
 * colour, an opacity and a size of its own on top of that setup.
 */
#include "engine/Scene.h"

#include <cstdio>

#include "engine/Director.h"

namespace eng {

namespace {
// Scenes and layers cover the design area; their position places the corner.
bool coverDesignArea(Node* n) {
    n->ignoreAnchorPointForPosition(true);
    n->setAnchorPoint(Point(0.5f, 0.5f));
    n->setContentSize(Director::getInstance()->getWinSize());
    return true;
}
}  // namespace

bool Scene::init() { return coverDesignArea(this); }

Layer::~Layer() {
    // Peeking allows for there being no director any more when a layer is destroyed. Both removals
    // ignore the flags, which also covers a registration made by calling
    // registerWithTouchDispatcher() directly.
    if (Director* d = Director::peekInstance()) {
        d->getTouchDispatcher()->removeDelegate(this);
        d->getTouchDispatcher()->removeKeypadDelegate(this);
    }
}

bool Layer::init() { return coverDesignArea(this); }

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged flag ends here, so a running layer does not register a second time.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Outside the running scene the stored flag is enough, since onEnter() reads it.
    if (!m_running) return;
    if (enabled) registerWithTouchDispatcher();
    else Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    // A layer that is not registered just keeps the number, and registerWithTouchDispatcher()
    // passes it on later.
    if (td->isRegistered(this)) td->setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool swallow) {
    m_swallowsTouches = swallow;
    // Goes through the virtual method again, so an override also gets to apply the new setting.
    if (m_running && m_touchEnabled) registerWithTouchDispatcher();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    if (enabled) td->addKeypadDelegate(this);
    else td->removeKeypadDelegate(this);
}

void Layer::onEnter() {
    // Registered before the children enter: a child popup that asks for the
    // back key registers later and so comes first.
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) td->addKeypadDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    // The flags stay set, so the next onEnter() registers the layer again.
    if (m_touchEnabled) td->removeDelegate(this);
    if (m_keypadEnabled) td->removeKeypadDelegate(this);
    Node::onExit();
}

bool Layer::ccTouchBegan(Touch*, Event*) { return false; }

LayerColor* LayerColor::create(const Color4B& color) {
    return createAndInit<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAndInit<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Calls the base version by name: the virtual init() leads back here and would recurse without
    // end. It also sets the content size to the design area, so the layer's own size has to be set
    // after it.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, m_contentSize.height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(m_contentSize.width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

std::string LayerColor::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "color=(%d,%d,%d,%d)", m_color.r, m_color.g, m_color.b, m_opacity);
    return buf;
}

}  // namespace eng
