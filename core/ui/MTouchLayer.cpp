/*
 * Common ground for touch widgets: switches touch on for a layer, keeps its dispatcher priority,
 * tests touches against child nodes and calls back.
 */
#include "core/ui/MTouchLayer.h"

#include "engine/Director.h"
#include "engine/Sprite.h"

bool MTouchLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(eng::Size());
    setTouchEnabled(true);
    return true;
}

void MTouchLayer::setPriority(int priority) {
    setTouchPriority(priority);
    // A layer that is not yet registered is added here, with swallowing on.
    if (!isAddTouchTarget())
        eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority, true);
}

bool MTouchLayer::isAddTouchTarget() const {
    // The director may be absent, which counts as not registered.
    eng::Director* d = eng::Director::peekInstance();
    return d && d->getTouchDispatcher()->isRegistered(this);
}

bool MTouchLayer::hits(eng::Touch* touch, const eng::Node* node) const {
    return node && node->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

void MTouchLayer::fire() {
    // The callback may release this widget, so the guard keeps it alive until the call returns.
    eng::RefGuard keep(this);
    m_callback(this);
}

eng::Sprite* MTouchLayer::addLook(const std::string& file) {
    eng::Sprite* s = eng::Sprite::create(file);
    if (!s) return nullptr;
    s->setAnchorPoint(eng::Point(0, 0));
    addChild(s);
    return s;
}
