#pragma once
// A node that clips the touches of its subtree (a scroll view): a touch that
// begins outside its clip reaches no touch delegate below it, whatever that
// delegate is (a cell, a menu in a cell, a tile). The touch dispatcher asks
// every ancestor of a delegate before it offers a began touch.
#include "engine/Geometry.h"

namespace eng {

class Node;

class TouchClip {
public:
    virtual ~TouchClip() = default;
    // True when a touch at the world point is outside the clip.
    virtual bool clipsOutTouch(const Point& world) const = 0;
};

// True when an ancestor of the node (the node itself not counted) clips
// the world point out.
bool isTouchClippedOut(const Node* node, const Point& world);

}  // namespace eng
