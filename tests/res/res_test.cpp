/*
 * Runs the download and unpacking of module archives against a local web peer. Most tests queue
 * archives with GameResDown, pump the main thread until the worker is idle, and then compare the
 * events, the requests the peer saw and the files on disk. In the events 401 stands for a finished
 * download, 400 for a failed or refused one, 405 for an archive already present, 403 for an
 * unpacked one and 404 for a failed unpacking. The downloader and the unpacker are also tested
 * directly. The singletons outlive a test, so changed options have to be put back.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/res/DownLoadFile.h"
#include "core/res/GameResDown.h"
#include "core/res/ZipUnpack.h"
#include "engine/FileUtils.h"
#include "engine/TaskQueue.h"
#include "tests/peers/MainPump.h"
#include "tests/peers/WebPeer.h"
#include "tests/web/TricklePeer.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty string,
// so compare with a non-empty text to show that a file exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The same archives the peer serves under /res/, used here to place copies and compare bytes.
const fs::path kArchives = fs::path(QC_WEB_DATA_DIR) / "res";

// A stored (uncompressed) archive of the entries; names ending in "/" are
// folders. With `breakLast` one byte of the last entry's data is changed
// after the fact, so its checksum fails when it is unpacked.
void writeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool breakLast = false) {
    zipFile z = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
        // The zeros near the end are method and level: method 0 stores the data uncompressed,
        // which lets the search below find it as plain text.
        ASSERT_EQ(zipOpenNewFileInZip64(z, e.first.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0),
                  ZIP_OK);
        if (!e.second.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(z, e.second.data(), static_cast<unsigned>(e.second.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
    if (!breakLast) return;
    std::string bytes = readAll(path);
    // Searches from the end for the last entry's content, so that content must not occur again in
    // the archive's directory that follows it.
    const size_t at = bytes.rfind(entries.back().second);
    ASSERT_NE(at, std::string::npos);
    // Flips one bit, for example "b" (62) to "B" (42). The length stays the same, so only the
    // checksum can show the damage.
    bytes[at] ^= 0x20;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A copy of what an event carried. 400 and 401 have no module, so they are recorded with an empty
// name and version 0.
struct Event {
    int id;
    std::string module;  // of the DownRes, for 403 to 405
    int version;
    bool operator==(const Event& o) const { return id == o.id && module == o.module && version == o.version; }
};
// Lets gtest print a failed comparison as "403:sound3" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.id << ":" << e.module << e.version; }

// Notes the thread it was created on and flags an event that arrives on another one. TearDown
// checks the flag, so each test also proves that the worker reports through the main thread.
struct Recorder : IGameEvent {
    std::vector<Event> events;
    std::thread::id mainThread = std::this_thread::get_id();
    bool offMain = false;
    void onGameEvent(int key, int eventId, void* data) override {
        if (std::this_thread::get_id() != mainThread) offMain = true;
        EXPECT_EQ(key, 0);
        if (eventId == 400 || eventId == 401) {
            // For these two ids the data is the plain value 1 and not a pointer to anything, so it
            // must never be read through.
            EXPECT_EQ(data, reinterpret_cast<void*>(1));
            events.push_back({eventId, "", 0});
        } else {
            // Module and version are copied out at once, so the record doesn't depend on how long
            // the DownRes lives.
            const DownRes* r = static_cast<const DownRes*>(data);
            events.push_back({eventId, r->module, r->version});
        }
    }
};

// Each test gets its own writable folder and peer, while GameResDown and DownLoadFile are shared
// singletons that have to be set up and handed back.
class ResTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::clear();
        char tmpl[] = "/tmp/qc_res_XXXXXX";
        root = mkdtemp(tmpl);
        eng::FileUtils::getInstance()->setWritablePath((root / "writable").string());
        // Asked for only after the writable path is set, so that it lies below this test's folder.
        folder = GameResDown::getResPath(5);
        WebPeer::Options o;
        o.dataDir = QC_WEB_DATA_DIR;
        peer = std::make_unique<WebPeer>(o);
        ASSERT_GT(peer->start(), 0);
        base = peer->base() + "/res/";
        eng::HttpOptions opt = DownLoadFile::instance()->getOptions();
        // A stalled transfer is given up after a second, which keeps the stall case short.
        opt.lowSpeedSeconds = 1;
        DownLoadFile::instance()->setOptions(opt);
        GameResDown::instance()->addListener(&rec);
    }
    void TearDown() override {
        // The worker may still be writing files and queueing events. It has to be idle before the
        // listener, the peer and the folder are taken away.
        EXPECT_TRUE(waitIdle());
        GameResDown::instance()->removeListener(&rec);
        // Back to 256 MiB for the tests that follow the one lowering it.
        GameResDown::instance()->setUnpackLimit(256ull << 20);
        EXPECT_FALSE(rec.offMain);
        peer.reset();
        eng::MainThreadQueue::clear();
        eng::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(root);
    }

    // Pumps the main thread until the worker is idle and its events are out.
    bool waitIdle(int timeoutMs = 10000) {
        // Both conditions are needed: the worker can be done while its last events still wait for
        // the main thread.
        return mainpump::until(
            [] { return !GameResDown::instance()->isBusy() && eng::MainThreadQueue::pending() == 0; }, timeoutMs);
    }
    // Game 5 and the tag "default" are fixed, so down("sound", 3) asks for R5_sound_3_default.zip.
    // An empty url means the peer's /res/ folder.
    void down(const std::string& module, int version, const std::string& url = "") {
        GameResDown::instance()->downResFile(url.empty() ? base : url, 5, version, module, "default");
    }
    std::vector<std::string> targets() const {
        std::vector<std::string> t;
        for (const WebRequest& r : peer->requests()) t.push_back(r.target);
        return t;
    }
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const std::string& p : GameResDown::getFiles(folder)) names.push_back(fs::path(p).filename().string());
        // Directory order isn't defined, so the names are sorted before tests compare them.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Puts a copy into the game's folder, under another name if given. Tests about names use the
    // same archive throughout, as its content doesn't matter there.
    void place(const std::string& archive, const std::string& as = "") {
        fs::create_directories(folder);
        fs::copy_file(kArchives / archive, fs::path(folder) / (as.empty() ? archive : as));
    }

    fs::path root;
    std::string folder;
    std::string base;
    std::unique_ptr<WebPeer> peer;
    Recorder rec;
};

TEST_F(ResTest, ThreeQueuedArchivesAreDownloadedAndUnpackedInOrder) {
    down("sound", 3);
    down("head", 1);
    down("active", 2);
    EXPECT_TRUE(rec.events.empty());  // nothing before the main thread takes its tasks
    ASSERT_TRUE(waitIdle());
    // The pairs don't mix: each archive is unpacked and reported before the next download is.
    EXPECT_EQ(rec.events, (std::vector<Event>{{401, "", 0}, {403, "sound", 3}, {401, "", 0}, {403, "head", 1},
                                               {401, "", 0}, {403, "active", 2}}));
    EXPECT_EQ(targets(), (std::vector<std::string>{"/res/R5_sound_3_default.zip", "/res/R5_head_1_default.zip",
                                                   "/res/R5_active_2_default.zip"}));
    EXPECT_EQ(readAll(fs::path(folder) / "sound/click.ogg"), "click v3\n");
    EXPECT_EQ(readAll(fs::path(folder) / "head/head_0.png"), "head 0\n");
    EXPECT_EQ(readAll(fs::path(folder) / "active/banner.png"), "banner\n");
    EXPECT_TRUE(GameResDown::instance()->isFileExist(5, 1, "head", "default"));
    EXPECT_FALSE(GameResDown::instance()->isFileExist(5, 2, "head", "default"));

    // A second batch after the worker went idle starts a new one.
    down("sound", 4);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(rec.events.back(), (Event{403, "sound", 4}));
    EXPECT_EQ(readAll(fs::path(folder) / "sound/win.ogg"), "win v4\n");
}

TEST_F(ResTest, AnArchiveAlreadyPresentIsUnpackedWithoutARequest) {
    place("R5_sound_3_default.zip");
    down("sound", 3);
    down("head", 1);
    ASSERT_TRUE(waitIdle());
    // The archive on disk gives 405 in place of 401 and is then unpacked as usual. Only head is
    // requested from the peer.
    EXPECT_EQ(rec.events,
              (std::vector<Event>{{405, "sound", 3}, {403, "sound", 3}, {401, "", 0}, {403, "head", 1}}));
    EXPECT_EQ(targets(), (std::vector<std::string>{"/res/R5_head_1_default.zip"}));
    EXPECT_EQ(readAll(fs::path(folder) / "sound/click.ogg"), "click v3\n");
}

TEST_F(ResTest, ANewVersionRemovesOnlyThatModulesOlderArchives) {
    // Of the eight files placed, three must go: sound version 3, version 2 despite its other tag,
    // and the leftover .tmp although its version 5 is higher than the new 4. The other five differ
    // in game, prefix or module and stay, which with the new archive makes six names.
    place("R5_sound_3_default.zip");
    place("R5_sound_3_default.zip", "R5_sound_2_other.zip");
    place("R5_sound_3_default.zip", "R5_sound_5_default.zip.tmp");
    place("R5_head_1_default.zip");
    place("R5_sound_3_default.zip", "R15_sound_3_default.zip");
    place("R5_sound_3_default.zip", "xR5_sound_3_default.zip");
    place("R5_sound_3_default.zip", "R5_soundtrack_1_default.zip");
    place("R5_sound_3_default.zip", "R5_sound_fx_1_default.zip");  // another module, "sound_fx"
    down("sound", 4);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"R15_sound_3_default.zip", "R5_head_1_default.zip",
                                                       "R5_sound_4_default.zip", "R5_sound_fx_1_default.zip",
                                                       "R5_soundtrack_1_default.zip", "xR5_sound_3_default.zip"}));
    EXPECT_EQ(readAll(fs::path(folder) / "sound/click.ogg"), "click v4\n");
}

TEST_F(ResTest, AFailedDownloadLeavesNothingAndTheQueueGoesOn) {
    // Two HTTP errors and a transfer that stops midway. Each must give its own 400 and leave no
    // partial file.
    for (const char* fault : {"/f/404/res/", "/f/500/res/", "/f/stall/res/"}) {
        down("sound", 3, peer->base() + fault);
    }
    down("head", 1);
    ASSERT_TRUE(waitIdle(15000));
    EXPECT_EQ(rec.events,
              (std::vector<Event>{{400, "", 0}, {400, "", 0}, {400, "", 0}, {401, "", 0}, {403, "head", 1}}));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"R5_head_1_default.zip"}));
}

TEST_F(ResTest, EntriesThatWouldLeaveTheFolderFailTheWholeArchive) {
    down("slip", 1);
    down("abs", 1);
    ASSERT_TRUE(waitIdle());
    // The download itself succeeds, so 401 comes first and the refusal shows as 404.
    EXPECT_EQ(rec.events, (std::vector<Event>{{401, "", 0}, {404, "slip", 1}, {401, "", 0}, {404, "abs", 1}}));
    EXPECT_FALSE(fs::exists(root / "writable" / "slip.txt"));
    EXPECT_FALSE(fs::exists("/tmp/qc_abs_slip.txt"));
    EXPECT_FALSE(fs::exists(fs::path(folder) / "ok.txt"));  // checked before anything is written
    EXPECT_TRUE(folderNames().empty());                     // and the archive is gone
}

TEST_F(ResTest, NestedEntriesWithoutFolderEntriesAreUnpacked) {
    down("nested", 1);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(rec.events.back(), (Event{403, "nested", 1}));
    // The archive has no entries for a, a/b or a/b/c, so the parent folders must be created from
    // the file names.
    EXPECT_EQ(readAll(fs::path(folder) / "a/b/c/deep.txt"), "deep\n");
    EXPECT_EQ(readAll(fs::path(folder) / "a/top.txt"), "top\n");
}

TEST_F(ResTest, ACorruptArchiveIsDeletedAndDownloadedAgainNextTime) {
    down("corrupt", 1);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(rec.events, (std::vector<Event>{{401, "", 0}, {404, "corrupt", 1}}));
    // Deleting the broken archive matters: if it stayed, the next request would find it present
    // and fail on it again without downloading.
    EXPECT_FALSE(GameResDown::instance()->isFileExist(5, 1, "corrupt", "default"));
    down("corrupt", 1);
    ASSERT_TRUE(waitIdle());
    // Two requests for two attempts, so the second one really went to the peer.
    EXPECT_EQ(targets().size(), 2u);
    EXPECT_EQ(rec.events.back(), (Event{404, "corrupt", 1}));
}

TEST_F(ResTest, AnArchiveAboveTheUnpackCapFails) {
    // 1 MiB. TearDown restores the usual limit.
    GameResDown::instance()->setUnpackLimit(1 << 20);
    down("big", 1);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(rec.events.back(), (Event{404, "big", 1}));
    EXPECT_FALSE(fs::exists(fs::path(folder) / "big.bin"));
}

// A download that trickles above the low speed ends at its deadline, and
// the queue goes on.
TEST_F(ResTest, ATricklingDownloadEndsAtItsDeadline) {
    TricklePeer slow;
    eng::HttpOptions opt = DownLoadFile::instance()->getOptions();
    EXPECT_EQ(opt.totalTimeoutMs, DownLoadFile::TOTAL_TIMEOUT_MS);
    opt.totalTimeoutMs = 1000;
    DownLoadFile::instance()->setOptions(opt);
    const auto t0 = std::chrono::steady_clock::now();
    down("sound", 3, slow.url("/res/"));
    down("head", 1);
    ASSERT_TRUE(waitIdle(8000));
    const auto took = std::chrono::steady_clock::now() - t0;
    // The lower bound shows that the download ran until its deadline and didn't fail at once. It
    // is a little under the 1000 ms set above to allow for timer tolerance.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(rec.events, (std::vector<Event>{{400, "", 0}, {401, "", 0}, {403, "head", 1}}));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"R5_head_1_default.zip"}));
    // The options live in the singleton, and a one-second limit would otherwise stay in force for
    // later tests.
    opt.totalTimeoutMs = DownLoadFile::TOTAL_TIMEOUT_MS;
    DownLoadFile::instance()->setOptions(opt);
}

TEST_F(ResTest, ModuleOrTagTextsThatFormAPathAreRefused) {
    // Both texts become part of a file name, so path characters are refused in either. The
    // explicit length 6 keeps the NUL inside "so\0und"; without it the string would end at "so"
    // and be an acceptable name.
    const std::pair<std::string, std::string> bad[] = {
        {"../x", "default"}, {"a/b", "default"}, {"sound", "x/../y"}, {std::string("so\0und", 6), "default"}};
    for (const auto& b : bad) {
        GameResDown::instance()->downResFile(base, 5, 1, b.first, b.second);
        EXPECT_FALSE(GameResDown::instance()->isFileExist(5, 1, b.first, b.second));
    }
    ASSERT_TRUE(waitIdle());
    // Each refusal still gives one 400, so a caller waiting for an answer gets it, and nothing is
    // sent to the peer.
    EXPECT_EQ(rec.events, std::vector<Event>(4, Event{400, "", 0}));
    EXPECT_TRUE(peer->requests().empty());
}

TEST(DownLoadFileTest, ProgressIsReportedAndCanAbort) {
    char tmpl[] = "/tmp/qc_dl_XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    WebPeer::Options o;
    o.dataDir = QC_WEB_DATA_DIR;
    WebPeer peer(o);
    ASSERT_GT(peer.start(), 0);
    const std::string url = peer.base() + "/res/R5_sound_4_default.zip";
    const std::string target = (dir / "a.zip").string();

    int64_t lastNow = 0, lastTotal = 0;
    bool onlyTheTemporary = true;  // while it runs, the bytes go to "<target>.tmp"
    // The callback's return value decides: true goes on, false aborts the transfer, as the second
    // download below does.
    EXPECT_TRUE(DownLoadFile::instance()->downLoadFile(url, target, [&](int64_t now, int64_t total) {
        lastNow = now;
        lastTotal = total;
        onlyTheTemporary = onlyTheTemporary && fs::exists(target + ".tmp") && !fs::exists(target);
        return true;
    }));
    EXPECT_TRUE(onlyTheTemporary);
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_EQ(lastTotal, static_cast<int64_t>(fs::file_size(kArchives / "R5_sound_4_default.zip")));
    // The last report must cover the whole file, not stop at the last chunk but one.
    EXPECT_EQ(lastNow, lastTotal);
    EXPECT_EQ(readAll(target), readAll(kArchives / "R5_sound_4_default.zip"));

    fs::remove(target);
    EXPECT_FALSE(DownLoadFile::instance()->downLoadFile(url, target, [](int64_t, int64_t) { return false; }));
    EXPECT_FALSE(fs::exists(target));
    // An abort has to remove the temporary file too, not just avoid creating the target.
    EXPECT_FALSE(fs::exists(DownLoadFile::getDownFileTempName(target)));
    // A target folder that does not exist: the temporary file cannot be opened.
    EXPECT_FALSE(DownLoadFile::instance()->downLoadFile(url, (dir / "no/such/a.zip").string()));
    // A body above the cap fails and leaves nothing.
    const eng::HttpOptions saved = DownLoadFile::instance()->getOptions();
    eng::HttpOptions small = saved;
    // 64 bytes is less than the archive, so the transfer is cut off partway.
    small.maxBodyBytes = 64;
    DownLoadFile::instance()->setOptions(small);
    EXPECT_FALSE(DownLoadFile::instance()->downLoadFile(url, target));
    DownLoadFile::instance()->setOptions(saved);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    eng::MainThreadQueue::clear();
    fs::remove_all(dir);
}

TEST(ZipUnpackTest, EntryNames) {
    // Subfolders, folder entries and a leading "./" stay inside the target folder.
    for (const char* ok : {"a.txt", "a/b/c.png", "sound/", "./a"})
        EXPECT_TRUE(zipunpack::isSafeEntryName(ok)) << ok;
    // Empty names, absolute paths and those with a ".." part are refused, even "a/.." which would
    // only lead back to the folder itself.
    for (const char* bad : {"", "/etc/passwd", "../a", "a/../../b", "a/..", ".."})
        EXPECT_FALSE(zipunpack::isSafeEntryName(bad)) << bad;
}

// Unpacks into a folder that already holds an a.txt, so a test can tell an overwritten file from
// one left alone.
class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qc_unpack_XXXXXX";
        dir = mkdtemp(tmpl);
        folder = dir / "V5";
        fs::create_directories(folder);
        std::ofstream(folder / "a.txt") << "old a\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    // The folder is passed with a trailing slash. The default cap of 1 MiB is far above what the
    // small archives here need.
    bool unpack(const fs::path& zip, uint64_t cap = 1 << 20) {
        return zipunpack::unpack(zip.string(), folder.string() + "/", cap);
    }
    fs::path dir, folder;
};

// A failing entry fails the whole archive, and the folder stays as it was:
// neither the entries before it nor its own bytes are left.
TEST_F(UnpackTest, AFailedArchiveLeavesTheFolderAsItWas) {
    const fs::path bad = dir / "bad.zip";
    // The damage is in the last entry, so a.txt and sub/ before it are fine and would show up if
    // entries went straight into the folder.
    writeZip(bad, {{"a.txt", "new a\n"}, {"sub/", ""}, {"sub/b.txt", "bad b bytes\n"}}, true);
    EXPECT_FALSE(unpack(bad));
    EXPECT_EQ(readAll(folder / "a.txt"), "old a\n");
    EXPECT_FALSE(fs::exists(folder / "sub"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "only V5 and bad.zip";

    const fs::path good = dir / "good.zip";
    // The same kind of archive undamaged: it replaces the old a.txt, and an entry for an empty
    // folder creates that folder.
    writeZip(good, {{"a.txt", "new a\n"}, {"empty/", ""}, {"sub/b.txt", "b\n"}});
    EXPECT_TRUE(unpack(good));
    EXPECT_EQ(readAll(folder / "a.txt"), "new a\n");
    EXPECT_EQ(readAll(folder / "sub/b.txt"), "b\n");
    EXPECT_TRUE(fs::is_directory(folder / "empty"));
    // The sibling folder used while unpacking must be gone after a success as well.
    EXPECT_FALSE(fs::exists(dir / "V5.unpacking"));
}

// The cap counts the uncompressed bytes of all entries: up to it passes.
TEST_F(UnpackTest, TheCapIsOnTheBytesOfAllEntries) {
    const fs::path zip = dir / "two.zip";
    // 600 + 400 = 1000 bytes, so a cap of 999 fails and 1000 passes. Each file alone is below both
    // caps, so only the sum can decide.
    writeZip(zip, {{"x.bin", std::string(600, 'x')}, {"y.bin", std::string(400, 'y')}});
    EXPECT_FALSE(unpack(zip, 999));
    // x.bin would fit by itself, yet nothing of a refused archive may be left.
    EXPECT_FALSE(fs::exists(folder / "x.bin"));
    EXPECT_TRUE(unpack(zip, 1000));
    EXPECT_EQ(fs::file_size(folder / "y.bin"), 400u);
}

}  // namespace
