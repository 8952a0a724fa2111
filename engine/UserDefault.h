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
// Inside a frame the sets are held; the frame's end puts the new text into
// "UserDefault.xml.journal" (a shared file mapping: memory stores, no system
// call, yet kept by the kernel when the process is killed) and a writer
// thread of the store, which looks for it every few milliseconds, writes
// the file from it (at most once a frame) and syncs it. A value set before a frame ended survives a kill after it: the
// next load takes a journal text newer than the file and writes it out. A
// file that does not parse is logged and kept aside as
// "UserDefault.xml.bad" (the store starts empty); a leftover temp file is
// ignored.
//
// getInstance reads the file on first use; after destroyInstance (which
// writes and syncs what is pending) the next getInstance reads it again. Any
// thread (one mutex for the values, one for the files).
#include <atomic>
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
    unsigned long writeCount() const { return m_writes.load(); }
    // Waits until the writer has written what the frames handed it (true
    // when the file holds every value).
    bool waitWritten();

    // Full path of the backing file.
    const std::string& filePath() const { return m_path; }
    // False after a write that failed (the value stays in memory).
    bool lastWriteOk() const { return m_lastWriteOk.load(); }

    ~UserDefault();

private:
    UserDefault();
    void load();
    bool loadText(const std::string& data);  // under lock
    bool lookup(const char* key, std::string* out);
    void store(const char* key, const std::string& value);
    bool save();  // under lock: the file written now
    void serialise(std::string& out);  // under lock
    size_t findLine(const std::string& key, const std::string& value, size_t* end) const;  // under lock
    void docSet(std::map<std::string, std::string>::iterator it, const std::string* old);  // under lock
    void docErase(const std::string& key, const std::string& value);  // under lock
    void handOver();  // the frame's end
    void saveOrHold();  // under lock
    bool writeFile(const std::string& text, unsigned long long version, unsigned long long seq);
    bool writeFast(const char* data, size_t size);  // under the file lock
    void closeFiles();  // under the file lock
    void openJournal(unsigned long long* latest, std::string* text);  // under lock
    bool journal(const std::string& text);  // under lock
    void startWriter();
    void requestSync();
    void writerLoop();  // writer thread

    std::mutex m_mutex;  // the values and the fields down to m_seq
    std::string m_path;
    std::map<std::string, std::string> m_values;
    std::string m_doc;         // the values as the file's text
    bool m_docValid = false;   // false: m_doc is made afresh when needed
    std::atomic<bool> m_lastWriteOk{true};
    bool m_dirty = false;  // a value not in the file (held, handed over, or a write failed)
    bool m_held = false;   // sets of the current frame wait for its end
    std::string m_buffer;  // the last text serialised, reused
    unsigned long long m_version = 0;  // texts serialised
    // The text handed to the writer, its version and journal record.
    std::string m_handed;
    unsigned long long m_handedVersion = 0;
    unsigned long long m_handedSeq = 0;
    unsigned long long m_seq = 0;  // the journal's last record
    char* m_journal = nullptr;     // the journal's mapping
    size_t m_journalSize = 0;

    std::mutex m_fileMutex;  // the files and the fields below
    std::atomic<unsigned long> m_writes{0};
    unsigned long long m_fileVersion = 0;  // the text the file holds
    struct OpenFile {
        int fd = -1;
        long long size = -1;  // as last written, -1 unknown
    };
    OpenFile m_tmp;   // the file now at the temp name
    OpenFile m_file;  // the file now at the file's name, when open

    std::atomic<bool> m_handedFlag{false};  // a text waits for the writer
    std::mutex m_syncMutex;  // guards the four below
    std::condition_variable m_syncCond;
    bool m_syncPending = false;
    bool m_syncStop = false;
    bool m_writing = false;
    std::condition_variable m_idleCond;
    std::thread m_writer;
};

}  // namespace eng
