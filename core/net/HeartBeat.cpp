/*
 * Turns network ticks into heartbeat requests and spends one retry per beat. A reply refills the
 * retries; running out of them disables the beat and tells the sink.
 */
#include "core/net/HeartBeat.h"

#include "core/net/ISvrNetEvent.h"

HeartBeat::HeartBeat(ISvrNetEvent* sink) : m_sink(sink) {}

void HeartBeat::onLoop() {
    ISvrNetEvent* beat = nullptr;
    {
        Lock lock(m_mutex);
        if (m_tick > TICK_LIMIT) {
            if (m_enabled) {
                beat = m_sink;
                m_tick = 0;
                m_retries.fetch_sub(1, std::memory_order_relaxed);
            }
        } else if (m_enabled) {
            ++m_tick;
        }
    }
    // The lock is released here, so the sink may call back into methods that take it.
    if (beat) beat->onHeartReq();

    ISvrNetEvent* closed = nullptr;
    {
        Lock lock(m_mutex);
        if (m_retries.load(std::memory_order_relaxed) <= 0 && m_enabled && m_sink) {
            // Cleared before the report, so later ticks don't repeat it.
            m_enabled = false;
            closed = m_sink;
        }
    }
    if (closed) closed->onNetClose();
}

void HeartBeat::onRecvAlive() { m_retries.store(RETRIES, std::memory_order_relaxed); }

void HeartBeat::resetTimeOutCount() {
    Lock lock(m_mutex);
    // From 50, the next enabled onLoop() counts to 51 and the one after it beats.
    m_tick = TICK_LIMIT;
    m_retries.store(RETRIES, std::memory_order_relaxed);
}

void HeartBeat::registAdapter(ISvrNetEvent* sink) {
    Lock lock(m_mutex);
    m_sink = sink;
    m_tick = TICK_LIMIT;
    m_retries.store(RETRIES, std::memory_order_relaxed);
}

// Enabling refills no retries: once they are spent, reset them first or the next tick reports a
// close again.
void HeartBeat::setVisible(bool enabled) {
    Lock lock(m_mutex);
    m_enabled = enabled;
}

bool HeartBeat::isVisible() const {
    Lock lock(m_mutex);
    return m_enabled;
}

int HeartBeat::getRetries() const {
    return m_retries.load(std::memory_order_relaxed);
}
