// The session command as a whole: tools/run-session.sh with real demo
// services and the scripted client, each a process on loopback. Bounded in
// time; after every run no service it started is left.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct SessionRun {
    int status = -1;  // exit status, or -1 when it had to be killed
    std::string out;
    double seconds = 0;
};

// Runs the script in a process group of its own, stdout and stderr into one
// pipe; past the bound the group is killed.
SessionRun runSession(std::vector<std::string> args, int boundSec = 60) {
    args.insert(args.begin(), {"bash", QC_SOURCE_DIR "/tools/run-session.sh", "--no-build", "--build-dir",
                               QC_BINARY_DIR, "--web-port", "0", "--speed", "50"});
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execvp("bash", argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    close(fds[1]);
    SessionRun run;
    auto deadline = start + std::chrono::seconds(boundSec);
    for (;;) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        if (left <= 0) {
            kill(-pid, SIGKILL);
            break;
        }
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buf[4096];
        ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n <= 0) break;
        run.out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// The services the script says it started are gone.
void expectNothingLeft(const SessionRun& run) {
    int seen = 0;
    const std::string mark = "(pid ";
    for (size_t at = run.out.find(mark); at != std::string::npos; at = run.out.find(mark, at + 1)) {
        pid_t pid = std::atoi(run.out.c_str() + at + mark.size());
        ++seen;
        EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH) << "process " << pid << " is still there";
    }
    EXPECT_GT(seen, 0) << run.out;
}

