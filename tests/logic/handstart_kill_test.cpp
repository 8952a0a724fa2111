// The settings a hand start writes are on disk once its frame has returned:
// a child process runs the frame and is killed with SIGKILL right after.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Classes/CGameLogic.h"
#include "LogicEnv.h"
#include "core/config/GameInfoSave.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

// A day number counted from the epoch; the child's clock is set to noon of it, and play_game_time
// must hold the same number.
const int64_t kDay = 20123;

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Child side: one hand-start frame, a marker file, then it waits to be killed.
TEST(HandStartKillChild, FrameThenWait) {
    // An ordinary run has no such variable and skips this test; the parent sets it for the child
    // alone.
    const char* dir = std::getenv("QC_HANDSTART_DIR");
    if (!dir) GTEST_SKIP() << "only run as the kill test's child";
    eng::FileUtils::getInstance()->setWritablePath(dir);
    eng::Clock::set((kDay * 86400 + 43200) * 1000000LL);
    CGameLogic* logic = new CGameLogic();
    logic->SetLoop(true);
    logic->onGameStart();
    logic->update(0.016f);
    // Created only after update() has returned, so once the parent sees the file, the frame is
    // over.
    int fd = ::open((std::string(dir) + "/frame-done").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ::close(fd);
    // Longer than the parent's wait of at most 1000 * 5 ms = 5 seconds, so the child is still
    // running when the signal comes.
    std::this_thread::sleep_for(std::chrono::seconds(20));
}

TEST(HandStartKill, SettingsOfTheFrameSurviveSigkill) {
    LogicEnv env;
    ASSERT_FALSE(env.dir.empty());
    // Drops any settings held in memory, so the values read at the end come from the folder the
    // child wrote to.
    eng::UserDefault::destroyInstance();
    std::string envDir = "QC_HANDSTART_DIR=" + env.dir;
    std::vector<char*> childEnv;
    for (char** e = environ; *e; ++e) childEnv.push_back(*e);
    childEnv.push_back(&envDir[0]);
    childEnv.push_back(nullptr);
    std::string filter = "--gtest_filter=HandStartKillChild.FrameThenWait";
    // Starts this same test program again, with the filter choosing the child's test.
    char* argv[] = {const_cast<char*>("/proc/self/exe"), &filter[0], nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, childEnv.data()), 0);
    for (int i = 0; i < 1000 && !exists(env.dir + "/frame-done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit could have written the settings on the way out, so only death by SIGKILL
    // proves that the frame itself saved them.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before it was killed";
    ASSERT_TRUE(exists(env.dir + "/frame-done"));

    eng::FileUtils::getInstance()->setWritablePath(env.dir);
    // The folder was empty at the start, so one hand gives exactly 1.
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("game_num", 0), 1);
    EXPECT_EQ(GameInfoSave::instance()->getIntegerForKey("play_game_time", 0), kDay);
}

}  // namespace
