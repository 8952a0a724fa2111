#pragma once
// File utilities: resource search paths, the writable path, whole-file reads.
//
// A relative name is looked up in each search path in order; the first one
// that holds a regular file of that name wins. Relative search paths are
// taken under the resource root (env QC_RES_ROOT, or set by code; the working
// directory when neither). The default search path list is the resource root
// alone. Absolute names are used as they are.
//
// The writable path comes from setWritablePath, else the env var
// QC_WRITABLE_PATH, else "<working dir>/writable/"; it always ends in '/' and
// is created (with its parents) when first asked for.
//
// Found full paths are remembered by name: a name found once is not looked
// up on disk again until the search paths or the resource root change, or
// purgeCachedEntries is called (a remembered file that has gone is looked up
// again when it is read). Names not found are looked up every time.
//
// Any thread (all state is guarded by one mutex).
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// The file-system calls of FileUtils, replaceable so that tests can count
// or fail them.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    virtual bool isRegularFile(const std::string& path);
    virtual std::FILE* openForRead(const std::string& path);
};

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance starts from the defaults.
    static void destroyInstance();

    void setResourceRoot(const std::string& root);
    std::string getResourceRoot() const;

    // Replaces the whole list.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    std::vector<std::string> getSearchPaths() const;

    // The full path of the first search path that holds the file; absolute
    // names as they are. Empty when no search path has the file (an absolute
    // name is returned even when missing).
    std::string fullPathForFilename(const std::string& filename) const;
    // True when the name resolves to an existing regular file.
    bool isFileExist(const std::string& filename) const;
    // Forgets the remembered full paths.
    void purgeCachedEntries();
    // Changes whenever remembered full paths are forgotten, also with a new
    // instance (any thread).
    static unsigned pathGeneration();

    // Null restores the real file system. The layer is not owned.
    static void setFileLayer(FileLayer* layer);
    static FileLayer* fileLayer();

    // The whole file as bytes. Missing or unreadable: empty, *ok = false.
    std::string getFileData(const std::string& filename, bool* ok = nullptr) const;
    std::string getStringFromFile(const std::string& filename, bool* ok = nullptr) const {
        return getFileData(filename, ok);
    }

    // An empty path returns to the environment / default choice.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // Creates a directory and its parents (mode 0700). True when it exists after.
    static bool createDirectories(const std::string& path);
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    FileUtils();
    std::string resolveSearchPath(const std::string& entry) const;  // under lock
    void forgetPaths();  // under lock
    // The looked-up full path; `fresh` skips the remembered one.
    std::string lookUp(const std::string& filename, bool fresh) const;

    mutable std::mutex m_mutex;
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writableSetting;
    mutable std::unordered_map<std::string, std::string> m_fullPaths;
};

}  // namespace eng
