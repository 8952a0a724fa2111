/*
 * Tests file lookup and the settings store on real files in a temp folder, and the audio engine
 * through its record of calls. Settings tests force a reload by destroying the store and fetching
 * it again, after which the old pointer is dead. The crash tests start this same binary as a
 * child, with a filter for one child test and an environment variable naming the folder to write
 * to. The child dies by SIGKILL, and the parent then loads what it left behind. Without their
 * variable the child tests skip themselves.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TaskQueue.h"
#include "engine/UserDefault.h"
#include "engine/Director.h"

// POSIX leaves this declaration to the program. The crash tests copy the list to give their child
// one more variable.
extern char** environ;

namespace {

// mkdtemp replaces the X's in place, so the template has to be a writable array. The result ends
// in a slash, so that names can be appended directly; it is empty on failure, which SetUp turns
// into a failed test.
std::string makeTempDir() {
    char tmpl[] = "/tmp/qc_res_XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? std::string(d) + "/" : std::string();
}

// Replaces the whole content. The stream is closed on return, so the file can be read or renamed
// right after the call.
void writeFile(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary);
    f << data;
}

// True for directories as well as files, which the writable path test relies on.
bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class ResFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        // The store goes before the file utils, because destroying it writes what it still holds
        // and its file lies under their writable path.
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
        // Has to be set before a test first fetches the store, which loads its file from this
        // path. The folder itself is created by the call.
        eng::FileUtils::getInstance()->setWritablePath(dir + "w");
    }
    void TearDown() override {
        // The store is gone before the folder is, so no late write of its own can follow the rm.
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string dir;
};

}  // namespace

using FileUtilsTest = ResFixture;

TEST_F(FileUtilsTest, SearchPathsInOrderReplacedAsAWhole) {
    auto* fu = eng::FileUtils::getInstance();
    fu->setResourceRoot(dir);
    mkdir((dir + "a").c_str(), 0700);
    mkdir((dir + "b").c_str(), 0700);
    writeFile(dir + "a/x.txt", "from a");
    writeFile(dir + "b/x.txt", "from b");
    writeFile(dir + "b/y.txt", "only b");

    // x.txt exists in both folders with different text, so the result shows which entry of the
    // list won.
    fu->setSearchPaths({"b/", dir + "a"});  // relative under the root, absolute as is
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), dir + "b/x.txt");
    fu->setSearchPaths({"a"});
    EXPECT_EQ(fu->getFileData("x.txt"), "from a");
    EXPECT_FALSE(fu->isFileExist("y.txt")) << "the old list must be gone";
    fu->addSearchPath("b");
    EXPECT_EQ(fu->getStringFromFile("y.txt"), "only b");
    // An absolute name bypasses the search list: b's copy is read although the plain name was
    // found in a.
    EXPECT_EQ(fu->getFileData(dir + "b/x.txt"), "from b");
}

TEST_F(FileUtilsTest, MissingFileOrDirectoryReadsEmptyWithFailure) {
    auto* fu = eng::FileUtils::getInstance();
    fu->setResourceRoot(dir);
    writeFile(dir + "empty.txt", "");
    // Starts as true, so a failed read that leaves the flag alone is caught.
    bool ok = true;
    EXPECT_EQ(fu->getFileData("nope.txt", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(fu->fullPathForFilename("nope.txt"), "");
    // On Linux a directory can be opened for reading and fails only at the read itself, so a
    // successful open does not yet prove a readable file.
    mkdir((dir + "sub").c_str(), 0700);
    EXPECT_FALSE(fu->isFileExist("sub"));
    fu->getFileData("sub", &ok);
    EXPECT_FALSE(ok);
    // The flag is still false from the directory above, so true here shows that a good read sets
    // it.
    EXPECT_EQ(fu->getFileData("empty.txt", &ok), "");
    EXPECT_TRUE(ok) << "an empty file is a successful read";
}

TEST_F(FileUtilsTest, WritablePathFromSettingThenEnvironmentAndCreated) {
    auto* fu = eng::FileUtils::getInstance();
    fu->setWritablePath(dir + "set/deep");
    // The missing slash is added, and both missing levels, set and set/deep, are created.
    EXPECT_EQ(fu->getWritablePath(), dir + "set/deep/");
    EXPECT_TRUE(exists(dir + "set/deep"));
    // An empty setting gives way to the environment variable. It is unset at the end because later
    // tests run in the same process and would pick it up.
    setenv("QC_WRITABLE_PATH", (dir + "env").c_str(), 1);
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), dir + "env/");
    EXPECT_TRUE(exists(dir + "env"));
    unsetenv("QC_WRITABLE_PATH");
}

using UserDefaultTest = ResFixture;

TEST_F(UserDefaultTest, EveryTypeSurvivesReloadFromDisk) {
    auto* ud = eng::UserDefault::getInstance();
    // Mixes a control byte and a byte that is not valid UTF-8 with line ends and markup
    // characters: text that XML cannot carry as it stands.
    const std::string odd("nick\x01\xff\r\n<&>\"", 11);
    ud->setIntegerForKey("game_scene_id", -42);
    ud->setBoolForKey("plat_music", true);
    ud->setFloatForKey("BGMusicVol", 0.3f);
    ud->setDoubleForKey("d", 1.0 / 3.0);
    ud->setStringForKey("nick1025", "玩家 one");
    ud->setStringForKey("odd", odd);
    ud->setStringForKey("spaces", "  ");
    ud->setStringForKey("empty", "");
    EXPECT_TRUE(ud->lastWriteOk());

    // The new instance has only the file to go by, so the checks below see the disk and not the
    // old memory.
    eng::UserDefault::destroyInstance();
    ud = eng::UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("game_scene_id"), -42);
    EXPECT_TRUE(ud->getBoolForKey("plat_music", false));
    // Both fractions are compared exactly, so their text form needs enough digits to give back the
    // same bits: up to 9 for a float and 17 for a double.
    EXPECT_EQ(ud->getFloatForKey("BGMusicVol"), 0.3f);
    EXPECT_EQ(ud->getDoubleForKey("d"), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("nick1025"), "玩家 one");
    EXPECT_EQ(ud->getStringForKey("odd"), odd);
    EXPECT_EQ(ud->getStringForKey("spaces"), "  ");
    // An empty value is still a value: the key exists, and the caller's default must not replace
    // it.
    EXPECT_TRUE(ud->hasKey("empty"));
    EXPECT_EQ(ud->getStringForKey("empty", "dflt"), "");

    // Shorter files after longer ones (the temp file is reused): no old tail.
    ud->setStringForKey("pad", std::string(5000, 'x'));
    ud->setStringForKey("pad", "p");
    ud->setStringForKey("pad", "q");
    eng::UserDefault::destroyInstance();
    ud = eng::UserDefault::getInstance();
    // Old bytes behind the new end would make the file malformed, and loading a malformed file
    // sets it aside under this name.
    EXPECT_FALSE(exists(ud->filePath() + ".bad"));
    EXPECT_EQ(ud->getStringForKey("pad"), "q");
    EXPECT_EQ(ud->getIntegerForKey("game_scene_id"), -42);
}

TEST_F(UserDefaultTest, DefaultsForMissingOrUnparsableValues) {
    auto* ud = eng::UserDefault::getInstance();
    ud->setStringForKey("s", "12abc");
    ud->setStringForKey("big", "99999999999");
    // No entry, a number with text behind it, and a number beyond the int range: each gives the
    // caller's default, not a partial 12 or a wrapped value.
    struct Case { const char* key; } cases[] = {{"missing"}, {"s"}, {"big"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ud->getIntegerForKey(c.key, 7), 7) << c.key;
        EXPECT_EQ(ud->getBoolForKey(c.key, true), true) << c.key;
    }
    EXPECT_EQ(ud->getFloatForKey("s", 0.5f), 0.5f);
    EXPECT_EQ(ud->getStringForKey("missing", "x"), "x");
}

TEST_F(UserDefaultTest, MalformedFileIsLoggedAndKeptAside) {
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + eng::UserDefault::fileName();
    // Cut short, empty, wrong root element, raw control bytes and a document type of its own: each
    // is refused as a whole. The explicit length 3 keeps the leading zero byte, at which a plain
    // literal would end.
    const std::string cases[] = {"<userDefault><entry key=\"a\">1</entr", "", "<other/>", std::string("\0\1\2", 3),
                                 // an entity of the file's own DTD is never expanded
                                 "<!DOCTYPE userDefault [<!ENTITY e \"1\">]>"
                                 "<userDefault><entry key=\"a\">&e;</entry></userDefault>"};
    for (const std::string& content : cases) {
        // Destroyed before the bad file is planted, since the store of the last round could
        // otherwise write over it.
        eng::UserDefault::destroyInstance();
        ::unlink((path + ".bad").c_str());
        writeFile(path, content);
        std::vector<std::string> errors;
        // The sink refers to the local list of errors, so the old sink is put back right after the
        // load, before that list goes out of scope.
        auto old = eng::setLogSink([&](eng::LogPriority p, const std::string& s) {
            if (p == eng::LogPriority::Error) errors.push_back(s);
        });
        auto* ud = eng::UserDefault::getInstance();
        eng::setLogSink(old);
        EXPECT_FALSE(ud->hasKey("a"));
        EXPECT_FALSE(errors.empty());
        std::ifstream bad(path + ".bad", std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, content) << "the malformed file must be kept as it was";
        ud->setIntegerForKey("a", 1);  // a fresh file replaces it
        // Loads once more from disk, to show that the set above left a well-formed file behind.
        eng::UserDefault::destroyInstance();
        EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("a"), 1);
    }
}

TEST_F(UserDefaultTest, LeftoverTempFileFromACrashIsIgnored) {
    auto* ud = eng::UserDefault::getInstance();
    ud->setIntegerForKey("k", 5);
    // Holds 9 where the real file has 5, so a loader that took the temp file would give itself
    // away.
    writeFile(ud->filePath() + ".tmp", "<userDefault><entry key=\"k\">9");  // a write cut short
    eng::UserDefault::destroyInstance();
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("k"), 5);
}

// Child side of the crash test: writes forever until killed.
TEST(UserDefaultCrashChild, WriteLoop) {
    const char* w = std::getenv("QC_UD_CHILD_DIR");
    if (!w) GTEST_SKIP() << "only run as the crash test's child";
    eng::FileUtils::getInstance()->setWritablePath(w);
    auto* ud = eng::UserDefault::getInstance();
    const std::string pad(4000, 'p');
    // Goes on from the number on disk, so n keeps growing over all rounds of the parent and a lost
    // write shows up as a step back.
    for (int i = ud->getIntegerForKey("n", 0) + 1;; ++i) {
        // The parent relies on this order. Outside a frame each set is a write of its own, so a
        // kill between the two leaves pad one step ahead of n, never behind it.
        ud->setStringForKey("pad", pad + std::to_string(i));
        ud->setIntegerForKey("n", i);
    }
}

TEST_F(UserDefaultTest, KilledWriterNeverLeavesATornFile) {
    const std::string wdir = dir + "crash/";
    const std::string path = wdir + eng::UserDefault::fileName();
    int lastSeen = 0;
    for (int round = 0; round < 6; ++round) {
        std::string envDir = "QC_UD_CHILD_DIR=" + wdir;
        // posix_spawn takes null-terminated arrays of plain char pointers. They point into envDir
        // and filter, which therefore have to stay alive and unchanged until the call returns.
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(&envDir[0]);
        env.push_back(nullptr);
        std::string filter = "--gtest_filter=UserDefaultCrashChild.WriteLoop";
        // This link leads to the running test binary itself, so parent and child are the same
        // build.
        char* argv[] = {const_cast<char*>("/proc/self/exe"), &filter[0], nullptr};
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
        // Let it write a while (until the file exists), then kill it mid-write.
        for (int i = 0; i < 500 && !exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // From the second round on the file already exists and the loop above ends at once, so
        // this sleep alone gives the child its time. It grows from 20 to 85 ms, to spread the
        // kills over different moments of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 13 * round));
        kill(pid, SIGKILL);
        int status = 0;
        // kill only sends the signal. Waiting makes sure that the child is gone and no longer
        // writes when the file is read.
        waitpid(pid, &status, 0);

        // Destroy, set the path, then fetch: otherwise the parent would go on with values it
        // loaded in an earlier round.
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath(wdir);
        auto* ud = eng::UserDefault::getInstance();
        EXPECT_FALSE(exists(path + ".bad")) << "round " << round;
        int n = ud->getIntegerForKey("n", 0);
        EXPECT_GE(n, lastSeen) << "round " << round;
        std::string pad = ud->getStringForKey("pad");
        // The fixed part is 4000 characters, so a whole value is longer, and the digits behind it
        // are the child's loop number.
        ASSERT_GT(pad.size(), 4000u) << "round " << round;
        int padN = std::atoi(pad.c_str() + 4000);
        // With n = 41, a pad of 41 or 42 is fine; 40 would mean that an earlier write was lost
        // after a later one had been kept.
        EXPECT_TRUE(padN == n || padN == n + 1) << padN << " vs " << n;
        lastSeen = n;
    }
    // Rules out that the rounds passed with pad alone in the file and n never written.
    EXPECT_GT(lastSeen, 0);
}

// A director frame's settings are held and written once, at the frame's end.
TEST_F(UserDefaultTest, FrameWritesItsSettingsOnceAtItsEnd) {
    auto* ud = eng::UserDefault::getInstance();
    ud->setIntegerForKey("before", 1);  // outside a frame: at once
    // The set above has already counted, so the checks below compare against this number instead
    // of zero.
    const unsigned long start = ud->writeCount();
    EXPECT_GE(start, 1u);
    bool onDiskInFrame = true;
    unsigned long writesInFrame = 0;
    // The step below runs this inside its frame. The count and the file are sampled here, while
    // the frame is open, and judged after it has ended.
    eng::MainThreadQueue::post([&] {
        ud->setIntegerForKey("a", 1);
        ud->setStringForKey("b", "two");
        // The second set of a and the delete make four changes in all. They have to end in one
        // write that holds only the last state.
        ud->setIntegerForKey("a", 3);
        ud->deleteValueForKey("before");
        writesInFrame = ud->writeCount() - start;
        std::ifstream f(ud->filePath(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        onDiskInFrame = text.find("two") != std::string::npos;
    });
    eng::Director::getInstance()->step(1.f / 60.f);
    EXPECT_EQ(writesInFrame, 0u);
    EXPECT_FALSE(onDiskInFrame);
    // The step can return before the writer has finished, so the count and the file are valid only
    // after this wait.
    EXPECT_TRUE(ud->waitWritten());  // the store's writer writes the file the frame handed over
    EXPECT_EQ(ud->writeCount(), start + 1);
    eng::Director::getInstance()->step(1.f / 60.f);  // nothing set: no write
    EXPECT_TRUE(ud->waitWritten());
    EXPECT_EQ(ud->writeCount(), start + 1);

    // A reader of the file alone (no destroy: that would write what is held).
    std::ifstream f(ud->filePath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("two"), std::string::npos);
    EXPECT_EQ(text.find("before"), std::string::npos);
    eng::UserDefault::destroyInstance();
    ud = eng::UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("a"), 3);
    EXPECT_EQ(ud->getStringForKey("b"), "two");
    EXPECT_FALSE(ud->hasKey("before"));
    // The steps created a director, which the fixture does not take down.
    eng::Director::destroyInstance();
}

// Keys and values with every character the plain form carries come back.
TEST_F(UserDefaultTest, EscapedTextRoundTrips) {
    const std::string texts[] = {"a&b<c>d\"e'f", "tab\there", "line\nfeed", "  spaced  ", "]]>", "\xe4\xb8\xad"};
    auto* ud = eng::UserDefault::getInstance();
    // Each text is also part of its key, so it passes through an attribute as well as through
    // element text. The two need different care: a raw tab or line feed in an attribute is read
    // back as a space.
    for (const std::string& t : texts) ud->setStringForKey(("k" + t).c_str(), t);
    eng::UserDefault::destroyInstance();
    ud = eng::UserDefault::getInstance();
    for (const std::string& t : texts) EXPECT_EQ(ud->getStringForKey(("k" + t).c_str(), "missing"), t) << t;
}

// Child side of the frame kill test: frames that each set the frame number,
// a marker (renamed into place) after each frame has returned.
TEST(UserDefaultCrashChild, FrameLoop) {
    const char* w = std::getenv("QC_UD_FRAME_DIR");
    if (!w) GTEST_SKIP() << "only run as the frame kill test's child";
    eng::FileUtils::getInstance()->setWritablePath(w);
    auto* ud = eng::UserDefault::getInstance();
    const std::string pad(3000, 'p');
    const std::string marker = std::string(w) + "/frame-done";
    for (int i = 1;; ++i) {
        eng::MainThreadQueue::post([&, i] {
            ud->setStringForKey("pad", pad + std::to_string(i));
            ud->setIntegerForKey("frame", i);
        });
        // The marker follows only once the step has returned, so it names a frame whose settings
        // must survive.
        eng::Director::getInstance()->step(1.f / 60.f);
        writeFile(marker + ".tmp", std::to_string(i));
        // A rename replaces the old marker in one step, so the parent reads a whole number even if
        // the kill falls in between.
        std::rename((marker + ".tmp").c_str(), marker.c_str());
    }
}

TEST_F(UserDefaultTest, FrameSettingsSurviveAKillAfterTheFrame) {
    const std::string wdir = dir + "frames/";
    for (int round = 0; round < 4; ++round) {
        std::string envDir = "QC_UD_FRAME_DIR=" + wdir;
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(&envDir[0]);
        env.push_back(nullptr);
        std::string filter = "--gtest_filter=UserDefaultCrashChild.FrameLoop";
        char* argv[] = {const_cast<char*>("/proc/self/exe"), &filter[0], nullptr};
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
        // The marker is removed at the end of each round, so this waits for a frame of the new
        // child and not for a trace of the last one.
        for (int i = 0; i < 500 && !exists(wdir + "frame-done"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // From 15 to 48 ms, so that the kills meet different stages of a frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + 11 * round));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        std::ifstream m(wdir + "frame-done");
        int done = 0;
        m >> done;
        ASSERT_GT(done, 0);
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath(wdir);
        auto* ud = eng::UserDefault::getInstance();
        EXPECT_FALSE(exists(wdir + eng::UserDefault::fileName() + ".bad"));
        int frame = ud->getIntegerForKey("frame", 0);
        // The kill can fall after a frame has ended but before its marker is in place, so the
        // store may be ahead. With the marker at 37, 38 is fine and 36 is a lost frame.
        EXPECT_GE(frame, done) << "round " << round;
        // Both values were set in the same frame, so they have to carry the same number. The
        // one-step difference allowed for single writes does not apply here.
        EXPECT_EQ(std::atoi(ud->getStringForKey("pad").c_str() + 3000), frame);
        // The parent lets go of the store before the next child starts on the same file.
        eng::UserDefault::destroyInstance();
        ::unlink((wdir + "frame-done").c_str());
    }
}

// Child side of the self-kill test: values set outside a frame, then a
// frame changes, adds and deletes some, and the process kills itself at once
// (before the store's writer, which looks every few milliseconds, can write).
TEST(UserDefaultCrashChild, FrameThenSelfKill) {
    const char* w = std::getenv("QC_UD_SELFKILL_DIR");
    if (!w) GTEST_SKIP() << "only run as the self-kill test's child";
    eng::FileUtils::getInstance()->setWritablePath(w);
    auto* ud = eng::UserDefault::getInstance();
    // Set outside a frame and so written at once: the frame below then has one value to change and
    // one to delete that already exist on disk.
    ud->setIntegerForKey("k", 1);
    ud->setStringForKey("gone", "soon");
    eng::MainThreadQueue::post([&] {
        ud->setIntegerForKey("k", 2);
        ud->setStringForKey("odd", std::string("\x01\xff<&>", 5));
        ud->deleteValueForKey("gone");
    });
    // The process dies right after this returns, so only what the end of the frame has already
    // secured can survive.
    eng::Director::getInstance()->step(1.f / 60.f);
    ::kill(::getpid(), SIGKILL);
}

// Runs the self-kill child once in wdir; true when it died by SIGKILL.
bool runSelfKillChild(const std::string& wdir) {
    std::string envDir = "QC_UD_SELFKILL_DIR=" + wdir;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(&envDir[0]);
    env.push_back(nullptr);
    std::string filter = "--gtest_filter=UserDefaultCrashChild.FrameThenSelfKill";
    char* argv[] = {const_cast<char*>("/proc/self/exe"), &filter[0], nullptr};
    pid_t pid;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()) != 0) return false;
    // Nobody else kills this child, so the wait lasts until it ends by itself.
    int status = 0;
    waitpid(pid, &status, 0);
    // The signal number has a meaning only if a signal ended the process. A child that exits
    // normally, for example because its test was skipped, gives false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A file that cannot be opened reads as empty, just like an empty one.
std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The frame's values are in the journal when the file is not written yet:
// the next load takes them and writes the file.
TEST_F(UserDefaultTest, FrameHandedOverThenKilledIsLoadedFromTheJournal) {
    for (int round = 0; round < 3; ++round) {
        // A folder of its own for each round, so that no value from an earlier child can pass for
        // this one's.
        const std::string wdir = dir + "selfkill" + std::to_string(round) + "/";
        eng::UserDefault::destroyInstance();
        ASSERT_TRUE(runSelfKillChild(wdir));
        eng::FileUtils::getInstance()->setWritablePath(wdir);
        auto* ud = eng::UserDefault::getInstance();
        EXPECT_EQ(ud->getIntegerForKey("k"), 2) << "round " << round;
        EXPECT_EQ(ud->getStringForKey("odd"), std::string("\x01\xff<&>", 5));
        // The key was on disk before the frame, so the delete has to be recorded as well, or the
        // old entry would come back.
        EXPECT_FALSE(ud->hasKey("gone"));
        EXPECT_FALSE(exists(wdir + eng::UserDefault::fileName() + ".bad"));
        // ... and the file alone has them now.
        EXPECT_NE(readAll(ud->filePath()).find("<entry key=\"k\">2</entry>"), std::string::npos);
        eng::UserDefault::destroyInstance();
    }
}

// A journal record that does not check out is never loaded: the file (or
// the older record) is.
TEST_F(UserDefaultTest, DamagedJournalRecordIsIgnored) {
    const std::string wdir = dir + "damaged/";
    // No store may be open while the journal is being changed, so that the fetch below has to load
    // the damaged one.
    eng::UserDefault::destroyInstance();
    ASSERT_TRUE(runSelfKillChild(wdir));
    const std::string journal = wdir + eng::UserDefault::fileName() + ".journal";
    std::string bytes = readAll(journal);
    const std::string two = "<entry key=\"k\">2<";
    size_t at = bytes.find(two);
    // Without this text in the journal nothing would be damaged and the test would show nothing.
    ASSERT_NE(at, std::string::npos);
    // The pattern is 17 characters long and ends in "2<", so the digit is at offset 15. Each
    // occurrence is changed, and the length stays the same, so only a check of the content can
    // notice it.
    for (; at != std::string::npos; at = bytes.find(two, at + 1)) bytes[at + two.size() - 2] = '7';
    writeFile(journal, bytes);
    eng::FileUtils::getInstance()->setWritablePath(wdir);
    auto* ud = eng::UserDefault::getInstance();
    int k = ud->getIntegerForKey("k");
    // A 7 would mean that the damaged record was loaded; 1 is the value written before the frame.
    EXPECT_TRUE(k == 1 || k == 2) << k;  // 2 when the writer got to the file before the kill
    EXPECT_FALSE(exists(wdir + eng::UserDefault::fileName() + ".bad"));
}

// The document each set keeps up to date matches the values: random sets
// (plain, escaped and hex-encoded), changes between those forms and deletes,
// inside and outside frames, checked against a model after each reload.
TEST_F(UserDefaultTest, KeptDocumentFollowsRandomSetsAndDeletes) {
    const std::string values[] = {"1", "two", "a&b<c>\"", "line\nfeed", std::string("\x01\xfe", 2), "", "\xe4\xb8\xad"};
    const std::string keys[] = {"a", "b", "k&<", "m", std::string("\x02z", 2), "z", "tab\tkey"};
    std::map<std::string, std::string> model;
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        // A linear congruential step; unsigned overflow wraps by the rules of the language. The
        // low bits of such a generator repeat in short cycles, the lowest just alternates, so the
        // result is taken from bit 16 up.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    auto* ud = eng::UserDefault::getInstance();
    for (int round = 0; round < 8; ++round) {
        auto ops = [&] {
            for (int i = 0; i < 40; ++i) {
                // Both arrays have seven entries; the 7 here and in the choice of the value has to
                // change with them.
                const std::string& key = keys[next(7)];
                // About one operation in five is a delete, sometimes of a key that is not there,
                // which must change nothing.
                if (next(5) == 0) {
                    ud->deleteValueForKey(key.c_str());
                    model.erase(key);
                } else {
                    const std::string& value = values[next(7)];
                    ud->setStringForKey(key.c_str(), value);
                    model[key] = value;
                }
            }
        };
        // Odd rounds make their 40 changes within one frame, even rounds make them one by one
        // outside.
        if (round % 2) {
            eng::MainThreadQueue::post(ops);
            eng::Director::getInstance()->step(1.f / 60.f);
        } else {
            ops();
        }
        eng::UserDefault::destroyInstance();
        ud = eng::UserDefault::getInstance();
        // Goes over all keys and not just those in the model, so a deleted entry that comes back
        // is found too. The model is kept between rounds, as the file is.
        for (const std::string& key : keys) {
            auto it = model.find(key);
            EXPECT_EQ(ud->hasKey(key.c_str()), it != model.end()) << "round " << round << " key " << key;
            if (it != model.end()) {
                EXPECT_EQ(ud->getStringForKey(key.c_str(), "missing"), it->second) << key;
            }
        }
    }
    eng::Director::destroyInstance();
}

TEST(AudioEngineTest, RecordsEveryCallAndKeepsState) {
    // A fresh instance starts with an empty record, which the complete list of calls below depends
    // on.
    eng::AudioEngine::destroyInstance();
    auto* a = eng::AudioEngine::getInstance();
    a->preloadEffect("sound/btn.mp3");
    unsigned e1 = a->playEffect("sound/btn.mp3");
    unsigned e2 = a->playEffect("sound/deal.mp3", true);
    // Each play gets an id of its own, even while others run, and the first id is not 0.
    EXPECT_NE(e1, e2);
    EXPECT_NE(e1, 0u);
    a->stopEffect(e1);
    EXPECT_FALSE(a->isEffectPlaying(e1));
    EXPECT_TRUE(a->isEffectPlaying(e2));
    a->stopAllEffects();
    EXPECT_FALSE(a->isEffectPlaying(e2));

    a->playBackgroundMusic("sound/game_bg.mp3", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->stopBackgroundMusic(true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying()) << "resume after stop must not restart the music";

    // Volumes are limited to 0..1: 1.5 becomes 1 and -1 becomes 0.
    a->setEffectsVolume(1.5f);
    a->setBackgroundMusicVolume(-1.0f);
    EXPECT_EQ(a->getEffectsVolume(), 1.0f);
    EXPECT_EQ(a->getBackgroundMusicVolume(), 0.0f);

    // The record lists commands in the order they were made, including those without effect, such
    // as the resume after the stop. Queries like isEffectPlaying are not in it.
    auto calls = a->calls();
    std::vector<std::string> ops;
    for (const auto& c : calls) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"preloadEffect", "playEffect", "playEffect", "stopEffect",
                                             "stopAllEffects", "playBackgroundMusic", "pauseBackgroundMusic",
                                             "resumeBackgroundMusic", "stopBackgroundMusic",
                                             "resumeBackgroundMusic", "setEffectsVolume",
                                             "setBackgroundMusicVolume"}));
    // Positions in the list above, from 0: 2 is the looped effect, 3 the stop that names the first
    // id, and 5 the looped music.
    EXPECT_EQ(calls[2].path, "sound/deal.mp3");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].id, e1);
    EXPECT_TRUE(calls[5].loop);
    a->clearCalls();
    EXPECT_TRUE(a->calls().empty());
}

TEST(AudioEngineTest, TheRecordIsBounded) {
    eng::AudioEngine::destroyInstance();
    auto* a = eng::AudioEngine::getInstance();
    const size_t n = eng::AudioEngine::kMaxRecordedCalls;
    // Ten calls more than fit: e0 to e9 have to drop out, which leaves e10 at the front and e(n +
    // 9) at the back.
    for (size_t i = 0; i < n + 10; ++i) a->playEffect("e" + std::to_string(i));
    std::vector<eng::AudioCall> calls = a->calls();
    ASSERT_EQ(calls.size(), n);
    EXPECT_EQ(calls.front().path, "e10") << "the oldest calls go first";
    EXPECT_EQ(calls.back().path, "e" + std::to_string(n + 9));
    eng::AudioEngine::destroyInstance();
}
