#pragma once
// The list of UI-event listeners and the fan-out of one event to all of them.
// Header-only so that the producers below the manager (platform bridge, web,
// downloads) need no link dependency on it. Main thread only: no lock.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/manager/IGameEvent.h"

class GameEventProducer {
public:
    GameEventProducer() = default;
    GameEventProducer(const GameEventProducer&) = delete;
    GameEventProducer& operator=(const GameEventProducer&) = delete;

    virtual int fireEvent(int key, int eventId) { return fireEvent(key, eventId, 0); }

    // Walks the list as it stands at every step: a listener added during the
    // walk is called, one removed during it is not, and a listener that
    // removes itself does not make the walk skip the one after it. A listener
    // may fire again from inside its call (each walk keeps its own place).
    virtual int fireEvent(int key, int eventId, void* data) {
        long i = 0;
        WalkGuard guard(m_walks, &i);
        for (; i < static_cast<long>(m_listeners.size()); ++i) {
            if (IGameEvent* l = m_listeners[static_cast<size_t>(i)]) l->onGameEvent(key, eventId, data);
        }
        return 0;
    }

    virtual int fireEvent(int key, int eventId, int value) {
        return fireEvent(key, eventId, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
    }

    virtual int fireEvent(int key, int eventId, bool flag) {
        return fireEvent(key, eventId, flag ? 1 : 0);
    }

    virtual void addListener(IGameEvent* listener) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }

    virtual void removeListener(IGameEvent* listener) {
        auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (it == m_listeners.end()) return;
        const long at = static_cast<long>(it - m_listeners.begin());
        m_listeners.erase(it);
        for (long* place : m_walks)
            if (at <= *place) --*place;
    }

    size_t listenerCount() const { return m_listeners.size(); }

protected:
    ~GameEventProducer() = default;

private:
    struct WalkGuard {
        std::vector<long*>& walks;
        WalkGuard(std::vector<long*>& w, long* place) : walks(w) { walks.push_back(place); }
        ~WalkGuard() { walks.pop_back(); }
    };

    std::vector<IGameEvent*> m_listeners;
    std::vector<long*> m_walks;  // the place of every walk under way
};
