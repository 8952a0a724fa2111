#pragma once
// HTTP test peer on loopback: serves the files of a data folder and records
// every request it gets. A path "/f/<mode>/<rest>" puts <rest> under a
// fault mode:
//   500, 404   that status with a short text body
//   notjson    200 with a body that is not JSON
//   slow       <rest> in small pieces with pauses (it still completes)
//   stall      headers and one byte, then nothing until the peer stops
//   loop       a redirect to the same address, for ever
//   big        200 with bigBytes bytes, sent without a length
// Other paths name a file under the data folder ("/recommond" also finds
// "recommond.json"); a missing one is 404.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

struct WebRequest {
    std::string path;    // decoded path
    std::string target;  // path and query as sent
};

class WebPeer {
public:
    struct Options {
        std::string dataDir;
        size_t bigBytes = 1u << 20;
        int slowPieces = 8;
        int slowPauseMs = 30;
        int stallLimitMs = 30000;  // a stalled reply ends after this at the latest
    };

    explicit WebPeer(Options options);
    ~WebPeer();
    WebPeer(const WebPeer&) = delete;
    WebPeer& operator=(const WebPeer&) = delete;

    // Listens on 127.0.0.1 (port 0: a free one), alone on its port. The port,
    // or -1.
    int start(int port = 0);
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string base() const;

    // Any thread.
    std::vector<WebRequest> requests() const;
    void clearRequests();
    // Waits until at least n requests came; false after timeoutMs.
    bool waitForRequests(size_t n, int timeoutMs) const;

private:
    void record(const WebRequest& r);
    bool stallUntilStopped(int limitMs);

    Options m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    std::vector<WebRequest> m_requests;
    bool m_stopping = false;
};
