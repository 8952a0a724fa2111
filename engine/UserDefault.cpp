#include "engine/UserDefault.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The journal: a header page (a tag, the last record the file holds), then
// two record slots used in turn, each a header (record number, length,
// checksum) and the text. A record is valid when its checksum matches; its
// number is cleared while it is rewritten, so a process killed meanwhile
// leaves the other slot's record.
const uint64_t kJournalTag = 0x314a445543514cULL;  // "LQCUDJ1"
const size_t kJournalHead = 4096;
const size_t kSlotHead = 32;
const size_t kSlotSize = 256 * 1024;  // larger texts are written by the frame itself
const size_t kJournalSize = kJournalHead + 2 * kSlotSize;

uint64_t* journalWord(char* journal, size_t offset) { return reinterpret_cast<uint64_t*>(journal + offset); }
char* slotOf(char* journal, uint64_t seq) { return journal + kJournalHead + (seq & 1) * kSlotSize; }

uint64_t checksum(const char* p, size_t n) {
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
    }
    for (; n > 0; ++p, --n) h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3ULL;
    return h ^ (h >> 32);
}

// The slot's record number when its record is whole, else 0.
uint64_t validRecord(char* slot, std::string* text) {
    uint64_t seq = __atomic_load_n(journalWord(slot, 0), __ATOMIC_ACQUIRE);
    uint64_t len = *journalWord(slot, 8);
    if (seq == 0 || len > kSlotSize - kSlotHead) return 0;
    if (checksum(slot + kSlotHead, len) != *journalWord(slot, 16)) return 0;
    if (text) text->assign(slot + kSlotHead, len);
    return seq;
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
    if (g_instance) g_instance->handOver();
}

// The frame's text into the journal and to the writer: no system call unless
// the journal can't take it, then the file is written here.
void UserDefault::handOver() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_held) return;
    m_held = false;
    serialise(m_buffer);
    const unsigned long long version = ++m_version;
    if (!journal(m_buffer)) {
        bool ok = writeFile(m_buffer, version, m_seq);
        m_dirty = !ok;
        m_lastWriteOk = ok;
        if (ok) requestSync();
        return;
    }
    m_handed.swap(m_buffer);
    m_handedVersion = version;
    m_handedSeq = m_seq;
    lock.unlock();  // the writer takes the text under it
    // No wake-up: waking a sleeping thread cost 14 us median, 300 us p99
    // here; the writer looks for the flag every few milliseconds.
    m_handedFlag.store(true, std::memory_order_release);
}

bool UserDefault::journal(const std::string& text) {
    if (!m_journal || text.size() > kSlotSize - kSlotHead) return false;
    const uint64_t seq = m_seq + 1;
    char* slot = slotOf(m_journal, seq);
    __atomic_store_n(journalWord(slot, 0), 0, __ATOMIC_RELEASE);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(slot + kSlotHead, text.data(), text.size());
    *journalWord(slot, 8) = text.size();
    *journalWord(slot, 16) = checksum(text.data(), text.size());
    __atomic_store_n(journalWord(slot, 0), seq, __ATOMIC_RELEASE);
    m_seq = seq;
    return true;
}

// Maps the journal (made when missing) and says which record is newer than
// the file, if one is.
void UserDefault::openJournal(unsigned long long* latest, std::string* text) {
    *latest = 0;
    const std::string path = m_path + ".journal";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 ||
        (st.st_size != static_cast<off_t>(kJournalSize) && ::ftruncate(fd, static_cast<off_t>(kJournalSize)) != 0)) {
        eng::logPriority(LogPriority::Warn, "user defaults: no journal %s (errno %d): frames write the file", path.c_str(),
                         errno);
        if (fd >= 0) ::close(fd);
        return;
    }
    void* map = ::mmap(nullptr, kJournalSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (map == MAP_FAILED) {
        eng::logPriority(LogPriority::Warn, "user defaults: no journal %s (errno %d): frames write the file", path.c_str(),
                         errno);
        return;
    }
    m_journal = static_cast<char*>(map);
    m_journalSize = kJournalSize;
    if (*journalWord(m_journal, 0) != kJournalTag) {  // new, or not ours: start it afresh
        std::memset(m_journal, 0, kJournalHead);
        for (uint64_t k = 0; k < 2; ++k) __atomic_store_n(journalWord(slotOf(m_journal, k), 0), 0, __ATOMIC_RELEASE);
        *journalWord(m_journal, 0) = kJournalTag;
    }
    const uint64_t applied = __atomic_load_n(journalWord(m_journal, 8), __ATOMIC_ACQUIRE);
    uint64_t best = 0;
    for (uint64_t k = 0; k < 2; ++k) {
        std::string t;
        uint64_t seq = validRecord(slotOf(m_journal, k), &t);
        if (seq > best) {
            best = seq;
            text->swap(t);
        }
    }
    m_seq = std::max<uint64_t>(best, applied);
    if (best > applied) *latest = best;
    // The first pages of both slots made writable now, so that a frame's
    // first record takes no page fault.
    for (uint64_t k = 0; k < 2; ++k)
        for (size_t page = 0; page < 16 * 1024; page += 4096)
            __atomic_fetch_or(journalWord(slotOf(m_journal, k), page), 0, __ATOMIC_RELAXED);
    startWriter();  // here, not in a frame
}

