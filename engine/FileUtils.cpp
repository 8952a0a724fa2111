/*
 * Turns resource names into full paths and reads whole files, for one shared instance. Names go
 * through lookUp, which tries the search paths in order and remembers hits in m_fullPaths;
 * getFileData and isFileExist repeat the search when a remembered file has gone. Changes to the
 * root or the search paths go through forgetPaths, which empties that map and raises a global
 * counter others can poll. File checks and opens during lookup pass through a replaceable
 * FileLayer, while directory creation calls the system directly.
 */
#include "engine/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Log.h"

namespace eng {
namespace {

std::mutex g_instanceMutex;
std::unique_ptr<FileUtils> g_instance;

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string workingDir() {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) return withSlash(buf);
    return "./";
}

// Kept outside the instance so that the count goes on across destroyInstance: a user who stored a
// number sees a different one after a new instance is made. Compare for inequality, as the
// unsigned value wraps.
std::atomic<unsigned> g_pathGeneration{0};
FileLayer g_realFiles;
std::atomic<FileLayer*> g_fileLayer{&g_realFiles};

bool isRegularFile(const std::string& path) { return !path.empty() && FileUtils::fileLayer()->isRegularFile(path); }

}  // namespace

bool FileLayer::isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* FileLayer::openForRead(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

// The layer must outlive its use here, including calls still running on other threads. Remembered
// paths stay as they are when the layer changes; purgeCachedEntries drops them.
void FileUtils::setFileLayer(FileLayer* layer) { g_fileLayer.store(layer ? layer : &g_realFiles); }

FileLayer* FileUtils::fileLayer() { return g_fileLayer.load(); }

FileUtils* FileUtils::getInstance() {  // any thread
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance.reset(new FileUtils());
    return g_instance.get();
}

// Pointers from earlier getInstance calls dangle after this, so no thread may still be using one.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_instance.reset();
}

FileUtils::FileUtils() {
    const char* root = std::getenv("QC_RES_ROOT");
    m_resourceRoot = (root && *root) ? withSlash(root) : std::string();
    // One empty entry stands for the root itself: withSlash leaves it empty, so resolveSearchPath
    // returns the bare root.
    m_searchPaths.push_back(std::string());
    g_pathGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void FileUtils::setResourceRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty root stays empty, which means the working directory, read afresh at each lookup;
    // the environment is not asked again.
    m_resourceRoot = withSlash(root);
    forgetPaths();
}

void FileUtils::forgetPaths() {
    m_fullPaths.clear();
    g_pathGeneration.fetch_add(1, std::memory_order_acq_rel);
}

unsigned FileUtils::pathGeneration() { return g_pathGeneration.load(std::memory_order_acquire); }

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    forgetPaths();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceRoot.empty() ? workingDir() : m_resourceRoot;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = paths;
    forgetPaths();
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.push_back(path);
    forgetPaths();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

std::string FileUtils::resolveSearchPath(const std::string& entry) const {
    if (isAbsolutePath(entry)) return withSlash(entry);
    // The same choice as getResourceRoot, written out because the caller already holds m_mutex:
    // calling that method here would lock the non-recursive mutex twice.
    std::string root = m_resourceRoot.empty() ? workingDir() : m_resourceRoot;
    return root + withSlash(entry);
}

std::string FileUtils::lookUp(const std::string& filename, bool fresh) const {
    if (filename.empty()) return std::string();
    if (isAbsolutePath(filename)) return filename;
    // Held through the whole search, disk checks included, so the paths and the root cannot change
    // halfway.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (fresh) {
        m_fullPaths.erase(filename);
    } else {
        auto known = m_fullPaths.find(filename);
        if (known != m_fullPaths.end()) return known->second;
    }
    // The working directory can change between calls: such paths are not kept.
    const bool keep = !m_resourceRoot.empty();
    // With root /res/ and the entries img and hd, the name a.png is tried as /res/img/a.png, then
    // as /res/hd/a.png.
    for (const std::string& entry : m_searchPaths) {
        std::string candidate = resolveSearchPath(entry) + filename;
        if (isRegularFile(candidate)) {
            if (keep || isAbsolutePath(entry)) m_fullPaths[filename] = candidate;
            return candidate;
        }
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const { return lookUp(filename, false); }

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = lookUp(filename, false);
    // A remembered path may be out of date, so it is checked on disk, and a failed check leads to
    // one fresh search. A name found nowhere gives an empty path and is not searched twice; an
    // absolute name has nothing to search.
    if (isRegularFile(path)) return true;
    return !path.empty() && !isAbsolutePath(filename) && isRegularFile(lookUp(filename, true));
}

