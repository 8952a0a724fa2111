/*
 * Streams one URL through libcurl into a temporary file and renames it to the target only after
 * the transfer, the HTTP status and the closing of the file have all succeeded. The two curl
 * callbacks share a Sink on the caller's stack, which counts the bytes against the cap and
 * remembers a failed write. The options are copied under the mutex beforehand, so a change made
 * meanwhile affects later downloads only. The outcome is posted to the main thread as an event.
 */
#include "core/res/DownLoadFile.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/CurlSetup.h"
#include "engine/Log.h"
#include "engine/TaskQueue.h"

namespace {

struct Sink {
    FILE* file = nullptr;
    uint64_t written = 0;
    uint64_t cap = 0;
    bool failed = false;
    DownLoadFile::Progress progress;
};

size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    Sink* s = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Checked before writing, so the file stays within the cap: with a cap of 100 and 90 written,
    // a chunk of 10 passes and one of 11 fails. Returning 0 for a non-empty chunk makes curl abort
    // the transfer.
    if (s->written + n > s->cap || std::fwrite(data, 1, n, s->file) != n) {
        s->failed = true;
        return 0;
    }
    s->written += n;
    return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    Sink* s = static_cast<Sink*>(user);
    // A non-zero return makes curl abort; without a progress function the transfer simply goes on.
    if (s->progress && !s->progress(static_cast<int64_t>(now), static_cast<int64_t>(total))) return 1;
    return 0;
}

}  // namespace

DownLoadFile* DownLoadFile::instance() {
    static DownLoadFile* one = new DownLoadFile();
    return one;
}

DownLoadFile::DownLoadFile() {
    m_options.maxBodyBytes = 64u << 20;
    m_options.totalTimeoutMs = TOTAL_TIMEOUT_MS;
}

void DownLoadFile::setOptions(const eng::HttpOptions& options) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the constructor's cap and deadline too, so to change one field start from
    // getOptions.
    m_options = options;
}

eng::HttpOptions DownLoadFile::getOptions() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options;
}

// Any thread: the event is fired on the main thread.
void DownLoadFile::post(int eventId) {
    eng::MainThreadQueue::post([this, eventId] { fireEvent(0, eventId, 1); });
}

bool DownLoadFile::downLoadFile(std::string url, std::string target, Progress progress) {
    const std::string temp = getDownFileTempName(target);
    const eng::HttpOptions options = getOptions();
    Sink sink;
    sink.cap = options.maxBodyBytes;
    sink.progress = std::move(progress);
    sink.file = std::fopen(temp.c_str(), "wb");
    if (!sink.file) {
        ENG_LOG("download: cannot open %s", temp.c_str());
        post(400);
        return false;
    }
    eng::curlsetup::globalInit();
    CURL* easy = curl_easy_init();
    bool ok = false;
    if (!easy) {
        ENG_LOG("get a easy handle failed.");
    } else {
        char error[CURL_ERROR_SIZE] = {0};
        eng::curlsetup::applyOptions(easy, url, options);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
        // curl calls the progress function only while NOPROGRESS is off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &sink);
        const CURLcode result = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(easy);
        ok = result == CURLE_OK && !sink.failed && eng::curlsetup::isSuccessStatus(status);
        if (!ok)
            ENG_LOG("download %s failed: status %ld, %s", url.c_str(), status,
                    sink.failed ? "write failed or too large" : (error[0] ? error : curl_easy_strerror(result)));
    }
    // fclose writes out what stdio still buffers, so a full disk may show only here. It also runs
    // after a failed transfer, to release the file.
    if (std::fclose(sink.file) != 0 && ok) {
        ENG_LOG("download: cannot write %s", temp.c_str());
        ok = false;
    }
    // Both names are in the same folder, so the rename replaces the target in one step and a
    // reader does not meet a half-written file.
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ENG_LOG("download: cannot move %s into place", temp.c_str());
        ok = false;
    }
    if (!ok) {
        unlink(temp.c_str());
        unlink(target.c_str());
        post(400);
        return false;
    }
    post(401);
    return true;
}
