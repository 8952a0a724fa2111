/*
 * Runs HTTP GETs on one worker thread and hands each reply back to the main thread. get() files
 * the callback in Delivery under a fresh id, then queues a Job with that id under the worker's
 * mutex and wakes the worker. The worker turns jobs into libcurl transfers, collects their bodies
 * and posts finished responses to the main-thread queue, where Delivery looks the id up again.
 * Callbacks therefore never cross threads; the mutex covers just the job queue and the stop flag.
 * Shutdown must join the thread before the multi handle is released.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/CurlSetup.h"
#include "engine/Log.h"
#include "engine/TaskQueue.h"

namespace eng {

// The callbacks waiting for their reply. Main thread only; the worker only
// posts ids and responses.
struct HttpClient::Delivery {
    struct Entry {
        std::string tag;
        HttpCallback callback;
    };
    std::unordered_map<uint64_t, Entry> waiting;
    // Starts at 1 because get() returns 0 for a refused request.
    uint64_t nextId = 1;
    bool open = true;

    void deliver(uint64_t id, HttpResponse response) {
        auto it = waiting.find(id);
        // Shutdown empties the map, so a reply that was already queued ends here.
        if (it == waiting.end()) return;
        // The entry leaves the map before the callback runs. The callback may call get() or
        // shutdown(), which change the map and could invalidate the iterator.
        Entry entry = std::move(it->second);
        waiting.erase(it);
        response.tag = entry.tag;
        if (entry.callback) entry.callback(response);
    }
};

namespace {

struct Job {
    uint64_t id = 0;
    std::string url;
    HttpOptions options;
};

// One running request. libcurl holds raw pointers to this object and to its error buffer, so it
// must stay at one address until the easy handle is cleaned up.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    std::string body;
    size_t cap = 0;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {0};
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    Transfer* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A chunk is taken whole or not at all. With a cap of 100 and 90 bytes held, a chunk of 10
    // fits exactly, while one of 20 would make 110 and is refused.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

HttpResponse finish(Transfer& t, CURLcode result) {
    HttpResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested before the general error, since a refused chunk reaches us as a plain write error and
    // overCap tells the real cause.
    if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body larger than " + std::to_string(t.cap) + " bytes";
        t.body.clear();
    } else if (result != CURLE_OK) {
        // The buffer holds libcurl's detailed message when there is one; otherwise the generic
        // text for the code is used.
        r.error = t.error[0] ? t.error : curl_easy_strerror(result);
    } else if (!curlsetup::isSuccessStatus(r.status)) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.succeed = true;
    }
    // Apart from the over-cap case, a failed reply keeps its body, so a 404 page reaches the
    // callback together with the error.
    r.body = std::move(t.body);
    return r;
}

}  // namespace

// The transfer thread and what the main thread hands to it (under the lock).
struct HttpClient::Worker {
    std::mutex mutex;
    std::deque<Job> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread thread;
    std::shared_ptr<Delivery> delivery;  // only copied into posted tasks

    // Transfer thread.
    void run() {
        // Keyed by easy handle, which is how libcurl names a finished transfer. The unique_ptr
        // keeps each Transfer in place while the map changes.
        std::map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<Job> jobs;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Jobs still in the queue at this point are never started.
                if (stopping) break;
                // Swapping keeps the lock short, so get() on the main thread does not wait while
                // transfers are set up or driven.
                jobs.swap(incoming);
            }
            for (Job& job : jobs) start(job, active);
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                Transfer& t = *it->second;
                // msg must be read before the handle is removed below, because libcurl does not
                // keep the message valid after that. The id is copied out for a like reason:
                // erasing the entry destroys t.
                HttpResponse response = finish(t, msg->data.result);
                const uint64_t id = t.id;
                curl_multi_remove_handle(multi, t.easy);
                curl_easy_cleanup(t.easy);
                active.erase(it);
                post(id, std::move(response));
            }
            // Sleeps until a socket is ready, libcurl's own timer is due, a wakeup comes or a
            // second passes. A wakeup sent before this call is remembered, so a job queued since
            // the swap is not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& entry : active) {
            curl_multi_remove_handle(multi, entry.first);
            curl_easy_cleanup(entry.first);
        }
    }

    // Transfer thread. Nothing is posted once shutdown has begun.
    void post(uint64_t id, HttpResponse response) {
        // The stop flag is tested and the task queued under one lock, so shutdown cannot slip in
        // between. Callers must not hold the mutex already, as it is not recursive.
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        // The task owns a share of the Delivery, which keeps it alive if the client is destroyed
        // before the task runs.
        std::shared_ptr<Delivery> d = delivery;
        MainThreadQueue::post([d, id, response]() { d->deliver(id, response); });
    }

    void start(const Job& job, std::map<CURL*, std::unique_ptr<Transfer>>& active) {
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->cap = job.options.maxBodyBytes;
        t->easy = curl_easy_init();
        if (!t->easy) {
            HttpResponse r;
            r.error = "no transfer handle";
            post(job.id, std::move(r));
            return;
        }
        curlsetup::applyOptions(t->easy, job.url, job.options);
        curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &appendBody);
        curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->error);
        curl_multi_add_handle(multi, t->easy);
        CURL* easy = t->easy;
        active.emplace(easy, std::move(t));
    }
};

namespace {
std::unique_ptr<HttpClient>& instanceSlot() {
    static std::unique_ptr<HttpClient> slot;
    return slot;
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    // After a plain shutdown() the same closed instance is still returned, and its get() gives 0
    // until destroyInstance() drops it.
    std::unique_ptr<HttpClient>& slot = instanceSlot();
    if (!slot) slot.reset(new HttpClient());
    return slot.get();
}

void HttpClient::destroyInstance() { instanceSlot().reset(); }

HttpClient::HttpClient() : m_delivery(std::make_shared<Delivery>()) {
    curlsetup::globalInit();
    m_worker = std::make_shared<Worker>();
    m_worker->delivery = m_delivery;
    m_worker->multi = curl_multi_init();
    if (!m_worker->multi) {
        ENG_LOG_ERROR("http: no multi handle");
        m_worker.reset();
        m_delivery->open = false;
        return;
    }
    Worker* w = m_worker.get();
    // Started last, when delivery and multi are set. The raw pointer holds because shutdown()
    // joins the thread before letting go of the Worker.
    m_worker->thread = std::thread([w] { w->run(); });
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setOptions(const HttpOptions& options) { m_options = options; }

HttpOptions HttpClient::getOptions() const { return m_options; }

uint64_t HttpClient::get(const std::string& url, const std::string& tag, HttpCallback callback) {
    if (!m_delivery->open || !m_worker) return 0;
    const uint64_t id = m_delivery->nextId++;
    m_delivery->waiting[id] = Delivery::Entry{tag, std::move(callback)};
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        // The job carries a copy of the options, so a later setOptions() does not touch it.
        m_worker->incoming.push_back(Job{id, url, m_options});
    }
    curl_multi_wakeup(m_worker->multi);
    return id;
}

size_t HttpClient::pendingCount() const { return m_delivery->waiting.size(); }

void HttpClient::shutdown() {
    // The order matters: set the flag, wake the worker out of its poll, join it, and then clean up
    // the multi handle it was using. A second call, as from the destructor, finds no worker and
    // does nothing more.
    m_delivery->open = false;
    if (m_worker) {
        {
            std::lock_guard<std::mutex> lock(m_worker->mutex);
            m_worker->stopping = true;
        }
        curl_multi_wakeup(m_worker->multi);
        if (m_worker->thread.joinable()) m_worker->thread.join();
        curl_multi_cleanup(m_worker->multi);
        m_worker->delivery.reset();
        m_worker.reset();
    }
    // Replies already posted find no callback.
    m_delivery->waiting.clear();
}

}  // namespace eng
