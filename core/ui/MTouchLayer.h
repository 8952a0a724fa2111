#pragma once
// The base of the touch widgets: a layer that takes targeted touches,
// swallowing what it claims (priority 0 by default), while it is in the
// running scene. The callback is a target and selector, not owned, called
// with the widget as sender. Main thread only.
#include <string>

#include "engine/Scene.h"
#include "engine/Selectors.h"

namespace eng {
class Sprite;
}

class MTouchLayer : public eng::Layer {
public:
    bool init() override;
    // Moves the registration to the priority, or registers with it.
    void setPriority(int priority);
    bool isAddTouchTarget() const;

    void setCallback(eng::Ref* target, eng::SEL_MenuHandler selector) { m_callback = {target, selector}; }

protected:
    // A sprite of the picture, anchored at its corner, added as a child;
    // null when the picture cannot be loaded.
    eng::Sprite* addLook(const std::string& file);
    // True when the touch is inside the node's box (a child of this layer).
    bool hits(eng::Touch* touch, const eng::Node* node) const;
    void fire();

    eng::MenuCallback m_callback;
};
