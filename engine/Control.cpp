/*
 * Sets up a control's touch defaults and delivers its events to registered target and action
 * pairs. Each pair has one entry with a bit mask of events; sending walks a snapshot of the
 * entries and calls those whose mask overlaps the events sent.
 */
#include "engine/Control.h"

#include <algorithm>

namespace eng {

bool Control::init() {
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    m_touchPriority = kControlPriority;
    m_swallowsTouches = true;
    m_touchEnabled = true;
    return true;
}

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_ValueChanged action, unsigned events) {
    ValueChangedCallback cb(target, action);
    for (Handler& h : m_handlers) {
        if (h.callback == cb) {
            // The same pair keeps its single entry and place in the order; only the event bits are
            // merged in.
            h.events |= events;
            return;
        }
    }
    m_handlers.push_back({cb, events});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_ValueChanged action, unsigned events) {
    ValueChangedCallback cb(target, action);
    for (Handler& h : m_handlers)
        if (h.callback == cb) h.events &= ~events;
    // An entry goes only when its last event bit has been cleared.
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(), [](const Handler& h) { return !h.events; }),
                     m_handlers.end());
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A handler may drop the last reference to this control, so it is held until the loop ends.
    RefGuard keep(this);
    // A copy: a handler may add or remove handlers.
    std::vector<Handler> handlers = m_handlers;
    for (const Handler& h : handlers) {
        if (!(h.events & events)) continue;
        RefGuard keepTarget(h.callback.target);
        h.callback(this, events & h.events);
    }
}

bool Control::isTouchInside(Touch* touch) const {
    if (!m_enabled || !isVisibleInTree()) return false;
    return Rect(Point(), m_contentSize).containsPoint(convertToNodeSpace(touch->getLocation()));
}

}  // namespace eng