UserDefault::UserDefault() : m_path(FileUtils::getInstance()->getWritablePath() + fileName()) {}

UserDefault::~UserDefault() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
        if (m_dirty) m_lastWriteOk = save();
    }
    {
        std::lock_guard<std::mutex> lock(m_syncMutex);
        m_syncStop = true;
    }
    m_syncCond.notify_all();
    if (m_writer.joinable()) m_writer.join();
    {
        std::lock_guard<std::mutex> lock(m_fileMutex);
        closeFiles();
    }
    if (m_journal) ::munmap(m_journal, m_journalSize);
}

void UserDefault::startWriter() {
    std::lock_guard<std::mutex> lock(m_syncMutex);
    if (!m_writer.joinable()) m_writer = std::thread(&UserDefault::writerLoop, this);
}

void UserDefault::requestSync() {
    {
        std::lock_guard<std::mutex> lock(m_syncMutex);
        m_syncPending = true;
        if (!m_writer.joinable()) m_writer = std::thread(&UserDefault::writerLoop, this);
    }
    m_syncCond.notify_one();
}

bool UserDefault::waitWritten() {
    {
        std::unique_lock<std::mutex> lock(m_syncMutex);
        m_syncCond.notify_all();
        m_idleCond.wait(lock, [this] { return !m_handedFlag.load() && !m_writing; });
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_dirty;
}

// writer thread: looks every few milliseconds (up to 64 ms when nothing
// came for a while) for a text a frame handed over, writes the last one
// (several frames in between make one write), then makes the renamed file
// and its directory entry durable.
void UserDefault::writerLoop() {
    const std::string dir = dirOf(m_path);
    const auto shortest = std::chrono::milliseconds(4), longest = std::chrono::milliseconds(64);
    auto interval = shortest;
    std::string text;
    for (;;) {
        bool write, sync;
        {
            std::unique_lock<std::mutex> lock(m_syncMutex);
            m_syncCond.wait_for(lock, interval, [this] { return m_handedFlag.load() || m_syncPending || m_syncStop; });
            write = m_handedFlag.exchange(false, std::memory_order_acq_rel);
            sync = m_syncPending;
            m_syncPending = false;
            if (!write && !sync) {
                if (m_syncStop) return;
                interval = std::min<std::chrono::milliseconds>(interval * 2, longest);
                continue;
            }
            m_writing = true;
        }
        interval = shortest;
        if (write) {
            unsigned long long version, seq;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                text.swap(m_handed);
                version = m_handedVersion;
                seq = m_handedSeq;
                m_handedVersion = 0;  // taken
            }
            if (version > 0) {
                bool ok = writeFile(text, version, seq);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (!ok)
                        m_dirty = true;
                    else if (version == m_version && !m_held)
                        m_dirty = false;
                    m_lastWriteOk = ok;
                }
                sync = sync || ok;
            }
        }
        if (sync) {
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
        {
            std::lock_guard<std::mutex> lock(m_syncMutex);
            m_writing = false;
        }
        m_idleCond.notify_all();
    }
}

void UserDefault::load() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
    m_docValid = false;
    unsigned long long latest = 0;
    std::string text;
    openJournal(&latest, &text);
    if (latest > 0) {
        // The process ended after a frame handed its text over and before
        // the file had it: that text is the newest.
        if (loadText(text)) {
            m_dirty = true;
            m_lastWriteOk = save();
            return;
        }
        m_values.clear();
        m_docValid = false;
    }
    struct stat st;
    if (stat(m_path.c_str(), &st) != 0) return;  // first run
    bool ok = false;
    std::string data = FileUtils::getInstance()->getFileData(m_path, &ok);
    if (ok && loadText(data)) return;
    m_values.clear();
    m_docValid = false;
    std::string aside = m_path + ".bad";
    ENG_LOG_ERROR("user defaults %s malformed, kept aside as %s", m_path.c_str(), aside.c_str());
    if (std::rename(m_path.c_str(), aside.c_str()) != 0)
        ENG_LOG_ERROR("cannot move %s aside: errno %d", m_path.c_str(), errno);
}

