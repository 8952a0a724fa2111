#include "engine/UserDefault.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SafeXml.h"

namespace eng {
namespace {

std::mutex g_instanceMutex;
std::unique_ptr<UserDefault> g_instance;
std::atomic<int> g_frameDepth{0};
std::atomic<bool> g_anyHeld{false};  // a store holds sets for the frame's end

const char* kRoot = "userDefault";
const char* kEntry = "entry";

// True when the text is valid UTF-8 made only of characters XML 1.0 can
// carry as element or attribute text without change (no CR: parsers fold it).
bool xmlSafe(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else return false;
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len]) return false;  // overlong
        bool ok = cp == 0x9 || cp == 0xA || (cp >= 0x20 && cp <= 0xD7FF) ||
                  (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!ok) return false;
        i += len;
    }
    return true;
}

std::string toHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int hexVal(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool fromHex(const std::string& s, std::string* out) {
    if (s.size() % 2) return false;
    out->clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexVal(s[i]), lo = hexVal(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

std::string nodeText(xmlNode* node) {
    xmlChar* c = xmlNodeGetContent(node);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    if (c) xmlFree(c);
    return s;
}

bool pwriteAll(int fd, const char* data, size_t size) {
    off_t at = 0;
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

UserDefault* UserDefault::getInstance() {  // any thread
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        g_instance.reset(new UserDefault());
        g_instance->load();
    }
    return g_instance.get();
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_instance.reset();
}

void UserDefault::beginFrame() { g_frameDepth.fetch_add(1); }

void UserDefault::endFrame() {
    if (g_frameDepth.fetch_sub(1) != 1 || !g_anyHeld.exchange(false)) return;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (g_instance) g_instance->writeHeld();
}

void UserDefault::writeHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_held) return;
    m_held = false;
    m_lastWriteOk = save();
}

UserDefault::UserDefault() : m_path(FileUtils::getInstance()->getWritablePath() + fileName()) {}

UserDefault::~UserDefault() {
    writeHeld();
    {
        std::lock_guard<std::mutex> lock(m_syncMutex);
        m_syncStop = true;
    }
    m_syncCond.notify_all();
    if (m_syncer.joinable()) m_syncer.join();
    closeFiles();
}

void UserDefault::requestSync() {
    {
        std::lock_guard<std::mutex> lock(m_syncMutex);
        m_syncPending = true;
        if (!m_syncer.joinable()) m_syncer = std::thread(&UserDefault::syncLoop, this);
    }
    m_syncCond.notify_one();
}

// syncer thread: makes the renamed file and its directory entry durable.
void UserDefault::syncLoop() {
    const std::string dir = dirOf(m_path);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_syncMutex);
            m_syncCond.wait(lock, [this] { return m_syncPending || m_syncStop; });
            if (!m_syncPending) return;
            m_syncPending = false;
        }
        // Whatever file is in place now: a later rename asks for another sync.
        int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (::fsync(fd) != 0) ENG_LOG_ERROR("user defaults: sync of %s failed: errno %d", m_path.c_str(), errno);
            ::close(fd);
        }
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
}

void UserDefault::load() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
    struct stat st;
    if (stat(m_path.c_str(), &st) != 0) return;  // first run
    bool ok = false;
    std::string data = FileUtils::getInstance()->getFileData(m_path, &ok);
    xmlDoc* doc = nullptr;
    xmlNode* root = nullptr;
    if (ok && !data.empty()) {
        doc = readXmlSafely(data.data(), data.size());
        if (doc) root = xmlDocGetRootElement(doc);
    }
    if (!root || xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>(kRoot)) != 0) {
        if (doc) xmlFreeDoc(doc);
        std::string aside = m_path + ".bad";
        ENG_LOG_ERROR("user defaults %s malformed, kept aside as %s", m_path.c_str(), aside.c_str());
        if (std::rename(m_path.c_str(), aside.c_str()) != 0)
            ENG_LOG_ERROR("cannot move %s aside: errno %d", m_path.c_str(), errno);
        return;
    }
    for (xmlNode* n = root->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(kEntry)) != 0)
            continue;
        xmlChar* k = xmlGetProp(n, reinterpret_cast<const xmlChar*>("key"));
        xmlChar* h = xmlGetProp(n, reinterpret_cast<const xmlChar*>("hex"));
        std::string key = k ? reinterpret_cast<const char*>(k) : "";
        bool hex = h && xmlStrcmp(h, reinterpret_cast<const xmlChar*>("1")) == 0;
        if (k) xmlFree(k);
        if (h) xmlFree(h);
        std::string value = nodeText(n);
        if (hex) {
            std::string rk, rv;
            if (!fromHex(key, &rk) || !fromHex(value, &rv)) {
                eng::logPriority(LogPriority::Warn, "user defaults: bad hex entry skipped");
                continue;
            }
            key = rk;
            value = rv;
        }
        if (key.empty()) continue;
        m_values[key] = value;
    }
    xmlFreeDoc(doc);
}

