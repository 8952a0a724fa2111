/*
 * Works through a queue of archive requests on a worker that is started when a request finds none
 * running and ends when the queue is empty. For each request it takes the archive already on disk,
 * or clears the module's older ones and downloads it, then unpacks it into the game's folder. The
 * queue and m_busy change together under m_mutex, which decides whether a request needs a new
 * worker. Results reach the listeners through the main thread's queue; the download events come
 * from DownLoadFile, to which this object listens, and are passed on.
 */
#include "core/res/GameResDown.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/res/DownLoadFile.h"
#include "core/res/ZipUnpack.h"
#include "core/util/Util.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TaskQueue.h"

namespace {

// Texts that end up in a file name may not reach another folder.
bool isNamePart(const std::string& text) {
    // NUL matters because c_str() would end the path there and drop the rest of the name.
    return text.find('/') == std::string::npos && text.find("..") == std::string::npos &&
           text.find('\0') == std::string::npos;
}

std::string oldArchivePrefix(int gameId, const std::string& module) {
    return "R" + int2decimal(gameId) + "_" + module + "_";
}

}  // namespace

GameResDown* GameResDown::instance() {
    static GameResDown* one = new GameResDown();
    return one;
}

GameResDown::GameResDown() : CThread(true) { DownLoadFile::instance()->addListener(this); }

GameResDown::~GameResDown() {
    DownLoadFile::instance()->removeListener(this);
    stopThread();
}

std::string GameResDown::getResPath(int gameId) {
    return eng::FileUtils::getInstance()->getWritablePath() + "V" + int2decimal(gameId) + "/";
}

std::string GameResDown::getFileName(int gameId, int version, std::string module, std::string tag) {
    return "R" + int2decimal(gameId) + "_" + module + "_" + int2decimal(version) + "_" + tag + ".zip";
}

bool GameResDown::isFileExist(std::string path) {
    struct stat st;
    // True for a folder as well, which downResFile relies on when it checks the resource folder;
    // isFile is the stricter test.
    return stat(path.c_str(), &st) == 0;
}

bool GameResDown::isFile(std::string path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool GameResDown::isFileExist(int gameId, int version, std::string module, std::string tag) {
    if (!isNamePart(module) || !isNamePart(tag)) return false;
    return isFileExist(getResPath(gameId) + getFileName(gameId, version, module, tag));
}

std::vector<std::string> GameResDown::getFiles(std::string folder) {
    std::vector<std::string> files;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (dirent* e = readdir(dir)) {
        const std::string path = folder + "/" + e->d_name;
        // Also leaves out "." and "..", which are folders.
        if (isFile(path)) files.push_back(path);
    }
    closedir(dir);
    return files;
}

// The prefix names the game and the module ("R5_sound_"); what follows must
// be a version and "_", so that another module that begins the same way
// ("R5_sound_fx_1_default.zip") is not taken for this one's.
void GameResDown::deleteResFile(std::vector<std::string> files, std::string prefix) {
    for (const std::string& path : files) {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        size_t at = prefix.size();
        while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
        // With the prefix "R5_sound_" (9 characters), "R5_sound_12_default.zip" moves at from 9 to
        // 11, finds '_' and is deleted. A name without digits after the prefix leaves at on 9 and
        // is kept. A leftover "R5_sound_12_default.zip.tmp" matches too.
        if (at == prefix.size() || at >= name.size() || name[at] != '_') continue;
        if (unlink(path.c_str()) == 0) ENG_LOG("removed old archive %s", path.c_str());
    }
}

bool GameResDown::isBusy() const {
    Lock lock(m_mutex);
    return m_busy;
}

void GameResDown::downResFile(std::string baseUrl, int gameId, int version, std::string module, std::string tag) {
    if (!isNamePart(module) || !isNamePart(tag)) {
        ENG_LOG("downResFile: refused module or tag");
        eng::MainThreadQueue::post([this] { fireEvent(0, 400, 1); });
        return;
    }
    const std::string folder = getResPath(gameId);
    ENG_LOG("savePath:%s, filename:%s", folder.c_str(), getFileName(gameId, version, module, tag).c_str());
    if (!isFileExist(folder)) eng::FileUtils::createDirectories(folder);

    bool started = true;
    {
        Lock lock(m_mutex);
        m_queue.push_back(DownRes{gameId, version, module, tag, baseUrl});
        // A running worker picks the request up by itself, because it clears m_busy only under
        // this lock and only with an empty queue.
        if (!m_busy) {
            m_busy = true;
            started = onStart();
            if (!started) {
                m_busy = false;
                // m_busy was false, so the queue was empty before the push and the entry removed
                // is this request.
                m_queue.pop_back();
            }
        }
    }
    if (!started) {
        ENG_LOG("downResFile: no worker thread");
        eng::MainThreadQueue::post([this] { fireEvent(0, 400, 1); });
    }
}

bool GameResDown::isQueued(int gameId, int version, const std::string& module, const std::string& tag) {
    Lock lock(m_mutex);
    for (const DownRes& r : m_queue)
        if (r.gameId == gameId && r.version == version && r.module == module && r.tag == tag) return true;
    return false;
}

void GameResDown::onGameEvent(int, int eventId, void*) {
    if (eventId == 400 || eventId == 401) fireEvent(0, eventId, 1);
}

// Worker thread: the event and a copy of its request go to the main thread.
void GameResDown::post(int eventId, const DownRes& request) {
    // The lambda owns its copy because the worker overwrites m_current with the next request.
    // Listeners get a pointer into that copy, valid only during the call; mutable is what lets it
    // be passed as a non-const void*.
    eng::MainThreadQueue::post([this, eventId, copy = request]() mutable {
        fireEvent(0, eventId, static_cast<void*>(&copy));
    });
}

void GameResDown::Run() {
    for (;;) {
        {
            Lock lock(m_mutex);
            if (m_queue.empty()) {
                // Cleared under the same lock as the check for an empty queue: a request comes
                // either before it and is worked off here, or after it and starts a new worker.
                // Apart, a request between the two could be left without a worker.
                m_busy = false;
                return;
            }
            // Copied but not yet popped, so isQueued still finds the request while it is being
            // worked on, and the slow work runs without the lock.
            m_current = m_queue.front();
        }
        work(m_current);
        Lock lock(m_mutex);
        // New requests are added at the back, so the front is still the one just worked on.
        m_queue.pop_front();
    }
}

void GameResDown::work(const DownRes& request) {
    const std::string folder = getResPath(request.gameId);
    const std::string name = getFileName(request.gameId, request.version, request.module, request.tag);
    const std::string archive = folder + name;
    ENG_LOG(" runaction savePath:%s, filename:%s", folder.c_str(), name.c_str());
    // Presence is enough to skip the download: the archive gets this name only once complete, and
    // unpack deletes one it cannot unpack.
    if (isFileExist(archive)) {
        post(405, request);
        unpack(request, archive);
        return;
    }
    // Reached only when the wanted archive is absent, so the prefix match cannot delete it.
    deleteResFile(getFiles(folder), oldArchivePrefix(request.gameId, request.module));
    // No event is posted on failure: DownLoadFile has already posted 400, which onGameEvent passes
    // on, and a second one would report the failure twice.
    if (!DownLoadFile::instance()->downLoadFile(request.url + name, archive)) return;
    unpack(request, archive);
}

void GameResDown::unpack(const DownRes& request, const std::string& archive) {
    if (zipunpack::unpack(archive, getResPath(request.gameId), m_unpackLimit)) {
        post(403, request);
        return;
    }
    // Gone, so that the next request downloads it again.
    unlink(archive.c_str());
    post(404, request);
}
