#pragma once
// User defaults: typed key/value settings saved in "UserDefault.xml" under the
// writable path.
//
// File format (our own):
//   <userDefault>
//     <entry key="game_voice">1</entry>
//     <entry hex="1" key="6e69636b">ff00</entry>   key and value hex-encoded
//   </userDefault>
// Texts that are not valid UTF-8 or hold control characters XML cannot carry
// are written hex-encoded so that any value round-trips.
//
// A set that changes a value writes the whole file: a temp file is written
// and renamed over the old one, so a killed process leaves either the old or
// the new file, never a torn one. Outside a director frame the write happens
// in the set, so a set that has returned survives the process being killed.
// Inside a frame the sets are held and the frame writes the file once, at
// its end: a value set before a frame ended survives a kill after it. The fsync that makes it survive a power
// cut runs on a syncer thread of the store. A file that does not parse is
// logged and kept aside as "UserDefault.xml.bad" (the store starts empty); a
// leftover temp file is ignored.
//
// getInstance reads the file on first use; after destroyInstance (which syncs
// what is pending) the next getInstance reads it again. Any thread (one mutex).
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();
    static const char* fileName() { return "UserDefault.xml"; }
    // The director's frame brackets (main thread; frames may nest): sets in
    // between are written once, when the outermost frame ends.
    static void beginFrame();
    static void endFrame();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = std::string());

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    // Writes what is held or failed before, now (true when the file holds
    // every value).
    bool flush();
    // Files written since the store was created.
    unsigned long writeCount() const { return m_writes; }

    // Full path of the backing file.
    const std::string& filePath() const { return m_path; }
    // False after a write that failed (the value stays in memory).
    bool lastWriteOk() const { return m_lastWriteOk; }

    ~UserDefault();

private:
    UserDefault();
    void load();
    bool lookup(const char* key, std::string* out);
    void store(const char* key, const std::string& value);
    bool save();  // under lock
    void serialise(std::string& out) const;  // under lock
    void writeHeld();
    void saveOrHold();  // under lock
    bool writeFast(const char* data, size_t size);  // under lock
    void closeFiles();  // under lock
    void requestSync();
    void syncLoop();  // syncer thread

    std::mutex m_mutex;
    std::string m_path;
    std::map<std::string, std::string> m_values;
    bool m_lastWriteOk = true;
    bool m_dirty = false;  // a value not in the file (held, or a write failed)
    bool m_held = false;   // sets of the current frame wait for its end
    unsigned long m_writes = 0;
    std::string m_buffer;  // the last write's text, reused
    struct OpenFile {
        int fd = -1;
        long long size = -1;  // as last written, -1 unknown
    };
    OpenFile m_tmp;   // the file now at the temp name
    OpenFile m_file;  // the file now at the file's name, when open

    std::mutex m_syncMutex;  // guards the three below
    std::condition_variable m_syncCond;
    bool m_syncPending = false;
    bool m_syncStop = false;
    std::thread m_syncer;
};

}  // namespace eng
