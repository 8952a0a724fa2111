#pragma once
// Wakes the network thread from its wait on the sockets: any thread notifies,
// the network thread waits on fd() and drains it. An eventfd; notifying
// while a wake-up is pending costs nothing more.
class NetWakeup {
public:
    NetWakeup();
    ~NetWakeup();
    NetWakeup(const NetWakeup&) = delete;
    NetWakeup& operator=(const NetWakeup&) = delete;

    void notify();  // any thread
    int fd() const { return m_fd; }  // network thread: readable while a wake-up is pending
    void drain();   // network thread

private:
    int m_fd;
};
