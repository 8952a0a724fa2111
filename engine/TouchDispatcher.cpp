/*
 * Turns touch events into calls on registered delegates, keeping one Touch object per live id. The
 * four public touch calls run through dispatch, which finds or makes the Touch, walks a copy of
 * m_handlers and notes on each handler the ids it claimed, so that later phases find their
 * receivers. During a walk m_locked is above zero: additions wait in m_toAdd, removals only set a
 * flag, and applyPending settles both once the outermost walk ends. Delegates are raw pointers, so
 * each must be removed before it is destroyed. Keypad delegates sit in a separate list used as a
 * stack.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <initializer_list>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TouchClip.h"

namespace eng {

// The old location becomes the previous one before the new one is stored, so getDelta gives the
// step since the last event: from (10, 5) to (14, 5) it is (4, 0). The start point stays as begin
// set it.
void Touch::setTouchInfo(int id, const Point& location) {
    m_id = id;
    m_previous = m_location;
    m_location = location;
}

void Touch::begin(int id, const Point& location) {
    m_id = id;
    m_start = m_previous = m_location = location;
}

namespace {
Point toView(const Point& gl) {
    Director* d = Director::peekInstance();
    return d ? d->convertToUI(gl) : gl;
}
}  // namespace

Point Touch::getLocationInView() const { return toView(m_location); }
Point Touch::getPreviousLocationInView() const { return toView(m_previous); }
Point Touch::getStartLocationInView() const { return toView(m_start); }

bool TouchDelegate::ccTouchBegan(Touch*, Event*) { return false; }
void TouchDelegate::ccTouchMoved(Touch*, Event*) {}
void TouchDelegate::ccTouchEnded(Touch*, Event*) {}
void TouchDelegate::ccTouchCancelled(Touch*, Event*) {}

// One registration. Shared ownership lets a walk over copied pointers go on reading the removed
// flag after the handler has left m_handlers.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool swallows = true;
    bool removed = false;
    std::vector<int> claimed;  // touch ids
};

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    for (Touch* t : m_touches) t->release();
}

// Looks in m_toAdd too, where a delegate added during a dispatch waits. Removed handlers are
// passed over, so a delegate taken out and added again gets a fresh handler without claims.
TouchDispatcher::Handler* TouchDispatcher::findLive(const TouchDelegate* delegate) const {
    for (const auto* list : {&m_handlers, &m_toAdd})
        for (const auto& h : *list)
            if (h->delegate == delegate && !h->removed) return h.get();
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (Handler* h = findLive(delegate)) {
        h->swallows = swallowsTouches;
        setPriority(priority, delegate);
        return;
    }
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->swallows = swallowsTouches;
    m_toAdd.push_back(h);
    applyPending();
}

void TouchDispatcher::applyPending() {
    if (m_locked > 0) return;
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [](const std::shared_ptr<Handler>& h) { return h->removed; }),
                     m_handlers.end());
    for (auto& h : m_toAdd) {
        if (h->removed) continue;
        // Inserting before the first strictly greater priority keeps equal ones in order: a new 0
        // among 0, 0, 5 lands third, just before the 5.
        auto pos = std::find_if(m_handlers.begin(), m_handlers.end(),
                                [&](const std::shared_ptr<Handler>& o) { return o->priority > h->priority; });
        m_handlers.insert(pos, h);
    }
    m_toAdd.clear();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& h : m_handlers)
        if (h->delegate == delegate) h->removed = true;
    for (auto& h : m_toAdd)
        if (h->delegate == delegate) h->removed = true;
    applyPending();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : m_handlers) h->removed = true;
    for (auto& h : m_toAdd) h->removed = true;
    applyPending();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        // A copy of the pointer, not a reference: it keeps the handler alive through the erase
        // below.
        std::shared_ptr<Handler> h = m_handlers[i];
        if (h->delegate == delegate && !h->removed) {
            if (h->priority == priority) return;
            // Re-queue the same handler at its new place: what it has claimed,
            // also in a dispatch under way (which walks a copy), stays with it.
            h->priority = priority;
            m_handlers.erase(m_handlers.begin() + static_cast<std::ptrdiff_t>(i));
            m_toAdd.push_back(h);
            applyPending();
            return;
        }
    }
    for (auto& h : m_toAdd)
        if (h->delegate == delegate && !h->removed) h->priority = priority;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const { return findLive(delegate) != nullptr; }

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    const Handler* h = findLive(delegate);
    return h ? h->priority : kNotRegistered;
}

bool TouchDispatcher::isSwallowing(const TouchDelegate* delegate) const {
    const Handler* h = findLive(delegate);
    return h && h->swallows;
}

std::vector<TouchDelegate*> TouchDispatcher::claimersOf(int id) const {
    std::vector<TouchDelegate*> out;
    for (const auto& h : m_handlers)
        if (!h->removed && std::find(h->claimed.begin(), h->claimed.end(), id) != h->claimed.end())
            out.push_back(h->delegate);
    return out;
}

size_t TouchDispatcher::delegateCount() const {
    size_t n = 0;
    for (auto& h : m_handlers) n += h->removed ? 0 : 1;
    for (auto& h : m_toAdd) n += h->removed ? 0 : 1;
    return n;
}

Touch* TouchDispatcher::touchFor(int id) {
    for (Touch* t : m_touches)
        if (t->getID() == id) return t;
    return nullptr;
}

void TouchDispatcher::forgetTouch(int id) {
    for (auto it = m_touches.begin(); it != m_touches.end(); ++it) {
        if ((*it)->getID() == id) {
            (*it)->release();
            m_touches.erase(it);
            return;
        }
    }
}

void TouchDispatcher::touchBegan(int id, const Point& location) { dispatch(Phase::Began, id, location); }
void TouchDispatcher::touchMoved(int id, const Point& location) { dispatch(Phase::Moved, id, location); }
void TouchDispatcher::touchEnded(int id, const Point& location) { dispatch(Phase::Ended, id, location); }
void TouchDispatcher::touchCancelled(int id, const Point& location) { dispatch(Phase::Cancelled, id, location); }

void TouchDispatcher::dispatch(Phase phase, int id, const Point& location) {
    Touch* touch = touchFor(id);
    if (phase == Phase::Began) {
        // Only new touches are refused; one begun earlier still gets its moves and its end.
        if (!m_dispatchEvents) return;
        if (touch) {
            // A began for a live id: the old touch is over.
            dispatch(Phase::Cancelled, id, touch->getLocation());
        }
        touch = new Touch();
        touch->begin(id, location);
        m_touches.push_back(touch);
    } else {
        if (!touch) return;
        touch->setTouchInfo(id, location);
    }
    RefGuard keepTouch(touch);
    Event event;
    // A count, not a flag: a callback may start a nested dispatch, and the lists must stay put
    // until the outer one is done.
    ++m_locked;
    // Walk a copy: callbacks may add or remove handlers.
    std::vector<std::shared_ptr<Handler>> handlers = m_handlers;
    for (auto& h : handlers) {
        // Comes before any use of the delegate pointer, as a callback earlier in this walk may
        // have removed and destroyed that delegate.
        if (h->removed) continue;
        Ref* asRef = dynamic_cast<Ref*>(h->delegate);
        if (phase == Phase::Began) {
            // A delegate that isn't a node casts to null, which counts as not clipped.
            if (isTouchClippedOut(dynamic_cast<Node*>(h->delegate), location)) continue;
            RefGuard keep(asRef);
            bool claimed = h->delegate->ccTouchBegan(touch, &event);
            // A delegate that was removed during its callback records no claim, yet its true still
            // stops the walk if it swallows.
            if (claimed && !h->removed) h->claimed.push_back(id);
            if (claimed && h->swallows) break;
            continue;
        }
        auto it = std::find(h->claimed.begin(), h->claimed.end(), id);
        if (it == h->claimed.end()) continue;
        // Erased before the callback, which may change the claimed list and so make the iterator
        // stale.
        if (phase != Phase::Moved) h->claimed.erase(it);
        RefGuard keep(asRef);
        if (phase == Phase::Moved) h->delegate->ccTouchMoved(touch, &event);
        else if (phase == Phase::Ended) h->delegate->ccTouchEnded(touch, &event);
        else h->delegate->ccTouchCancelled(touch, &event);
    }
    // Unlock first: applyPending returns at once while the count is above zero.
    --m_locked;
    if (phase == Phase::Ended || phase == Phase::Cancelled) forgetTouch(id);
    applyPending();
}

void TouchDispatcher::addKeypadDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    // Taken out first, so registering again moves a delegate to the top and leaves no duplicate:
    // A, B, then A again gives B, A.
    removeKeypadDelegate(delegate);
    m_keypad.push_back(delegate);
}

void TouchDispatcher::removeKeypadDelegate(KeypadDelegate* delegate) {
    m_keypad.erase(std::remove(m_keypad.begin(), m_keypad.end(), delegate), m_keypad.end());
}

bool TouchDispatcher::dispatchBackKey() {
    if (m_keypad.empty()) return false;
    KeypadDelegate* d = m_keypad.back();
    // Held because the callback may drop the delegate's last other reference, for instance by
    // closing its layer.
    RefGuard keep(dynamic_cast<Ref*>(d));
    d->keyBackClicked();
    return true;
}

bool TouchDispatcher::dispatchMenuKey() {
    if (m_keypad.empty()) return false;
    KeypadDelegate* d = m_keypad.back();
    RefGuard keep(dynamic_cast<Ref*>(d));
    d->keyMenuClicked();
    return true;
}

}  // namespace eng
