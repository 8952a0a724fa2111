#pragma once
// The press of a play-type or table tile: claimed inside the touch rectangle,
// cancelled when the finger leaves it or slides a third of its width away
// (in window points, either axis), a click when still pressed at release.
#include <cmath>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

struct TilePress {
    static bool shown(const eng::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }

    eng::Rect rect;  // in the tile's space
    eng::Point start;  // window coordinates
    bool pressed = false;

    bool began(const eng::Node* tile, eng::Touch* touch) {
        // A tile hidden with its area (the play types under a list) takes no touch.
        pressed = shown(tile) && rect.containsPoint(tile->convertToNodeSpace(touch->getLocation()));
        if (pressed) start = touch->getLocationInView();
        return pressed;
    }
    void moved(const eng::Node* tile, eng::Touch* touch) {
        if (!pressed) return;
        const eng::Point now = touch->getLocationInView();
        const float limit = rect.size.width / 3.f;
        if (!rect.containsPoint(tile->convertToNodeSpace(touch->getLocation())) ||
            std::fabs(now.x - start.x) >= limit || std::fabs(now.y - start.y) >= limit)
            pressed = false;
    }
};

// The bounding box of a child in its parent's space.
inline eng::Rect boxOf(const eng::Node* n) {
    const eng::Size s = n->getContentSize();
    const eng::Point a = n->getAnchorPoint();
    const eng::Point p = n->getPosition();
    return eng::Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
}

#include <string>

// Two digits for 0 to 99 ("00" for 0 or less), the plain number from 100.
inline std::string getStringTime(int n) {
    if (n <= 0) return "00";
    if (n < 10) return "0" + std::to_string(n);
    return std::to_string(n);
}

// hours:minutes:seconds of a countdown.
inline std::string countdownText(int seconds) {
    return getStringTime(seconds / 3600) + ":" + getStringTime((seconds / 60) % 60) + ":" + getStringTime(seconds % 60);
}

// "lower~upper", or "lower~" + noLimit when the upper limit is 0 or below.
inline std::string coinRange(int lower, int upper, const std::string& noLimit) {
    return std::to_string(lower) + "~" + (upper > 0 ? std::to_string(upper) : noLimit);
}

// Seconds from the estimated server clock to the next fare, 0 when past.
int secondsToFare(int next);
