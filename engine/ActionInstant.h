/*
 * Declares actions whose whole effect lies in update. ActionInstant calls it from a step as well
 * as from a seek, so the same object works alone and as a child of a Sequence or Spawn. Starting
 * an action again clears its done flag, which lets a repeat run it once per round. The t passed to
 * update is ignored.
 */
#pragma once
// Actions that act once, at the moment they are reached.
#include <functional>

#include "engine/Action.h"
#include "engine/Selectors.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Action* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Action* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    // Has no reverse of its own and inherits the null one.
    static ToggleVisibility* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Point& pos);
    void update(float t) override;

private:
    // Written to the node as it is, with no offset from the node's current position.
    Point m_pos;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    void update(float t) override;
    Action* reverse() const override;

private:
    bool m_flip = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
    void update(float t) override;
    Action* reverse() const override;

private:
    bool m_flip = false;
};

// Removes the target from its parent.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    bool m_cleanup = true;
};

// Calls target->selector() (the target is retained while the action lives)
// or a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> fn);
    ~CallFunc() override;
    void update(float t) override;
    // Null when the action was made from a function.
    Ref* getTargetCallback() const { return m_callTarget; }

protected:
    void setCallTarget(Ref* target);
    // Owned by one reference, taken in setCallTarget and given back in the destructor.
    Ref* m_callTarget = nullptr;
    SEL_CallFunc m_selector = nullptr;
    // When set, it is called instead of the selector.
    std::function<void()> m_fn;
};

// Calls target->selector(node) with the node running the action.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    // Kept apart from the base's m_selector because its signature takes a node.
    SEL_CallFuncN m_selectorN = nullptr;
    std::function<void(Node*)> m_fnN;
};

// Calls target->selector(node, data).
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    void update(float t) override;

private:
    SEL_CallFuncND m_selectorND = nullptr;
    // Not owned: passed through to the selector untouched.
    void* m_data = nullptr;
};

}  // namespace eng
