/*
 * Counts references with an atomic counter and keeps one list of references to give back later.
 * autorelease() leaves the count alone and notes the object in the list; drain() then calls
 * release() once per entry, so an object added twice loses two references.
 */
#include "engine/Ref.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"

namespace eng {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

Ref::Ref() : m_refCount(1) {}

Ref::~Ref() = default;

void Ref::retain() { m_refCount.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    unsigned before = m_refCount.load(std::memory_order_relaxed);
    if (before == 0) {
        ENG_LOG_ERROR("release of an object whose count is already 0");
        return;
    }
    // fetch_sub returns the value before the subtraction, so 1 means this call gave back the last
    // reference.
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* obj) {
    if (obj) pool().push_back(obj);
}

void AutoreleasePool::drain() {
    // Destructors may autorelease more objects: keep going until empty.
    // The buffers are kept: a frame's objects cost no growing of the pool.
    std::vector<Ref*> batch;
    while (!pool().empty()) {
        batch.clear();
        // Taking the list out first leaves the loop over batch valid when a destructor pushes new
        // entries into the pool.
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
    batch.clear();
    // Whichever buffer has grown larger stays with the pool.
    if (batch.capacity() > pool().capacity()) pool().swap(batch);
}

size_t AutoreleasePool::size() { return pool().size(); }

bool AutoreleasePool::contains(const Ref* obj) {
    const auto& p = pool();
    return std::find(p.begin(), p.end(), obj) != p.end();
}

}  // namespace eng
