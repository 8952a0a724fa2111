#pragma once
// One UI event waiting on the manager's queue for the main thread. The entry
// owns its data and releases it when it goes (after the event was fired).
#include <string>
#include <utility>

struct ManagerMessage {
    enum Kind {
        KIND_POINTER = -1,  // fired as the pointer (may be null)
        KIND_INT = 0,       // a boxed int, fired in the int form
        KIND_BOOL = 1,      // a boxed bool, fired in the bool form
        KIND_TEXT = 2,      // a boxed text, fired as its characters
        KIND_LIST = 3,      // an owned object, fired as its pointer
    };

    int eventId = 0;
    int key = 0;
    int kind = KIND_POINTER;
    void* data = nullptr;

    ManagerMessage() = default;
    ~ManagerMessage() { free(); }
    ManagerMessage(ManagerMessage&& o) noexcept { take(o); }
    ManagerMessage& operator=(ManagerMessage&& o) noexcept {
        if (this != &o) {
            free();
            take(o);
        }
        return *this;
    }
    ManagerMessage(const ManagerMessage&) = delete;
    ManagerMessage& operator=(const ManagerMessage&) = delete;

    static ManagerMessage none(int eventId, int key) { return make(eventId, key, KIND_POINTER, nullptr, nullptr); }
    static ManagerMessage ofInt(int eventId, int key, int value) { return own(eventId, key, KIND_INT, new int(value)); }
    static ManagerMessage ofBool(int eventId, int key, bool value) {
        return own(eventId, key, KIND_BOOL, new bool(value));
    }
    static ManagerMessage ofText(int eventId, int key, std::string text) {
        return own(eventId, key, KIND_TEXT, new std::string(std::move(text)));
    }
    template <typename T>
    static ManagerMessage ofObject(int eventId, int key, T* object) {
        return own(eventId, key, KIND_LIST, object);
    }

private:
    void (*m_release)(void*) = nullptr;

    void free() {
        if (m_release) m_release(data);
        data = nullptr;
        m_release = nullptr;
    }
    void take(ManagerMessage& o) {
        eventId = o.eventId;
        key = o.key;
        kind = o.kind;
        data = o.data;
        m_release = o.m_release;
        o.data = nullptr;
        o.m_release = nullptr;
    }
    template <typename T>
    static ManagerMessage own(int eventId, int key, int kind, T* object) {
        return make(eventId, key, kind, object, [](void* p) { delete static_cast<T*>(p); });
    }
    static ManagerMessage make(int eventId, int key, int kind, void* data, void (*release)(void*)) {
        ManagerMessage m;
        m.eventId = eventId;
        m.key = key;
        m.kind = kind;
        m.data = data;
        m.m_release = release;
        return m;
    }
};
