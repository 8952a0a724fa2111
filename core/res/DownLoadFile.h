#pragma once
// Downloads one file with libcurl into "<target>.tmp" and renames it to the
// target once complete. Its events (key 0, data the value 1): 401 the file
// is in place, 400 the download failed; they are fired on the main thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "core/manager/GameEventProducer.h"
#include "engine/HttpClient.h"

class DownLoadFile : public GameEventProducer {
public:
    // The overall deadline of one download: 10 minutes, enough for the
    // 64 MiB cap at about 110 KB/s. One worker downloads for the whole
    // queue, so a peer that trickles above the low speed must not hold it
    // longer.
    enum { TOTAL_TIMEOUT_MS = 600000 };

    static DownLoadFile* instance();

    // Bytes so far and in all (0 while unknown); false aborts the download.
    using Progress = std::function<bool(int64_t now, int64_t total)>;

    // Only a 2xx reply that was written and renamed completely counts; on a
    // failure neither the temporary file nor the target is left. Blocks
    // until done; called on the downloader's worker thread (any thread).
    bool downLoadFile(std::string url, std::string target, Progress progress = Progress());

    static std::string getDownFileTempName(const std::string& target) { return target + ".tmp"; }

    // Time-outs and the size cap of later downloads. Any thread.
    void setOptions(const eng::HttpOptions& options);
    eng::HttpOptions getOptions() const;

private:
    DownLoadFile();
    void post(int eventId);

    mutable std::mutex m_mutex;
    eng::HttpOptions m_options;
};
