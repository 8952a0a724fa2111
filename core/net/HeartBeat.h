#pragma once
// Beats command 105 every 52 network ticks while enabled and reports the
// connection closed when five beats in a row go unanswered. Lives as long
// as its connection; enabled on connect, disabled on close.
#include <atomic>
#include <cstdint>

#include "core/util/MyMutex.h"

class ISvrNetEvent;

class HeartBeat {
public:
    enum { TICK_LIMIT = 50, RETRIES = 5 };

    explicit HeartBeat(ISvrNetEvent* sink);

    void onLoop();               // network thread, once per tick
    void onRecvAlive();          // network thread: a 105 reply arrived (takes no lock)
    void resetTimeOutCount();    // any thread
    void registAdapter(ISvrNetEvent* sink);  // any thread
    void setVisible(bool enabled);           // any thread
    bool isVisible() const;                  // any thread
    int getRetries() const;                  // any thread

private:
    MyMutex m_mutex;
    uint8_t m_tick = 0;
    std::atomic<int> m_retries{RETRIES};  // changed under m_mutex, but set by onRecvAlive without it
    ISvrNetEvent* m_sink;
    bool m_enabled = true;
};
