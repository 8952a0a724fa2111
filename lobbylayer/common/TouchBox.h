#pragma once
// Whether a touch lands on a popup's background: the node's box (position
// minus size times anchor, its content size) in its parent's space.
#include "engine/Geometry.h"
#include "engine/Node.h"

inline bool insideBox(const eng::Node* node, const eng::Point& world) {
    if (!node) return false;
    const eng::Point p = node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
    const eng::Size size = node->getContentSize();
    const eng::Point anchor = node->getAnchorPoint();
    const eng::Point pos = node->getPosition();
    return eng::Rect(pos.x - size.width * anchor.x, pos.y - size.height * anchor.y, size.width, size.height)
        .containsPoint(p);
}
