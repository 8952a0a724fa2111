#pragma once
// Targeted touch dispatch and the back key.
//
// Touches: handlers are served by priority, lower first; equal priorities
// in order of registration. On "began" each handler in turn may claim the
// touch by returning true; a claiming handler that swallows stops the walk.
// Moved, ended and cancelled go only to the handlers that claimed the touch.
// Handlers added during a dispatch take part from the next touch event;
// handlers removed during a dispatch get no further calls. A delegate that
// is a Ref is retained for the length of its own callback. A delegate that is
// a node inside a touch clip (TouchClip.h, a scroll view) is not offered a
// touch that begins outside that clip.
//
// Back key: delivered to one delegate only, the most recently registered
// keypad delegate (a layer registers when it enters the scene with the
// keypad enabled, so this is the topmost screen or popup that asked for it).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return m_id; }
    // World (design) coordinates, origin bottom-left.
    const Point& getLocation() const { return m_location; }
    const Point& getPreviousLocation() const { return m_previous; }
    const Point& getStartLocation() const { return m_start; }
    Point getDelta() const { return m_location - m_previous; }
    // The same points in window coordinates (screen pixels, origin top-left).
    Point getLocationInView() const;
    Point getPreviousLocationInView() const;
    Point getStartLocationInView() const;
    void setTouchInfo(int id, const Point& location);
    void begin(int id, const Point& location);

private:
    int m_id = 0;
    Point m_location;
    Point m_previous;
    Point m_start;
};

class Event {};

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool ccTouchBegan(Touch* touch, Event* event);
    virtual void ccTouchMoved(Touch* touch, Event* event);
    virtual void ccTouchEnded(Touch* touch, Event* event);
    virtual void ccTouchCancelled(Touch* touch, Event* event);
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a registered delegate again updates its priority and swallowing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    // kNotRegistered when not registered.
    static constexpr int kNotRegistered = -2147483647 - 1;
    int getPriority(const TouchDelegate* delegate) const;
    // False also when not registered.
    bool isSwallowing(const TouchDelegate* delegate) const;
    size_t delegateCount() const;
    // The delegates holding a live touch, in the order they are served.
    std::vector<TouchDelegate*> claimersOf(int id) const;

    // While off (during a scene transition) touches are dropped.
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // One touch event; location in world coordinates.
    void touchBegan(int id, const Point& location);
    void touchMoved(int id, const Point& location);
    void touchEnded(int id, const Point& location);
    void touchCancelled(int id, const Point& location);

    void addKeypadDelegate(KeypadDelegate* delegate);
    void removeKeypadDelegate(KeypadDelegate* delegate);
    // Returns true when a delegate got the key.
    bool dispatchBackKey();
    bool dispatchMenuKey();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    void dispatch(Phase phase, int id, const Point& location);
    void applyPending();
    // The live registration of a delegate (added or waiting to be), or null.
    Handler* findLive(const TouchDelegate* delegate) const;
    Touch* touchFor(int id);
    void forgetTouch(int id);

    std::vector<std::shared_ptr<Handler>> m_handlers;
    std::vector<std::shared_ptr<Handler>> m_toAdd;
    std::vector<KeypadDelegate*> m_keypad;
    std::vector<Touch*> m_touches;
    bool m_dispatchEvents = true;
    int m_locked = 0;
};

}  // namespace eng
