/*
 * Carries an event id, a payload kind and an untyped pointer as one move-only value; the deleter
 * that make stores remembers the payload's type, so a holder can be destroyed without knowing it.
 */
#pragma once
// One queued platform message. It owns its payload and frees it with the
// payload's own type.
#include <string>
#include <utility>

struct PlatMessageStruct {
    enum Kind { kInt = 0, kBool = 1, kText = 2 };  // other kinds: a pointer passed unchanged

    int eventId = 0;
    int kind = 0;
    void* data = nullptr;

    template <typename T>
    static PlatMessageStruct make(int eventId, int kind, T* data) {
        PlatMessageStruct m;
        m.eventId = eventId;
        m.kind = kind;
        m.data = data;
        // T is known only here: a lambda without captures converts to a plain function pointer. It
        // uses delete, so data must come from a single new, not from new[] or malloc.
        m.m_free = [](void* p) { delete static_cast<T*>(p); };
        return m;
    }
    static PlatMessageStruct text(int eventId, const std::string& text) {
        return make(eventId, kText, new std::string(text));
    }

    PlatMessageStruct() = default;
    // The default member values apply first, so the release inside the assignment finds nothing to
    // free.
    PlatMessageStruct(PlatMessageStruct&& o) noexcept { *this = std::move(o); }
    PlatMessageStruct& operator=(PlatMessageStruct&& o) noexcept {
        if (this != &o) {
            release();
            eventId = o.eventId;
            kind = o.kind;
            // Emptying the source keeps its destructor from freeing the payload a second time.
            data = std::exchange(o.data, nullptr);
            m_free = std::exchange(o.m_free, nullptr);
        }
        return *this;
    }
    PlatMessageStruct(const PlatMessageStruct&) = delete;
    PlatMessageStruct& operator=(const PlatMessageStruct&) = delete;
    ~PlatMessageStruct() { release(); }

private:
    void release() {
        if (data && m_free) m_free(data);
        data = nullptr;
        m_free = nullptr;
    }
    void (*m_free)(void*) = nullptr;
};
