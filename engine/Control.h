#pragma once
// Base of the controls (slider, edit box): a layer placed by its centre
// (anchor (0.5, 0.5), the position counts the anchor), taking targeted
// touches at kControlPriority and swallowing those it claims, with
// value-changed handlers (target + SEL_ValueChanged, called with the
// control and kControlEventValueChanged).
// Main thread only.
#include <vector>

#include "engine/Scene.h"
#include "engine/Selectors.h"

namespace eng {

constexpr int kControlPriority = -128;
constexpr unsigned kControlEventValueChanged = 1u << 8;

class Control : public Layer {
public:
    bool init() override;

    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Adds a handler for the events (only value-changed is sent); adding
    // the same one again does nothing.
    void addTargetWithActionForControlEvents(Ref* target, SEL_ValueChanged action, unsigned events);
    void removeTargetWithActionForControlEvents(Ref* target, SEL_ValueChanged action, unsigned events);
    // Calls every handler of the events, in order of adding.
    void sendActionsForControlEvents(unsigned events);
    // The touch lies in the control's rectangle, which is visible and enabled.
    bool isTouchInside(Touch* touch) const;

private:
    struct Handler {
        ValueChangedCallback callback;
        unsigned events;
    };
    std::vector<Handler> m_handlers;
    bool m_enabled = true;
};

}  // namespace eng
