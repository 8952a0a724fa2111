/*
 * Climbs from a node's parent to the root, stopping at the first clip that excludes the point.
 */
#include "engine/TouchClip.h"

#include "engine/Node.h"

namespace eng {

bool isTouchClippedOut(const Node* node, const Point& world) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        auto* clip = dynamic_cast<const TouchClip*>(n);
        if (clip && clip->clipsOutTouch(world)) return true;
    }
    return false;
}

}  // namespace eng