namespace {

// The file at path opened for reading when it is a regular file; null with
// *missing when there is none (errno otherwise says why the open failed).
// A path the search found is opened at once; any other is looked at first,
// so that nothing but a regular file is opened (a pipe would block).
std::FILE* openRegular(const std::string& path, bool found, bool* missing, long long* size) {
    *missing = true;
    *size = -1;
    if (path.empty() || (!found && !isRegularFile(path))) return nullptr;
    std::FILE* f = FileUtils::fileLayer()->openForRead(path);
    // ENOENT, or ENOTDIR when a parent is no longer a directory, counts as missing and lets the
    // caller search again. Other errors, such as denied access, leave errno for the caller's
    // message.
    if (!f) {
        *missing = errno == ENOENT || errno == ENOTDIR;
        return nullptr;
    }
    // The open file says what it is (a stream without a descriptor asks the layer).
    struct stat st;
    const int fd = fileno(f);
    const bool regular = fd >= 0 ? fstat(fd, &st) == 0 && S_ISREG(st.st_mode) : isRegularFile(path);
    // The path can change between the check and the open. *missing is still true here, so the
    // caller treats this like a file that has gone.
    if (!regular) {
        std::fclose(f);
        return nullptr;
    }
    if (fd >= 0) *size = static_cast<long long>(st.st_size);
    *missing = false;
    return f;
}

// The whole file: read at its size (as opened, -1 unknown) through the
// descriptor (a short read of a regular file is its end; one that grows
// meanwhile is read on).
bool readAll(std::FILE* f, long long size, std::string* data) {
    // Reading through the descriptor bypasses the stream's buffer, so nothing may have been read
    // from f before this call.
    const int fd = fileno(f);
    if (fd < 0) {
        char buf[65536];
        size_t n;
        while (!std::ferror(f) && (n = std::fread(buf, 1, sizeof buf, f)) > 0) data->append(buf, n);
        return std::ferror(f) == 0;
    }
    // The extra byte lets the first read come up short and end the loop: a file of 100 bytes gets
    // a buffer of 101, and reading 100 is the end. A size of 0 or unknown starts at 65536.
    size_t want = size > 0 ? static_cast<size_t>(size) + 1 : 65536;
    size_t have = 0;
    data->resize(want);
    for (;;) {
        ssize_t n = ::read(fd, &(*data)[have], data->size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        have += static_cast<size_t>(n);
        if (n == 0 || have < data->size()) break;
        // The buffer came back full, so there may be more; doubling also keeps the next read's
        // length above zero.
        data->resize(data->size() * 2);
    }
    data->resize(have);
    return true;
}

}  // namespace

std::string FileUtils::getFileData(const std::string& filename, bool* ok) const {
    // Set first, so that each early return reports failure. An empty file ends with *ok true,
    // which is how a caller tells it from a failed read.
    if (ok) *ok = false;
    std::string path = lookUp(filename, false);
    const bool searched = !isAbsolutePath(filename);
    bool missing = true;
    long long size = -1;
    std::FILE* f = openRegular(path, searched, &missing, &size);
    // A remembered file that has gone since: look it up again.
    if (!f && missing && !path.empty() && searched) {
        path = lookUp(filename, true);
        f = openRegular(path, searched, &missing, &size);
    }
    if (!f && missing) {
        eng::logPriority(LogPriority::Warn, "file not found: %s", filename.c_str());
        return std::string();
    }
    if (!f) {
        eng::logPriority(LogPriority::Warn, "cannot open %s: errno %d", path.c_str(), errno);
        return std::string();
    }
    std::string data;
    bool failed = !readAll(f, size, &data);
    std::fclose(f);
    if (failed) {
        eng::logPriority(LogPriority::Warn, "read error on %s", path.c_str());
        return std::string();
    }
    if (ok) *ok = true;
    return data;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writableSetting = path;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        // The lock covers only the copy of the setting; the directory work below runs without it.
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_writableSetting;
    }
    if (path.empty()) {
        const char* env = std::getenv("QC_WRITABLE_PATH");
        path = (env && *env) ? std::string(env) : workingDir() + "writable";
    }
    path = withSlash(path);
    // Runs on each call, so a directory removed meanwhile is made again. The path is returned even
    // when this fails.
    if (!createDirectories(path)) eng::logPriority(LogPriority::Error, "cannot create writable path %s", path.c_str());
    return path;
}

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    size_t pos = 0;
    // Makes each prefix in turn: /a/b gives an empty one, which is skipped, then /a and /a/b. A
    // trailing slash only repeats the last directory, which EEXIST lets pass.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        cur = path.substr(0, next);
        if (!cur.empty()) {
            if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        pos = next + 1;
    }
    // EEXIST is also the answer when a plain file has the name, so the final check decides whether
    // a directory is there.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace eng
