/*
 * Supplies the actions that take effect in a single update call. The create functions allocate
 * through make, which returns an autoreleased object or null when memory runs out, and then store
 * the parameters. When the action is stepped or sought, ActionInstant calls update, which changes
 * the target node or runs a callback. Nothing about the node's earlier state is recorded, so a
 * reverse is derived from the parameters alone.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace eng {

namespace {
template <typename T>
T* make() {
    // The nothrow form returns null on failure, which is why the create functions test the result
    // before setting fields.
    T* a = new (std::nothrow) T();
    if (a) a->autorelease();
    return a;
}
}  // namespace

Show* Show::create() { return make<Show>(); }
void Show::update(float) { if (m_target) m_target->setVisible(true); }
// Hides the node whatever its state was before Show ran.
Action* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) { if (m_target) m_target->setVisible(false); }
Action* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return make<ToggleVisibility>(); }
// There is no reverse here, so reversing a Sequence or Spawn that contains this action gives null.
void ToggleVisibility::update(float) { if (m_target) m_target->setVisible(!m_target->isVisible()); }

Place* Place::create(const Point& pos) {
    Place* a = make<Place>();
    if (a) a->m_pos = pos;
    return a;
}
void Place::update(float) { if (m_target) m_target->setPosition(m_pos); }

FlipX* FlipX::create(bool flip) {
    FlipX* a = make<FlipX>();
    if (a) a->m_flip = flip;
    return a;
}
void FlipX::update(float) { if (m_target) m_target->setFlipX(m_flip); }
// The opposite of the parameter, not the earlier state: create(true) reverses to create(false)
// even if the node was already flipped.
Action* FlipX::reverse() const { return create(!m_flip); }

FlipY* FlipY::create(bool flip) {
    FlipY* a = make<FlipY>();
    if (a) a->m_flip = flip;
    return a;
}
void FlipY::update(float) { if (m_target) m_target->setFlipY(m_flip); }
Action* FlipY::reverse() const { return create(!m_flip); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = make<RemoveSelf>();
    if (a) a->m_cleanup = cleanup;
    return a;
}
void RemoveSelf::update(float) { if (m_target) m_target->removeFromParentAndCleanup(m_cleanup); }

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    CallFunc* a = make<CallFunc>();
    if (a) {
        a->setCallTarget(target);
        a->m_selector = selector;
    }
    return a;
}
CallFunc* CallFunc::create(std::function<void()> fn) {
    CallFunc* a = make<CallFunc>();
    if (a) a->m_fn = std::move(fn);
    return a;
}
CallFunc::~CallFunc() { ENG_SAFE_RELEASE(m_callTarget); }
void CallFunc::setCallTarget(Ref* target) {
    // Retaining first keeps the object alive when the target being set is the one already held.
    ENG_SAFE_RETAIN(target);
    ENG_SAFE_RELEASE(m_callTarget);
    m_callTarget = target;
}
void CallFunc::update(float) {
    // The function wins over the selector; with neither, or with a null call target, nothing
    // happens.
    if (m_fn) m_fn();
    else if (m_callTarget && m_selector) CallFuncCallback(m_callTarget, m_selector)();
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    CallFuncN* a = make<CallFuncN>();
    if (a) {
        a->setCallTarget(target);
        a->m_selectorN = selector;
    }
    return a;
}
CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    CallFuncN* a = make<CallFuncN>();
    if (a) a->m_fnN = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    Node* node = m_target;
    // The callback also runs without a running node and then receives null.
    if (m_fnN) m_fnN(node);
    else if (m_callTarget && m_selectorN) CallFuncNCallback(m_callTarget, m_selectorN)(node);
}

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    CallFuncND* a = make<CallFuncND>();
    if (a) {
        a->setCallTarget(target);
        a->m_selectorND = selector;
        // Stored as a bare pointer and not freed here, so the data must stay valid until the
        // action has run.
        a->m_data = data;
    }
    return a;
}
void CallFuncND::update(float) {
    if (m_callTarget && m_selectorND) CallFuncNDCallback(m_callTarget, m_selectorND)(m_target, m_data);
}

}  // namespace eng
