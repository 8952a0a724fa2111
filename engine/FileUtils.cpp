#include "engine/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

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

bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils* FileUtils::getInstance() {  // any thread
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance.reset(new FileUtils());
    return g_instance.get();
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_instance.reset();
}

FileUtils::FileUtils() {
    const char* root = std::getenv("QC_RES_ROOT");
    m_resourceRoot = (root && *root) ? withSlash(root) : std::string();
    m_searchPaths.push_back(std::string());
}

void FileUtils::setResourceRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceRoot = withSlash(root);
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceRoot.empty() ? workingDir() : m_resourceRoot;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.push_back(path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

std::string FileUtils::resolveSearchPath(const std::string& entry) const {
    if (isAbsolutePath(entry)) return withSlash(entry);
    std::string root = m_resourceRoot.empty() ? workingDir() : m_resourceRoot;
    return root + withSlash(entry);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (isAbsolutePath(filename)) return filename;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& entry : m_searchPaths) {
        std::string candidate = resolveSearchPath(entry) + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return isRegularFile(fullPathForFilename(filename));
}

std::string FileUtils::getFileData(const std::string& filename, bool* ok) const {
    if (ok) *ok = false;
    std::string path = fullPathForFilename(filename);
    if (!isRegularFile(path)) {
        eng::logPriority(LogPriority::Warn, "file not found: %s", filename.c_str());
        return std::string();
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        eng::logPriority(LogPriority::Warn, "cannot open %s: errno %d", path.c_str(), errno);
        return std::string();
    }
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool failed = std::ferror(f) != 0;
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
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_writableSetting;
    }
    if (path.empty()) {
        const char* env = std::getenv("QC_WRITABLE_PATH");
        path = (env && *env) ? std::string(env) : workingDir() + "writable";
    }
    path = withSlash(path);
    if (!createDirectories(path)) eng::logPriority(LogPriority::Error, "cannot create writable path %s", path.c_str());
    return path;
}

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        cur = path.substr(0, next);
        if (!cur.empty()) {
            if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        pos = next + 1;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace eng
