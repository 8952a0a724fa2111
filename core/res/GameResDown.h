#pragma once
// The resource-archive downloader: a queue of requests worked off by one
// worker thread, one archive at a time: download (unless present), remove
// the module's older archives, unpack into the game's resource folder.
// Events (key 0), fired on the main thread in the order they happen:
//   400 a download failed (value 1)      401 downloaded (value 1)
//   403 unpacked (DownRes*)              404 cannot be unpacked (DownRes*)
//   405 already present, unpack follows (DownRes*)
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/manager/GameEventProducer.h"
#include "core/manager/IGameEvent.h"
#include "core/res/DownRes.h"
#include "core/util/CThread.h"
#include "core/util/MyMutex.h"

class GameResDown : public IGameEvent, public GameEventProducer, public CThread {
public:
    static GameResDown* instance();

    // Queues "R<game>_<module>_<version>_<tag>.zip" from baseUrl. A module or
    // tag holding '/', ".." or NUL is refused (400). Main thread.
    void downResFile(std::string baseUrl, int gameId, int version, std::string module, std::string tag);
    bool isFileExist(int gameId, int version, std::string module, std::string tag);
    // True while that archive is queued or being worked on. Main thread.
    bool isQueued(int gameId, int version, const std::string& module, const std::string& tag);

    // Writable path + "V<game>/".
    static std::string getResPath(int gameId);
    static std::string getFileName(int gameId, int version, std::string module, std::string tag);
    static bool isFileExist(std::string path);
    static bool isFile(std::string path);
    // Full paths of the regular files in the folder, in directory order.
    static std::vector<std::string> getFiles(std::string folder);
    // Deletes the files whose file name is prefix, a version, "_" and more
    // (prefix: "R" game id "_" module "_").
    static void deleteResFile(std::vector<std::string> files, std::string prefix);

    // Cap of the uncompressed bytes of one archive. Any thread.
    void setUnpackLimit(uint64_t bytes) { m_unpackLimit = bytes; }

    // True while a worker runs. Any thread.
    bool isBusy() const;

    // DownLoadFile's 400 and 401, passed on. Main thread.
    void onGameEvent(int key, int eventId, void* data) override;

    // Worker thread.
    void Run() override;

private:
    GameResDown();
    ~GameResDown() override;
    void work(const DownRes& request);
    void unpack(const DownRes& request, const std::string& archive);
    void post(int eventId, const DownRes& request);

    DownRes m_current;  // worker thread only
    std::deque<DownRes> m_queue;
    bool m_busy = false;
    MyMutex m_mutex;  // guards m_queue and m_busy
    std::atomic<uint64_t> m_unpackLimit{256ull << 20};
};