bool UserDefault::loadText(const std::string& data) {
    m_docValid = false;
    xmlDoc* doc = data.empty() ? nullptr : readXmlSafely(data.data(), data.size());
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root || xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>(kRoot)) != 0) {
        if (doc) xmlFreeDoc(doc);
        return false;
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
    return true;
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

const char kDocHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefault>\n";
const char kDocTail[] = "</userDefault>\n";
const char kLineEnd[] = "</entry>\n";

// One entry's line, plain or hex-encoded.
void appendLine(std::string& out, const std::string& key, const std::string& value) {
    bool plain = xmlSafe(key) && xmlSafe(value);
    out += plain ? "  <entry key=\"" : "  <entry hex=\"1\" key=\"";
    if (plain) {
        appendEscaped(out, key, true);
        out += "\">";
        appendEscaped(out, value, false);
    } else {
        out += toHex(key);
        out += "\">";
        out += toHex(value);
    }
    out += kLineEnd;
}

// What a key's line starts with, the line feed before it included: no
// escaped text holds a line feed followed by "<", so it is found only there.
std::string lineStart(const std::string& key, const std::string& value) {
    std::string s = "\n";
    appendLine(s, key, value);
    return s.substr(0, s.find('>') + 1);
}

}  // namespace

// The document as text, written directly (building a parser tree to dump it
// cost most of a write); kept up to date by each set, so that a frame's end
// only copies it.
void UserDefault::serialise(std::string& out) {
    if (!m_docValid) {
        m_doc.clear();
        m_doc += kDocHead;
        for (const auto& kv : m_values) appendLine(m_doc, kv.first, kv.second);
        m_doc += kDocTail;
        m_docValid = true;
    }
    out.assign(m_doc);
}

// Where the key's line is in the document (npos when it is not found).
size_t UserDefault::findLine(const std::string& key, const std::string& value, size_t* end) const {
    size_t at = m_doc.find(lineStart(key, value));
    if (at == std::string::npos) return at;
    size_t stop = m_doc.find(kLineEnd, at);
    if (stop == std::string::npos) return stop;
    *end = stop + sizeof kLineEnd - 1;
    return at + 1;
}

// The document after an entry changed (its old value given) or came.
void UserDefault::docSet(std::map<std::string, std::string>::iterator it, const std::string* old) {
    if (!m_docValid) return;
    std::string line;
    appendLine(line, it->first, it->second);
    size_t at, end = 0;
    if (old) {
        at = findLine(it->first, *old, &end);
        if (at != std::string::npos) m_doc.replace(at, end - at, line);
    } else {
        auto next = std::next(it);
        at = next == m_values.end() ? m_doc.size() - (sizeof kDocTail - 1) : findLine(next->first, next->second, &end);
        if (at != std::string::npos) m_doc.insert(at, line);
    }
    if (at == std::string::npos) m_docValid = false;  // made afresh when next needed
}

void UserDefault::docErase(const std::string& key, const std::string& value) {
    if (!m_docValid) return;
    size_t end = 0, at = findLine(key, value, &end);
    if (at != std::string::npos)
        m_doc.erase(at, end - at);
    else
        m_docValid = false;
}

bool UserDefault::save() {
    serialise(m_buffer);
    const unsigned long long version = ++m_version;
    if (!writeFile(m_buffer, version, m_seq)) {
        m_dirty = true;
        return false;
    }
    m_dirty = false;
    requestSync();
    return true;
}

// Writes one version of the text unless the file holds a newer one; the
// journal then knows the file holds every record up to seq.
bool UserDefault::writeFile(const std::string& text, unsigned long long version, unsigned long long seq) {
    std::lock_guard<std::mutex> lock(m_fileMutex);
    if (version <= m_fileVersion) return true;
    const char* mem = text.data();
    const size_t size = text.size();
    bool ok = writeFast(mem, size);
    if (!ok) {
        closeFiles();  // the names may have changed under us: once more from the names
        ok = writeFast(mem, size);
    }
    if (!ok) {
        ENG_LOG_ERROR("user defaults: write of %s failed: errno %d", m_path.c_str(), errno);
        closeFiles();
        ::unlink((m_path + ".tmp").c_str());
        return false;
    }
    m_fileVersion = version;
    ++m_writes;
    if (m_journal) __atomic_store_n(journalWord(m_journal, 8), static_cast<uint64_t>(seq), __ATOMIC_RELEASE);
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
    if (it == m_values.end()) {
        docSet(m_values.emplace(key, value).first, nullptr);
    } else if (it->second != value) {
        std::string old = std::move(it->second);
        it->second = value;
        docSet(it, &old);
    }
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
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    docErase(it->first, it->second);
    m_values.erase(it);
    saveOrHold();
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
