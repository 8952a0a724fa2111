#include "core/res/ZipUnpack.h"

#include <ftw.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/Log.h"

namespace zipunpack {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;
constexpr size_t kNameBytes = 1024;

// Creates every folder below `folder` on the way to path's last '/'.
bool makeParents(const std::string& folder, const std::string& path) {
    for (size_t at = path.find('/', folder.size()); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string dir = path.substr(0, at);
        if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool currentName(unzFile z, std::string& name, unz_file_info64& info) {
    char buf[kNameBytes];
    if (unzGetCurrentFileInfo64(z, &info, buf, sizeof buf, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.size_filename >= sizeof buf) return false;
    name.assign(buf, info.size_filename);
    return true;
}

// Every name safe and the declared sizes under the cap.
bool checkEntries(unzFile z, uint64_t maxTotal) {
    uint64_t total = 0;
    int r = unzGoToFirstFile(z);
    for (; r == UNZ_OK; r = unzGoToNextFile(z)) {
        std::string name;
        unz_file_info64 info;
        if (!currentName(z, name, info)) {
            ENG_LOG("unpack: unreadable entry name");
            return false;
        }
        if (!isSafeEntryName(name)) {
            ENG_LOG("unpack: entry %s would leave the folder", name.c_str());
            return false;
        }
        total += info.uncompressed_size;
        if (total > maxTotal) {
            ENG_LOG("unpack: more than %llu bytes", static_cast<unsigned long long>(maxTotal));
            return false;
        }
    }
    return r == UNZ_END_OF_LIST_OF_FILE;
}

// The current entry into path; written counts the bytes of all entries.
bool writeEntry(unzFile z, const std::string& path, uint64_t& written, uint64_t maxTotal,
                std::vector<char>& buffer) {
    if (unzOpenCurrentFile(z) != UNZ_OK) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out != nullptr;
    while (ok) {
        const int n = unzReadCurrentFile(z, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) ok = false;
        if (n <= 0) break;
        written += static_cast<uint64_t>(n);
        if (written > maxTotal || std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n))
            ok = false;
    }
    if (out && std::fclose(out) != 0) ok = false;
    // A CRC mismatch shows up when the entry is closed.
    if (unzCloseCurrentFile(z) != UNZ_OK) ok = false;
    return ok;
}

int removeOne(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// Removes a folder and what it holds; nothing when it does not exist.
void removeTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    nftw(path.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

// Writes every entry below stage; the entries' names go to files.
bool unpackInto(unzFile z, const std::string& stage, uint64_t maxTotalBytes, std::vector<std::string>& files) {
    std::vector<char> buffer(kBufferBytes);
    uint64_t written = 0;
    int r = unzGoToFirstFile(z);
    for (; r == UNZ_OK; r = unzGoToNextFile(z)) {
        std::string name;
        unz_file_info64 info;
        if (!currentName(z, name, info)) return false;
        const std::string path = stage + name;
        if (!makeParents(stage, path)) {
            ENG_LOG("unpack: cannot make the folders of %s", path.c_str());
            return false;
        }
        if (name.back() != '/' && !writeEntry(z, path, written, maxTotalBytes, buffer)) {
            ENG_LOG("unpack: cannot unpack %s", name.c_str());
            return false;
        }
        files.push_back(name);  // folders too, so empty ones appear
    }
    return r == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace

bool isSafeEntryName(const std::string& name) {
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool unpack(const std::string& archive, const std::string& folder, uint64_t maxTotalBytes) {
    unzFile z = unzOpen64(archive.c_str());
    if (!z) {
        ENG_LOG("unpack: cannot open %s", archive.c_str());
        return false;
    }
    // The entries go to a folder beside the target first and move in only
    // once every one of them is written and checked: a failed archive
    // leaves the folder as it was.
    std::string stage = folder;
    while (stage.size() > 1 && stage.back() == '/') stage.pop_back();
    stage += ".unpacking/";
    removeTree(stage);
    std::vector<std::string> files;
    bool ok = checkEntries(z, maxTotalBytes) && mkdir(stage.c_str(), 0777) == 0 &&
              unpackInto(z, stage, maxTotalBytes, files);
    unzClose(z);
    for (size_t i = 0; ok && i < files.size(); ++i) {
        const std::string to = folder + files[i];
        const bool isFolder = files[i].back() == '/';
        if (!makeParents(folder, to) || (!isFolder && std::rename((stage + files[i]).c_str(), to.c_str()) != 0)) {
            ENG_LOG("unpack: cannot move %s into place", files[i].c_str());
            ok = false;
        }
    }
    removeTree(stage);
    return ok;
}

}  // namespace zipunpack
