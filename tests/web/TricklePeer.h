/*
 * Runs a small server on one background thread. The constructor opens the listening socket, reads
 * back the port it was given and starts the thread, which takes in clients and feeds them all on
 * one shared schedule. The destructor raises an atomic flag and joins the thread before it closes
 * the listener.
 */
#pragma once
// An HTTP peer on a free loopback port that answers every request with a
// 200 whose chunked body never ends: one byte every `pauseMs`, fast enough
// to stay above a 1 byte/s low-speed limit, with no length to trip a cap. Stops when destroyed.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class TricklePeer {
public:
    explicit TricklePeer(int pauseMs = 100) : m_pauseMs(pauseMs) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port is left at 0, so bind() picks a free one and getsockname() reports it. If a
        // step fails, no thread starts and port() stays 0.
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 8) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~TricklePeer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_listen >= 0) ::close(m_listen);
    }
    TricklePeer(const TricklePeer&) = delete;
    TricklePeer& operator=(const TricklePeer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    void serve() {
        std::vector<int> clients;
        auto next = std::chrono::steady_clock::now();
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 10 ms limit keeps the loop coming round to check the stop flag and the schedule
            // when nobody connects.
            if (::poll(&p, 1, 10) > 0) {
                int c = ::accept(m_listen, nullptr, nullptr);
                if (c >= 0) {
                    char buf[4096];
                    ::recv(c, buf, sizeof buf, 0);  // the request; its text does not matter
                    const std::string head =
                        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                        "Transfer-Encoding: chunked\r\n\r\n";
                    ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
                    clients.push_back(c);
                }
            }
            if (std::chrono::steady_clock::now() < next) continue;
            // Counted from the planned time, not from now, so small delays do not add up.
            next += std::chrono::milliseconds(m_pauseMs);
            for (size_t i = 0; i < clients.size();) {
                // One complete chunk: size 1, the byte x and the line ends, 6 bytes in all. The
                // zero-size chunk that would end the body is not sent. MSG_NOSIGNAL turns a closed
                // connection into an error result instead of a signal that kills the process.
                if (::send(clients[i], "1\r\nx\r\n", 6, MSG_NOSIGNAL) != 6) {
                    ::close(clients[i]);
                    // The next client moves into this slot, so i stays where it is.
                    clients.erase(clients.begin() + static_cast<long>(i));
                } else {
                    ++i;
                }
            }
        }
        for (int c : clients) ::close(c);
    }

    int m_listen = -1;
    int m_port = 0;
    int m_pauseMs;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
