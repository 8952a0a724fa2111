#pragma once
// IPv4 stream socket over BSD sockets. Receive and send never block; the
// connect, name lookup included, waits at most its time-out and can be
// aborted from another thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    static bool Init();
    // Only (2, 1, 0): IPv4 stream. Closes a socket already open.
    bool Create(int af, int type, int protocol);
    // Resolves a host name, connects without blocking past the time-out.
    // True only when the connection is established.
    bool Connect(const std::string& host, int port, int timeoutSeconds);
    // Waits not at all: 0 nothing ready, >0 bytes read, <0 error or the
    // peer's orderly shutdown.
    int Recv(char* buf, int len, int flags);
    // Sends as much as the socket takes without waiting: the count sent
    // (possibly less than len, 0 when the socket is full), <0 on an error.
    // Never raises SIGPIPE.
    int Send(const char* buf, int len, int flags);
    int Close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }  // for a readiness wait; -1 when closed

    // any thread: makes a running Connect give up within a few milliseconds.
    void abortConnect() { m_abort.store(true); }

    // Resolves a host name to an IPv4 address in network order. It runs on a
    // thread of its own, so an aborted Connect does not wait for it.
    using NameLookup = bool (*)(const std::string& host, uint32_t* addr);
    // Replaces the system's lookup (null restores it); for tests.
    static void setNameLookup(NameLookup lookup);

private:
    bool lookUp(const std::string& host, uint32_t* addr, std::chrono::steady_clock::time_point deadline);

    int m_fd = -1;
    std::atomic<bool> m_abort{false};
};
