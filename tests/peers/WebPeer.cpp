/*
 * Serves HTTP GETs on loopback, taking the reply from a data folder or from a fault mode named in
 * the path. start() binds the port and runs the accept loop on a thread of its own; the handler
 * then runs on server threads, recording each request before it picks a reply. The request log and
 * the stop flag share one mutex and one condition variable, so record() and stop() wake the
 * threads in waitForRequests() and the stalled replies alike. stop() has to raise the flag before
 * it joins, or a stalled reply would hold the join up until its limit.
 */
#include "tests/peers/WebPeer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

// A folder can open as a stream on some platforms, so only regular files pass. An empty file is a
// success with an empty body, and on failure `out` keeps its old value.
bool readFile(const std::string& path, std::string& out) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string contentType(const std::string& path) {
    auto ends = [&](const char* ext) {
        // The size is compared first: for a path shorter than the ending, the subtraction would
        // wrap round. The match is case-sensitive, so "A.JSON" is sent as
        // application/octet-stream.
        const std::string e(ext);
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".json")) return "application/json";
    if (ends(".xml")) return "text/xml";
    if (ends(".zip")) return "application/zip";
    return "application/octet-stream";
}

}  // namespace

WebPeer::WebPeer(Options options) : m_options(std::move(options)) {}

WebPeer::~WebPeer() { stop(); }

std::string WebPeer::base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void WebPeer::record(const WebRequest& r) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(r);
    // Waiters with different counts and stalled replies sleep on the same variable, so all are
    // woken and each checks its own condition.
    m_cv.notify_all();
}

std::vector<WebRequest> WebPeer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void WebPeer::clearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

// The count is of requests since the last clearRequests(), so n must be reckoned from there.
// Requests already in the log count, and n = 0 returns at once.
bool WebPeer::waitForRequests(size_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= n; });
}

// Server thread: true when the peer is stopping, false when the limit passed.
bool WebPeer::stallUntilStopped(int limitMs) {
    // The wait gives the mutex up while it sleeps, so other server threads can go on recording
    // during a stall.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return m_stopping; });
}

int WebPeer::start(int port) {
    m_server = std::make_unique<httplib::Server>();
    // An idle kept-alive connection must not hold stop() up for long.
    m_server->set_keep_alive_timeout(1);
    // The library's default also sets SO_REUSEPORT, which lets a second peer
    // listen on a port already taken: bind exclusively.
    m_server->set_socket_options([](socket_t sock) {
        int yes = 1;
        // Lets a fixed port be bound again while connections of an earlier peer linger in
        // TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Server threads.
    m_server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        // Recorded ahead of every branch, so faults and missing files count as requests too. A
        // test woken by waitForRequests() may therefore run before the reply has gone out.
        record(WebRequest{req.path, req.target});
        std::string path = req.path;
        std::string mode;
        // "/f/slow/a/b.json" has its next slash at index 7, which gives mode "slow" and path
        // "/a/b.json". "/f/500" has none: the mode is "500" and the path becomes "/".
        if (path.compare(0, 3, "/f/") == 0) {
            const size_t slash = path.find('/', 3);
            mode = path.substr(3, slash == std::string::npos ? std::string::npos : slash - 3);
            path = slash == std::string::npos ? "/" : path.substr(slash);
        }
        if (mode == "500" || mode == "404") {
            res.status = std::stoi(mode);
            res.set_content("fault " + mode, "text/plain");
            return;
        }
        if (mode == "notjson") {
            res.set_content("<html>this is not json</html>", "text/html");
            return;
        }
        if (mode == "loop") {
            // The target as sent keeps the query and the "/f/loop" prefix, so a client that
            // follows it lands here again, and each round is recorded.
            res.set_redirect(req.target);
            return;
        }
        if (mode == "stall") {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 if (offset == 0) {
                                                     sink.write("{", 1);
                                                     return true;
                                                 }
                                                 // The second call blocks its server thread here.
                                                 // Returning false then drops the reply without the
                                                 // closing chunk, so the client sees a broken body
                                                 // and not a short complete one.
                                                 stallUntilStopped(m_options.stallLimitMs);
                                                 return false;
                                             });
            return;
        }
        if (mode == "big") {
            const size_t total = m_options.bigBytes;
            res.set_chunked_content_provider("application/octet-stream",
                                             [total](size_t offset, httplib::DataSink& sink) {
                                                 // `offset` counts the body bytes sent so far. With
                                                 // bigBytes = 40000 the pieces are 16384, 16384 and
                                                 // 7232, and the next call finds 40000 and ends the
                                                 // body with done().
                                                 if (offset >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string piece(std::min<size_t>(16384, total - offset), 'x');
                                                 return sink.write(piece.data(), piece.size());
                                             });
            return;
        }
        // The decoded path is tested, so "%2e%2e" is refused as well, and so is a plain name such
        // as "a..b".
        if (path.find("..") != std::string::npos) {
            res.status = 404;
            return;
        }
        std::string file = m_options.dataDir + path;
        std::string body;
        if (!readFile(file, body)) {
            // The ending is added to `file` itself, so contentType() below sees the name that was
            // really read.
            file += ".json";
            if (!readFile(file, body)) {
                res.status = 404;
                res.set_content("no such file", "text/plain");
                return;
            }
        }
        if (mode == "slow") {
            // The provider runs after this handler has returned, when `body` is gone; the shared
            // pointer keeps the bytes alive until the reply ends.
            auto shared = std::make_shared<std::string>(std::move(body));
            // At least 1, since the piece size is found by dividing by it.
            const int pieces = std::max(1, m_options.slowPieces);
            const int pauseMs = m_options.slowPauseMs;
            res.set_content_provider(shared->size(), contentType(file),
                                     [shared, pieces, pauseMs](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                                         // 100 bytes in 8 pieces give 100 / 8 + 1 = 13: seven
                                         // writes of 13 and a last one of 9. The + 1 keeps the
                                         // piece above zero when the body is shorter than the
                                         // number of pieces; such a body takes fewer writes.
                                         const size_t piece = shared->size() / pieces + 1;
                                         const size_t n = std::min(piece, shared->size() - offset);
                                         return sink.write(shared->data() + offset, n);
                                     });
            return;
        }
        // Tested after the file lookup, so an unknown mode on a missing file is answered with 404
        // and not 400.
        if (!mode.empty()) {
            res.status = 400;
            res.set_content("unknown fault mode", "text/plain");
            return;
        }
        res.set_content(body, contentType(file));
    });
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    } else {
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    // Without a server stop() returns at once, so a failed start leaves nothing to join.
    if (m_port <= 0) {
        m_port = -1;
        m_server.reset();
        return -1;
    }
    // The thread borrows the server; stop() joins it before it resets the pointer, which keeps
    // this one valid.
    httplib::Server* server = m_server.get();
    m_thread = std::thread([server] { server->listen_after_bind(); });
    // A stop before the loop runs would be missed.
    for (int i = 0; i < 5000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void WebPeer::stop() {
    // The destructor calls stop() again after an explicit one; the second call ends here.
    if (!m_server) return;
    {
        // The flag changes under the mutex so that a stalled reply cannot miss it between its
        // check and its sleep. The lock must be dropped before the join, because server threads
        // need the mutex to finish.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_cv.notify_all();
    }
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
}
