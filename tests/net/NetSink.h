/*
 * Records the connection's callbacks as a list of plain events that a test can count, copy or wait
 * for. Each callback goes through push, which appends under the mutex and wakes the waiters, so
 * callbacks may come from a network thread while the test thread waits. Message and error bodies
 * are copied into strings, so a record does not depend on the caller's buffers.
 */
#pragma once
// A recording ISvrNetEvent for the connection tests.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "core/net/ISvrNetEvent.h"

struct NetEvent {
    std::string what;  // "msg", "decode", "connect", "close", "error", "beat"
    MsgHead head;
    std::string body;  // serialised prototype or raw error body
    bool ok = false;
};

class RecordingNetSink : public ISvrNetEvent {
public:
    void onGameserverMsg(MsgHead head, google::protobuf::MessageLite* proto) override {
        push({"msg", head, proto->SerializeAsString()});
    }
    void onDecodeError(MsgHead head) override { push({"decode", head, ""}); }
    void onNetConnect(bool ok) override {
        NetEvent e{"connect", MsgHead(), ""};
        e.ok = ok;
        push(e);
    }
    void onNetClose() override { push({"close", MsgHead(), ""}); }
    void onError(MsgHead head, const char* body, int len) override {
        push({"error", head, std::string(body, static_cast<size_t>(len))});
    }
    void onHeartReq() override { push({"beat", MsgHead(), ""}); }

    // Returns a copy, so the caller can walk it without the lock while more events arrive.
    std::vector<NetEvent> events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    int count(const std::string& what) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (auto& e : m_events) n += e.what == what;
        return n;
    }
    // Waits until `what` has happened n times.
    bool waitFor(const std::string& what, int n = 1, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count is taken over the whole list, so an event that came before the call satisfies
        // the wait; clear() must come first to wait for a new one.
        return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            int k = 0;
            for (auto& e : m_events) k += e.what == what;
            return k >= n;
        });
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    void push(const NetEvent& e) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(e);
        m_cond.notify_all();
    }
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<NetEvent> m_events;
};
