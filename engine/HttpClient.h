#pragma once
// Asynchronous HTTP GET on libcurl. One worker thread drives every transfer
// through one multi handle; each completion is posted to the main-thread
// task queue and its callback runs there, at the director's task step.
//
// Success means the transfer ended and the status is 2xx. Redirects are
// followed up to a limit (http and https only); a connection that takes too
// long, a body that stays below the low speed for too long, a transfer that
// is not over by its overall deadline, or a body above the size cap ends
// the transfer with a failure.
//
// shutdown() (or destroyInstance) cancels what is in flight; no callback of
// an earlier request runs after it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct HttpResponse {
    std::string tag;
    bool succeed = false;
    long status = 0;  // HTTP status; 0 when no reply came
    std::string body;
    std::string error;  // why it failed; empty on success
};

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long lowSpeedBytes = 1;     // bytes per second ...
    long lowSpeedSeconds = 20;  // ... below which, for this long, the transfer ends
    long maxRedirects = 5;
    size_t maxBodyBytes = 8u << 20;
    // The whole transfer, connect and redirects included: a peer that
    // trickles just above the low speed cannot hold a transfer for ever.
    // 30 s for the web services' replies (a few kilobytes); the resource
    // downloader sets its own.
    long totalTimeoutMs = 30000;
};

class HttpClient {
public:
    static HttpClient* getInstance();
    // Shuts the instance down and drops it; the next getInstance starts afresh.
    static void destroyInstance();

    // Applies to requests sent afterwards. Main thread.
    void setOptions(const HttpOptions& options);
    HttpOptions getOptions() const;

    // Queues a GET; the callback runs once on the main thread. Returns the
    // request's id (0 when the client is shut down: nothing will be called).
    // Main thread.
    uint64_t get(const std::string& url, const std::string& tag, HttpCallback callback);

    // Transfers not yet delivered. Main thread.
    size_t pendingCount() const;

    // Cancels every transfer and drops every callback not yet run. Main thread.
    void shutdown();

    ~HttpClient();

private:
    HttpClient();
    struct Worker;
    struct Delivery;
    std::shared_ptr<Worker> m_worker;
    std::shared_ptr<Delivery> m_delivery;
    HttpOptions m_options;
};

}  // namespace eng
