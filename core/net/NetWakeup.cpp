#include "core/net/NetWakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "engine/Log.h"

NetWakeup::NetWakeup() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (m_fd < 0) ENG_LOG_ERROR("no wake-up for the network thread: it wakes on its ticks only");
}

NetWakeup::~NetWakeup() {
    if (m_fd >= 0) ::close(m_fd);
}

void NetWakeup::notify() {
    if (m_fd < 0) return;
    uint64_t one = 1;
    // Fails only when the counter is near overflow: a wake-up is pending then.
    ssize_t n = ::write(m_fd, &one, sizeof one);
    (void)n;
}

void NetWakeup::drain() {
    if (m_fd < 0) return;
    uint64_t count;
    ssize_t n = ::read(m_fd, &count, sizeof count);
    (void)n;
}