namespace {

// Escapes text for element content, or for an attribute value (where tabs
// and line feeds would otherwise be read back as spaces).
void appendEscaped(std::string& out, const std::string& text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\r': out += "&#13;"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default: out += c;
        }
    }
}

}  // namespace

// The document as text, written directly (building a parser tree to dump it
// cost most of a write).
void UserDefault::serialise(std::string& out) const {
    out.clear();
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefault>\n";
    for (const auto& kv : m_values) {
        bool plain = xmlSafe(kv.first) && xmlSafe(kv.second);
        out += plain ? "  <entry key=\"" : "  <entry hex=\"1\" key=\"";
        if (plain) {
            appendEscaped(out, kv.first, true);
            out += "\">";
            appendEscaped(out, kv.second, false);
        } else {
            out += toHex(kv.first);
            out += "\">";
            out += toHex(kv.second);
        }
        out += "</entry>\n";
    }
    out += "</userDefault>\n";
}

bool UserDefault::save() {
    serialise(m_buffer);
    const char* mem = m_buffer.data();
    const size_t size = m_buffer.size();
    bool ok = writeFast(mem, size);
    if (!ok) {
        closeFiles();  // the names may have changed under us: once more from the names
        ok = writeFast(mem, size);
    }
    if (!ok) {
        ENG_LOG_ERROR("user defaults: write of %s failed: errno %d", m_path.c_str(), errno);
        closeFiles();
        ::unlink((m_path + ".tmp").c_str());
        m_dirty = true;
        return false;
    }
    m_dirty = false;
    ++m_writes;
    requestSync();
    return true;
}

// The temp file of the last write is reused: overwritten from the start and
// cut only when the text got shorter (cutting to zero first would make the
// file system flush it on close). The exchange leaves the old version as the
// next temp file; both files stay open between writes, so a write is one
// positioned write and the exchange. Neither step starts disk I/O on this
// thread.
bool UserDefault::writeFast(const char* data, size_t size) {
    const std::string tmp = m_path + ".tmp";
    if (m_tmp.fd < 0) {
        m_tmp.fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        m_tmp.size = -1;
        if (m_tmp.fd < 0) return false;
    }
    if (!pwriteAll(m_tmp.fd, data, size)) return false;
    if (m_tmp.size < 0 || static_cast<size_t>(m_tmp.size) > size) {
        if (::ftruncate(m_tmp.fd, static_cast<off_t>(size)) != 0) return false;
    }
    m_tmp.size = static_cast<long long>(size);
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) == 0) {
        std::swap(m_tmp, m_file);  // the old file is the temp file now
        return true;
    }
    if (std::rename(tmp.c_str(), m_path.c_str()) != 0) return false;
    if (m_file.fd >= 0) ::close(m_file.fd);
    m_file = m_tmp;
    m_tmp = OpenFile();
    return true;
}

void UserDefault::closeFiles() {
    for (OpenFile* f : {&m_tmp, &m_file}) {
        if (f->fd >= 0) ::close(f->fd);
        *f = OpenFile();
    }
}

bool UserDefault::lookup(const char* key, std::string* out) {
    if (!key) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    *out = it->second;
    return true;
}

void UserDefault::store(const char* key, const std::string& value) {
    if (!key || !*key) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value && !m_dirty) return;  // the file has it
    m_values[key] = value;
    saveOrHold();
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string v;
    if (!lookup(key, &v)) return defaultValue;
    if (v == "true") return true;
    if (v == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string v;
    if (!lookup(key, &v) || v.empty()) return defaultValue;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || n < INT32_MIN || n > INT32_MAX) return defaultValue;
    return static_cast<int>(n);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string v;
    if (!lookup(key, &v) || v.empty()) return defaultValue;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (*end != '\0') return defaultValue;
    return d;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string v;
    return lookup(key, &v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    store(key, buf);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    store(key, buf);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

bool UserDefault::hasKey(const char* key) {
    std::string v;
    return lookup(key, &v);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_values.erase(key)) saveOrHold();
}

void UserDefault::saveOrHold() {
    if (g_frameDepth.load() > 0) {
        m_dirty = true;
        m_held = true;
        g_anyHeld.store(true);
        return;
    }
    m_lastWriteOk = save();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = false;
    if (m_dirty) m_lastWriteOk = save();
    return !m_dirty;
}

}  // namespace eng
