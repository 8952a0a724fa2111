#pragma once
// A scripted game server on loopback for the connection tests. It frames and
// reads packets with its own encoder, independent of the client's header
// code, so a fault in one cannot hide in the other.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gspeer {

struct Packet {
    uint32_t length = 0;
    int kind = 0;
    int bodyFlag = 0;
    unsigned char reserved[2] = {0, 0};
    int cmdId = 0;
    int param = 0;
    std::string body;
};

// A whole packet: header with length = body + 16, then the body.
std::string frame(int cmdId, int param, const std::string& body, int kind = 1, int bodyFlag = 2);
// A header alone with whatever length it is told.
std::string header(uint32_t length, int cmdId, int param = 0, int kind = 1, int bodyFlag = 2);
// Splits a byte stream into packets; the rest stays in `stream`.
std::vector<Packet> split(std::string& stream);

struct Step {
    enum Kind { Expect, Send };
    Step(Kind k, int cmd = 0, std::string data = std::string())
        : kind(k), cmdId(cmd), bytes(std::move(data)) {}
    Kind kind;
    int cmdId;          // Expect: the command to wait for (heartbeats are skipped)
    std::string bytes;  // Send
};

class GsPeer {
public:
    GsPeer();
    ~GsPeer();
    GsPeer(const GsPeer&) = delete;
    GsPeer& operator=(const GsPeer&) = delete;

    int port() const { return m_port; }

    // Takes the next client; a client taken before is closed.
    bool acceptClient(int timeoutMs = 5000);
    bool send(const std::string& bytes);                 // in one write
    bool sendSlowly(const std::string& bytes, int pauseMs);  // one byte per write
    bool readPacket(Packet& out, int timeoutMs = 5000);
    // Reads exactly n bytes (less on time-out or close).
    std::string readBytes(size_t n, int timeoutMs = 5000);
    // True when the client closed its side within the time.
    bool waitClientClosed(int timeoutMs = 5000);
    void closeClient();  // orderly shutdown
    void resetClient();  // abrupt close (RST)

    // Connects to this peer hang (their SYNs are dropped) until released;
    // a connect under way then completes with its next SYN, about a second
    // after it began.
    void holdConnects();
    void releaseConnects();

    // Runs the steps on a thread of its own after accepting one client.
    void runScript(std::vector<Step> steps);
    // Joins the script; true when every step succeeded in time.
    bool waitScript();
    std::vector<Packet> received() const;

private:
    bool readSome(int timeoutMs);

    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
    std::string m_pending;  // bytes read and not yet taken as packets
    std::thread m_thread;
    bool m_scriptOk = false;
    mutable std::mutex m_mutex;
    std::vector<Packet> m_received;
    std::vector<int> m_fillers;  // client sides filling the accept queue
    size_t m_queuedFillers = 0;  // of those, the ones that made it into the queue
};

// A listener whose accept queue is full: a connect to it hangs until the
// connector gives up.
class BlackHole {
public:
    BlackHole();
    ~BlackHole();
    int port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

// A loopback port that is bound but not listening: a connect to it is
// refused, and nobody else can take the port while this object lives.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace gspeer
