#pragma once
// Reference-counted base of every engine object. A new object has a count
// of 1; autorelease() hands that reference to the pool, which gives it back
// once per frame (Director::step ends with a drain). Main thread only.
#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace eng {

class Ref {
public:
    Ref();
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the count drops to zero.
    void release();
    // Adds the object to the autorelease pool; returns itself.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_refCount.load(std::memory_order_relaxed); }
    bool isSingleReference() const { return getReferenceCount() == 1; }

private:
    std::atomic<unsigned> m_refCount;
};

class AutoreleasePool {
public:
    static void add(Ref* obj);
    // Releases every object added so far; objects autoreleased while the
    // pool drains are released in the same drain.
    static void drain();
    static size_t size();
    static bool contains(const Ref* obj);
};

// construct + init(obj) + autorelease; null (and the object deleted) when
// init gives false. init is any callable taking a T*.
template <typename T, typename Init>
T* createAndInit(Init&& init) {
    T* obj = new (std::nothrow) T();
    if (obj && init(obj)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

// construct + init() + autorelease; null (and the object deleted) when init
// fails. Usable for any class with a bool init(args...).
template <typename T, typename... Args>
T* createWithInit(Args&&... args) {
    return createAndInit<T>([&](T* obj) { return obj->init(std::forward<Args>(args)...); });
}

// Retains a Ref for the scope of a block.
class RefGuard {
public:
    explicit RefGuard(Ref* r) : m_ref(r) { if (m_ref) m_ref->retain(); }
    ~RefGuard() { if (m_ref) m_ref->release(); }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* m_ref;
};

}  // namespace eng

// static T* create(): construct + init() + autorelease, null when init fails.
#define ENG_CREATE_FUNC(T) \
    static T* create() { return ::eng::createWithInit<T>(); }
#ifndef CREATE_FUNC
#define CREATE_FUNC(T) ENG_CREATE_FUNC(T)
#endif

#define ENG_SAFE_RETAIN(p) do { if (p) (p)->retain(); } while (0)
#define ENG_SAFE_RELEASE(p) do { if (p) (p)->release(); } while (0)
#define ENG_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
