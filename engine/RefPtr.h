#pragma once
// A small intrusive pointer: holds one reference to a Ref (retain on taking,
// release on letting go), so a class's members release themselves when the
// class dies. It converts to T*, so it reads like the raw pointer it
// replaces: `m_pLab->setString("x")`, `if (m_pLab)`, `f(m_pLab)`.
// The layout reader's BIND_MEMBER accepts it as a member. Main thread only.
#include <cstddef>
#include <utility>

#include "engine/Ref.h"

namespace eng {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a reference of its own (the caller keeps its own).
    RefPtr(T* p) : m_p(p) { ENG_SAFE_RETAIN(m_p); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~RefPtr() { ENG_SAFE_RELEASE(m_p); }

    RefPtr& operator=(const RefPtr& o) {
        reset(o.m_p);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = m_p;
            m_p = o.m_p;
            o.m_p = nullptr;
            ENG_SAFE_RELEASE(old);
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    // Retains the new object before releasing the old one (self-safe).
    void reset(T* p = nullptr) {
        ENG_SAFE_RETAIN(p);
        T* old = m_p;
        m_p = p;
        ENG_SAFE_RELEASE(old);
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }

private:
    T* m_p = nullptr;
};

}  // namespace eng
