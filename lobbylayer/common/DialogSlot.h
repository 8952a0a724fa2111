#pragma once
// A screen's hold on a dialog it opened: the dialog is held only while it is
// the owner's child. A dialog that closed itself (its buttons remove it) is
// gone from the slot, so the owner neither removes it twice nor keeps it
// alive. Main thread only.
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "lobbylayer/common/AlertDialogLayer.h"

template <class T>
class ChildSlot {
public:
    explicit ChildSlot(eng::Node* owner) : m_owner(owner) {}
    ChildSlot(const ChildSlot&) = delete;
    ChildSlot& operator=(const ChildSlot&) = delete;

    // The dialog while it is still the owner's child, else null.
    T* get() const {
        if (m_child && m_child->getParent() != m_owner) m_child.reset();
        return m_child.get();
    }
    bool isOpen() const { return get() != nullptr; }
    // Holds a dialog just added to the owner (null: holds none).
    void hold(T* child) { m_child.reset(child); }
    // Removes the held dialog from the owner, if still there, and forgets it.
    void close() {
        if (T* c = get()) m_owner->removeChild(c, true);
        m_child.reset();
    }
    // Forgets the dialog without touching it (it is closing itself).
    void forget() { m_child.reset(); }

private:
    eng::Node* m_owner;
    mutable eng::RefPtr<T> m_child;
};

using DialogSlot = ChildSlot<AlertDialogLayer>;