void expectInOrder(const std::string& out, const std::vector<std::string>& milestones) {
    size_t at = 0;
    for (const std::string& m : milestones) {
        size_t found = out.find(m, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << m << "\n" << out;
        at = found + m.size();
    }
}

std::string clientTrail(const std::string& out) {
    std::istringstream in(out);
    std::string line, trail;
    while (std::getline(in, line))
        if (line.rfind("client: ", 0) == 0 && line.find("connected to") == std::string::npos &&
            line.find("heartbeat") == std::string::npos)
            trail += line + "\n";
    return trail;
}

// A loopback port held by a listening socket for the object's life.
class TakenPort {
public:
    TakenPort() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        listen(m_fd, 1);
        socklen_t len = sizeof(a);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~TakenPort() { close(m_fd); }
    std::string port() const { return std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
};

TEST(Session, ServerOnlySessionCompletesTheSameWayForTheSameSeed) {
    SessionRun first = runSession({"--server-only", "--seed", "5", "--hands", "2"});
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_LT(first.seconds, 30);
    expectInOrder(first.out, {"demo game server on 127.0.0.1:", "web services on 127.0.0.1:",
                              "server-only demo: the scripted client plays the session", "logged in", "table list of scene 11",
                              "scene counts:", "quick start in scene 11", "entered table 1101",
                              "table snapshot", "chat from Tester: Hello table", "hand 1 starts", "cards dealt:",
                              "rows submitted:", "finished arranging", "result: seat 0", "hand 2 starts",
                              "cards dealt:", "rows submitted:", "result: seat 0", "left the table",
                              "session: session complete"});
    expectNothingLeft(first);

    SessionRun second = runSession({"--server-only", "--seed", "5", "--hands", "2"});
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(clientTrail(first.out), clientTrail(second.out));
    SessionRun other = runSession({"--server-only", "--seed", "6", "--hands", "2"});
    ASSERT_EQ(other.status, 0) << other.out;
    EXPECT_NE(clientTrail(first.out), clientTrail(other.out));
}

TEST(Session, ServerClosingMidHandFailsTheCommandAndLeavesNothing) {
    SessionRun run = runSession({"--server-only", "--drop-in-hand", "1"});
    EXPECT_NE(run.status, 0) << run.out;
    expectInOrder(run.out, {"cards dealt:", "connection closed by the server in the middle of a hand", "FAILED"});
    EXPECT_LT(run.seconds, 30);
    expectNothingLeft(run);
}

TEST(Session, ServiceThatCannotStartStopsTheCommand) {
    struct Case {
        const char* option;
        const char* message;
    } cases[] = {
        {"--game-port", "the demo game server did not start: demo_server: cannot listen on 127.0.0.1:"},
        {"--web-port", "the web services did not start on port"},
    };
    for (const Case& c : cases) {
        TakenPort taken;
        SessionRun run = runSession({"--server-only", c.option, taken.port()});
        EXPECT_NE(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_LT(run.seconds, 20);
        expectNothingLeft(run);
    }
    // A data folder without the configuration.
    char dir[] = "/tmp/demo_data_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    SessionRun run = runSession({"--server-only", "--web-data", dir});
    rmdir(dir);
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("the demo web data is missing"), std::string::npos) << run.out;
    expectNothingLeft(run);
}

// The session as CI runs it: the client host on a real JVM against the demo
// services, a fixed seed, a short bound, the trail also in the log file.
TEST(Session, ClientHostPlaysTheWholeSession) {
    std::string logFile = std::string("/tmp/demo_session_") + std::to_string(getpid()) + ".log";
    SessionRun run = runSession({"--seed", "5", "--bound", "60", "--log", logFile});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_LT(run.seconds, 60);
    const std::vector<std::string> milestones = {
        "demo game server on 127.0.0.1:", "web services on 127.0.0.1:", "starting the client host",
        "host: scene: InitLayer", "event 208: configuration ready", "platform login of user",
        "event 102: login result 0", "host: scene: LoginLayer", "login screen: nickname Tester, coins 20000",
        "host: ticker: Welcome to the demo hall", "host: toast: Your daily bonus is waiting", "host: hall tapped",
        "host: scene: TableLayer", "host: hall: nickname Tester, coins 20000, online", "play type 1 tapped",
        "host: scene list: scene 11 Classic novice: 10 coins a point, 100~20000, fares 3; scene 12",
        "next fare in 01:0", "host: scene 11 tapped", "event 106: table entered", "host: scene: HostTable",
        "table snapshot", "hand 1 starts", "cards dealt:", "rows submitted:", "finished arranging", "comparison ended:",
        "result line 0: Tester (own), 8 cards", "result panel counts down at 9 s; next tapped", "result panel closed",
        "leaving the table", "host: scene: TableLayer", "host: hall: nickname Tester",
        "host: options: shake on, power saving off, auto on, music 0.50, effects 0.50",
        "host: options closed by a tap outside", "host: scene: RankListLayer", "host: rankings (RankListLayer), coins: medal 1",
        "host: rankings: own coin rank 17, points rank 42", "host: rankings, level: medal 1",
        "host: rankings: a claim for another's star: Only", "host: scene: ShopLayer",
        "host: shop (ShopLayer): 10,000 coins, 6", "host: shop (ShopLayer): 60,000 coins, 12.5, badge x7",
        "host: shop: bought one 10,000 coins; the Java side got pay(", "host: back in the hall from the side screens",
        // The information centre and free coins.
        "host: information centre (SelfInfoLayer): nickname Tester, ID:10001, coins",
        "host: information centre after the change (205): nickname Tester2",
        "host: information centre after the change (205): head head_5.png", "host: scene: FreeCoinLayer",
        "host: free coins (FreeCoinLayer) row 3: Daily login", "host: free coins, relief page 1: grants left",
        "host: back in the hall from the information centre and free coins",
        "host: session complete", "session: session complete"};
    expectInOrder(run.out, milestones);
    std::ifstream in(logFile);
    std::stringstream logged;
    logged << in.rdbuf();
    std::remove(logFile.c_str());
    expectInOrder(logged.str(), milestones);
    expectNothingLeft(run);
}

// Two hands: the server's pause after a result outlasts the host's
// comparison and result panel, so each hand ends on its panel.
TEST(Session, ClientHostPlaysTwoHandsEachWithItsPanel) {
    SessionRun run = runSession({"--seed", "5", "--hands", "2", "--bound", "90"}, 100);
    ASSERT_EQ(run.status, 0) << run.out;
    expectInOrder(run.out, {"host: hand 1 starts", "host: comparison ended:", "host: result line 0: Tester (own)",
                            "next tapped", "host: result panel closed", "host: hand 2 starts",
                            "host: comparison ended:", "host: result line 0: Tester (own)", "next tapped",
                            "host: result panel closed", "host: leaving the table", "host: session complete"});
    expectNothingLeft(run);
}

TEST(Session, ServerClosingMidHandEndsTheHostWithEvent108) {
    std::string logFile = std::string("/tmp/demo_drop_") + std::to_string(getpid()) + ".log";
    SessionRun run = runSession({"--drop-in-hand", "1", "--bound", "60", "--log", logFile});
    EXPECT_NE(run.status, 0) << run.out;
    // The table's replies and the lost connection reach the host by different
    // queues, so only the lost connection's order is fixed.
    expectInOrder(run.out, {"host: scene: HostTable", "event 108: the connection to the game server is lost",
                            "FAILED"});
    std::ifstream in(logFile);
    std::stringstream logged;
    logged << in.rdbuf();
    std::remove(logFile.c_str());
    EXPECT_NE(logged.str().find("dropping Tester in the middle of hand 1"), std::string::npos) << logged.str();
    EXPECT_LT(run.seconds, 40);
    expectNothingLeft(run);
}

}  // namespace
