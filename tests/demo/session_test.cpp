// The session command as a whole: tools/run-session.sh with real demo
// services, the scripted client or the client host, each a process on
// loopback. Bounded in time; after every run no service it started is left,
// nor its work folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What runScript hands back once the script has been reaped. The checks below work on out as plain
// text, so every test asserts on the printed trail rather than on anything inside the script.
struct SessionRun {
    int status = -1;  // exit status, or -1 when it ended by a signal or had to be killed
    // stdout and stderr together, in the order they reached the shared pipe.
    std::string out;
    // Wall time from just before the fork until the script was reaped, so it includes the shutdown
    // as well as the session.
    double seconds = 0;
};

// Told each time more output came: the script's pid and all its output so far.
using OnOutput = std::function<void(pid_t, const std::string&)>;

// Runs the script in a process group of its own (from cwd when given),
// stdout and stderr into one pipe; past the bound the group is killed.
SessionRun runScript(std::vector<std::string> args, int boundSec = 60, const OnOutput& onOutput = {},
                     const std::string& cwd = "") {
    // args is the function's own copy, so the caller's vector is untouched. "bash" becomes
    // argv[0], the script's path argv[1], and the caller's options follow from argv[2].
    args.insert(args.begin(), {"bash", QC_SOURCE_DIR "/tools/run-session.sh"});
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Child and parent both set the group, since either may run first after the fork.
        // Whichever wins, the group exists before anything is sent to -pid.
        setpgid(0, 0);
        // A failed chdir shows up as exit status 126, apart from the 127 of a failed exec and from
        // the 0, 1 and 2 the tests expect of the script.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // execvp wants a null-ended array of writable char pointers. They point into the strings
        // of args, which this process keeps until the exec replaces it.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execvp("bash", argv.data());
        // Reached only when the exec failed. _exit skips the exit handlers and stream buffers
        // copied from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // The result is not checked: once the child has called exec this call fails, but by then the
    // child has set its group itself.
    setpgid(pid, pid);
    // The parent has to drop its write end, or read would never report end of file and each run
    // would last until its bound.
    close(fds[1]);
    SessionRun run;
    auto deadline = start + std::chrono::seconds(boundSec);
    for (;;) {
        // Worked out anew on each pass from a fixed deadline, so a script that keeps printing
        // can't stretch its bound.
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        if (left <= 0) {
            ADD_FAILURE() << "the command did not end within " << boundSec << " s";
            // The negative pid reaches the whole group, the script and what it started in that
            // group. The waitpid below then sees a death by signal, so status becomes -1.
            kill(-pid, SIGKILL);
            break;
        }
        pollfd p = {fds[0], POLLIN, 0};
        // Both a timeout (0) and an interrupted poll (-1) go back to the top, where the deadline
        // decides whether to go on.
        if (poll(&p, 1, left) <= 0) continue;
        char buf[4096];
        ssize_t n = read(fds[0], buf, sizeof(buf));
        // End of file comes when the last process holding the write end has closed it, not when
        // the script exits: a child that inherited the pipe and outlives the script keeps this
        // loop reading.
        if (n <= 0) break;
        run.out.append(buf, static_cast<size_t>(n));
        // The callback gets everything so far, not just this chunk, so a text split over two reads
        // is still found, and a text already seen is there again on the next call.
        if (onOutput) onOutput(pid, run.out);
    }
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    // A death by signal gives -1, whichever signal it was; a test that kills the script itself
    // expects exactly that.
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// The script on the tests' build, fast; later arguments win.
SessionRun runSession(std::vector<std::string> args, int boundSec = 60, const OnOutput& onOutput = {},
                      const std::string& cwd = "") {
    // The defaults go in front so that a test can override them: {"--speed", "1"} becomes "...
    // --speed 50 --speed 1", and the 1 counts.
    args.insert(args.begin(), {"--no-build", "--build-dir", QC_BINARY_DIR, "--speed", "50"});
    return runScript(args, boundSec, onOutput, cwd);
}

// A match anywhere counts, also in the middle of a word or line; startsALine is there for when the
// position matters.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file that can't be opened gives an empty string and no error, so a missing log shows up as a
// failed check on its content.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads the number after each "(pid " in the output; atoi stops at the first character that is no
// digit, so "(pid 4711)" gives 4711. Services and clients are collected alike if they are
// announced this way.
std::vector<pid_t> startedPids(const std::string& out) {
    std::vector<pid_t> pids;
    const std::string mark = "(pid ";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
        pids.push_back(std::atoi(out.c_str() + at + mark.size()));
    return pids;
}

// The rest of each line after the prefix, in order.
std::vector<std::string> valuesAfter(const std::string& text, const std::string& prefix) {
    // The prefix may stand anywhere in a line, so "client 1 started (pid " also works behind a
    // "session: " at the front.
    std::vector<std::string> found;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const size_t from = at + prefix.size();
        // On a last line without a newline, find gives npos and the count becomes huge; substr
        // cuts it at the end of the text, so the rest of the line is still returned.
        found.push_back(text.substr(from, text.find('\n', from) - from));
    }
    return found;
}

// The first word of a text.
std::string word(const std::string& text) { return text.substr(0, text.find_first_of(" \n")); }

// Empty when the script never named its folder, which expectNothingLeft treats as a failure.
std::string workFolder(const std::string& out) {
    const std::vector<std::string> w = valuesAfter(out, "session: work folder ");
    return w.empty() ? "" : word(w[0]);
}

// The users the demo server logged in, as its log says.
std::vector<std::string> serverLogins(const std::string& logged) {
    // A line ending in "user 10001 (Tester) logged in" adds "10001". Repeats are kept, so a size
    // check also catches a user who logged in twice.
    std::vector<std::string> users;
    for (const std::string& rest : valuesAfter(logged, "server: demo_server: user "))
        if (has(rest, " (Tester) logged in")) users.push_back(word(rest));
    return users;
}

// rfind with position 0 tests only the very start of the text; the second half covers later lines.
// A plain has would not do for "session: ", since "run-session: " contains it.
bool startsALine(const std::string& text, const std::string& part) {
    return text.rfind(part, 0) == 0 || has(text, "\n" + part);
}

// Signal 0 is never delivered, it only asks whether the process exists. Any error but ESRCH, such
// as missing permission, counts as still there, and so does a dead process nobody has reaped.
bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// The services the script says it started are gone, and so is its work
// folder (within waitMs, for what dies after the script).
void expectNothingLeft(const SessionRun& run, int waitMs = 0) {
    // The pids and the folder come from the script's own output, so this works only for runs that
    // got as far as starting a service.
    const std::vector<pid_t> pids = startedPids(run.out);
    // Without this check and the one on the folder, a run that printed neither would pass with
    // nothing looked at.
    EXPECT_FALSE(pids.empty()) << run.out;
    const std::string work = workFolder(run.out);
    EXPECT_FALSE(work.empty()) << run.out;
    auto allGone = [&] {
        for (pid_t p : pids)
            if (!gone(p)) return false;
        return !fs::exists(work);
    };
    // With waitMs 0 the loop is skipped and the state is judged at once. With 5000 there are at
    // most 100 sleeps of 50 ms, ending early as soon as all is gone.
    for (int waited = 0; waited < waitMs && !allGone(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Checked again one by one after the wait, so that a failure names the process or folder that
    // stayed.
    for (pid_t p : pids) EXPECT_TRUE(gone(p)) << "process " << p << " is still there";
    EXPECT_FALSE(fs::exists(work)) << work << " is still there";
}

// Each search starts behind the end of the match before it, so a text listed twice must occur
// twice, while other lines may stand between. A missing text ends this helper through ASSERT, but
// the calling test goes on.
void expectInOrder(const std::string& out, const std::vector<std::string>& milestones) {
    size_t at = 0;
    for (const std::string& m : milestones) {
        size_t found = out.find(m, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << m << "\n" << out;
        at = found + m.size();
    }
}

// Reduces the output to the scripted client's own lines, to compare two runs as text. Lines on
// connecting and heartbeats are dropped, so the comparison doesn't depend on them.
std::string clientTrail(const std::string& out) {
    std::istringstream in(out);
    std::string line, trail;
    while (std::getline(in, line))
        if (line.rfind("client: ", 0) == 0 && !has(line, "connected to") && !has(line, "heartbeat"))
            trail += line + "\n";
    return trail;
}

// Splits at white space and forgets the order, so a hand shown sorted equals the same hand as
// dealt. A multiset keeps duplicates, so a card held twice must be there twice on both sides.
std::multiset<std::string> cardSet(const std::string& cards) {
    std::istringstream in(cards);
    std::multiset<std::string> set;
    for (std::string c; in >> c;) set.insert(c);
    return set;
}

// Calls action once, the first time the output holds the text.
OnOutput onceWhen(const std::string& text, std::function<void(pid_t, const std::string&)> action) {
    // The flag lives behind a shared_ptr because std::function copies its lambda: all copies share
    // one flag, and the action can't run again from another copy.
    auto done = std::make_shared<bool>(false);
    return [=](pid_t pid, const std::string& out) {
        // The output only grows, so once the text is in it every later call would match too; the
        // flag is what keeps the action from repeating.
        if (*done || !has(out, text)) return;
        *done = true;
        action(pid, out);
    };
}

// A fresh folder under /tmp, deleted with its contents when the object goes out of scope, so logs
// in it must be read before the test ends.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/session_test_XXXXXX";
        m_path = mkdtemp(tmpl) ? tmpl : "";
    }
    ~TempDir() { fs::remove_all(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A loopback port held by a listening socket for the object's life.
class TakenPort {
public:
    TakenPort() {
        // The address is zeroed, so bind is asked for port 0 and the kernel picks a free one;
        // getsockname then fills in the number chosen. Reading it before the bind would give 0.
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        // The socket listens but nothing accepts; holding the port is all that is wanted.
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

// A web peer process of the build on a free port of its own choosing.
class RunningWebPeer {
public:
    // Starts the peer and waits for the first line it prints, which names its port. If anything
    // fails on the way, port() stays 0, and the caller has to check for that.
    explicit RunningWebPeer(const std::string& dataDir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execl(QC_BINARY_DIR "/tests/peers/web_peer", "web_peer", "--data", dataDir.c_str(), nullptr);
            _exit(127);
        }
        // Needed for end of file to be seen when the peer dies or can't be executed; otherwise the
        // loop below would wait for its timeout.
        close(fds[1]);
        std::string out;
        char buf[256];
        pollfd p = {fds[0], POLLIN, 0};
        // Ends at the first newline, at end of file, or after 5 s without output. The 5 s start
        // again with each chunk.
        while (!has(out, "\n") && poll(&p, 1, 5000) > 0) {
            ssize_t n = read(fds[0], buf, sizeof(buf));
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        // 13 is the length of "listening on ", so "listening on 8080" gives 8080.
        if (out.rfind("listening on ", 0) == 0) m_port = std::atoi(out.c_str() + 13);
    }
    ~RunningWebPeer() {
        // More than a shortcut: with m_pid still -1, kill(-1, ...) would signal every process this
        // user may signal.
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        // Waiting for the end leaves no dead child behind, and the peer's port is no longer held
        // by it when the test goes on.
        waitpid(m_pid, nullptr, 0);
    }
    int port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// The demo web data with the game servers left out of the configuration.
std::string dataWithoutServers(const TempDir& dir) {
    // Works on a copy in the test's own folder, so the demo data in the source tree, which other
    // tests use, stays as it is.
    const std::string data = dir.path() + "/data";
    fs::copy(QC_SOURCE_DIR "/tests/peers/demo-data", data, fs::copy_options::recursive);
    const std::string cfg = data + "/config/1_V1.xml";
    std::string text = readFile(cfg);
    const size_t from = text.find("<servers>"), to = text.find("</servers>");
    // An empty result means the tags were not found; going on with npos would cut at the wrong
    // place. The caller asserts on it.
    if (from == std::string::npos || to == std::string::npos) return "";
    // 10 is the length of "</servers>", so the closing tag goes too and the rest of the XML stays
    // balanced.
    text.erase(from, to + 10 - from);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before a service reads it.
    std::ofstream(cfg) << text;
    return data;
}

// Three runs: two with seed 5 must give the same client trail, one with seed 6 a different one.
// The last shows that the seed has an effect; without it, a trail that never varies would pass.
TEST(Session, ServerOnlySessionCompletesTheSameWayForTheSameSeed) {
    SessionRun first = runSession({"--server-only", "--seed", "5", "--hands", "2"});
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_LT(first.seconds, 30);
    // "cards dealt:" and "rows submitted:" are listed once per hand, and since the search only
    // moves forward, the second pair has to come after "hand 2 starts".
    expectInOrder(first.out, {"demo game server on 127.0.0.1:", "web services on 127.0.0.1:",
                              "server-only demo: the scripted client plays the session", "logged in", "table list of scene 11",
                              "scene counts:", "quick start in scene 11", "entered table 1101",
                              "table snapshot", "chat from Tester: Hello table", "hand 1 starts", "cards dealt:",
                              "rows submitted:", "finished arranging", "result: seat 0", "hand 2 starts",
                              "cards dealt:", "rows submitted:", "result: seat 0", "left the table",
                              "session: client 1 (user 10001) complete", "session: session complete"});
    expectNothingLeft(first);

    SessionRun second = runSession({"--server-only", "--seed", "5", "--hands", "2"});
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(clientTrail(first.out), clientTrail(second.out));
    SessionRun other = runSession({"--server-only", "--seed", "6", "--hands", "2"});
    ASSERT_EQ(other.status, 0) << other.out;
    EXPECT_NE(clientTrail(first.out), clientTrail(other.out));
}

TEST(Session, ServerClosingMidHandFailsTheCommandAndLeavesNothing) {
    // The drop is asked for in hand 1, so a hand is sure to be open: the milestones want the cards
    // dealt first and the closed connection after.
    SessionRun run = runSession({"--server-only", "--drop-in-hand", "1"});
    EXPECT_EQ(run.status, 1) << run.out;
    expectInOrder(run.out, {"cards dealt:", "connection closed by the server in the middle of a hand",
                            "FAILED: client 1 (user 10001) lost the connection"});
    EXPECT_LT(run.seconds, 30);
    expectNothingLeft(run);
}

// Each service in turn is given a port already in use. The command must name the one that failed,
// exit with 1 and clear away whatever it had started before that.
TEST(Session, ServiceThatCannotStartStopsTheCommand) {
    struct Case {
        const char* option;
        const char* message;
    } cases[] = {
        {"--game-port", "the demo game server did not start: demo_server: cannot listen on 127.0.0.1:"},
        {"--web-port", "the web services did not start on port"},
    };
    for (const Case& c : cases) {
        // Made anew for each case and held until the end of the pass, so the port stays taken for
        // the whole run.
        TakenPort taken;
        SessionRun run = runSession({"--server-only", c.option, taken.port()});
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(has(run.out, c.message)) << run.out;
        EXPECT_LT(run.seconds, 20);
        expectNothingLeft(run);
    }
    // A port another web peer listens on is not shared with it.
    RunningWebPeer other(QC_SOURCE_DIR "/tests/peers/demo-data");
    // Without a peer really listening there would be no clash, and the run below would test
    // nothing.
    ASSERT_GT(other.port(), 0);
    SessionRun run = runSession({"--server-only", "--web-port", std::to_string(other.port())});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(has(run.out, "the web services did not start on port")) << run.out;
    expectNothingLeft(run);
}

// The session as CI runs it: the client host on a real JVM against the demo
// services, a fixed seed, a short bound, the trail also in the log file
// named relative to the folder the command starts in.
TEST(Session, ClientHostPlaysTheWholeSession) {
    // Serves as the script's working folder, so the relative name "session.log" must turn up here;
    // it is read back from this path further down.
    TempDir dir;
    SessionRun run = runSession({"--seed", "5", "--bound", "60", "--log", "session.log"}, 60, {}, dir.path());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_LT(run.seconds, 60);
    // Kept in a variable because the same sequence is looked for twice, on the terminal and in the
    // log file.
    const std::vector<std::string> milestones = {
        "demo game server on 127.0.0.1:", "web services on 127.0.0.1:", "starting the client host",
        "host: scene: init (InitLayer)", "event 208: configuration ready", "platform login of user 10001",
        "event 102: login result 0", "host: scene: login (LoginLayer)", "login screen: nickname Tester, coins 20000",
        "host: ticker: Welcome to the demo hall", "host: toast: Your daily bonus is waiting", "host: hall tapped",
        "host: scene: hall (TableLayer)", "host: welcome gift: fare 2, coins 3000",
        "host: seven-day gift: day 3, coins 1500", "host: ladder: keep days 3, reward 500",
        "host: event 111: attendance award 600",
        "host: match: players to start 64, admission 5000, entry fee 1000, first prize 50000 coins , 20 fares",
        "host: match: signed up, 12/64", "host: match: cancelled; cooling: Sign up (60), sign-up disabled",
        "host: match closed by the back key",
        "host: hall: nickname Tester, coins 20000, online", "play type 1 tapped",
        "host: scene list: scene 11 Classic novice: 10 coins a point, 100~20000, fares 3; scene 12",
        "next fare in 01:0", "host: scene 11 tapped", "event 106: table entered", "host: scene: table (HostTable)",
        "table snapshot", "hand 1 starts: you are seat 0 at table ", "cards dealt:", "rows submitted:",
        "finished arranging", "comparison ended:", "your rows against seat 1 (", "your rows against seat 2 (",
        "your rows against seat 3 (", "result: seat 0 total", "host: coins: 20000 before, ",
        "result line 0: Tester (own), 8 cards", "result panel counts down at 9 s; next tapped", "result panel closed",
        // After the hand: a phrase by the chat panel, shown in the own bubble.
        "host: chat panel opened: 7 phrases", "host: phrase tapped: Hello everyone!; the panel closed",
        "host: own bubble: HELLO EVERYONE!",
        "host: options panel dragged open", "leaving the table", "host: scene: hall (TableLayer)", "host: hall: nickname Tester",
        "host: options: shake on, power saving off, auto on, music 0.50, effects 0.50",
        "host: options closed by a tap outside", "host: scene: rankings (RankListLayer)",
        "host: rankings (RankListLayer), coins: medal 1", "host: rankings: own coin rank 17, points rank 42",
        "host: rankings, level: medal 1", "host: rankings: a claim for another's star: Only",
        "host: scene: shop (ShopLayer)", "host: shop (ShopLayer): 10,000 coins, 6",
        "host: shop (ShopLayer): 60,000 coins, 12.5, badge x7",
        "host: shop: bought one 10,000 coins; the Java side got pay(", "host: back in the hall from the side screens",
        // The information centre and free coins.
        "host: scene: information centre (SelfInfoLayer)",
        "host: information centre (SelfInfoLayer): nickname Tester, ID:10001, coins",
        "host: information centre after the change (205): nickname Tester2",
        "host: information centre after the change (205): head head_5.png", "host: scene: free coins (FreeCoinLayer)",
        "host: free coins (FreeCoinLayer) row 3: Daily login", "host: free coins, relief page 1: grants left",
        "host: free coins, ladder: longest ", "host: free coins, ladder closed by the back key: yes",
        "host: back in the hall from the information centre and free coins",
        "host: mail (MailLayer), system: mail 501; mail 502", "host: mail, coins: mail 601",
        "host: mail: deleted mail 601", "host: mail, reloaded: mail 501; mail 502",
        "host: help (HelpDetailLayer): page 1 of 4", "host: help: dragged to page 2",
        "host: back in the hall from the mail and help",
        "host: session complete", "session: client 1 (user 10001) complete", "session: session complete"};
    expectInOrder(run.out, milestones);
    // The seat heads: free seats, filled by the snapshot, the own head at
    // view seat 0, a robot's seat freed and filled between hands; after the
    // result panel a robot's detail.
    expectInOrder(run.out, {"host: heads: seat 0 free seat, seat 1 free seat, seat 2 free seat, seat 3 free seat",
                            "host: table snapshot: labels Stake ", "/row, Ticket ",
                            "host: heads: seat 0 Tester, seat 1 ", "host: own head at view seat 0: seat 0 Tester",
                            "empty\n", "host: heads: seat 0 Tester", "result panel closed",
                            "host: tapped the head of seat", "host: popup: nickname ", ", win rate ",
                            "host: popup closed by a tap outside it", "host: own bubble: ", "leaving the table"});
    // Around the hand: the task counter and its toast, the hand's notice in
    // the banner, then the table task's banner; the time gift tapped open in
    // the first hand and granted; the table task's result after the hand.
    expectInOrder(run.out, {"host: scene: table (HostTable)", "host: toast: Play 5 hands to win 500 coins: 0 played, 5 to go.",
                            "host: task counter: 0/5", "host: hand 1 starts", "host: banner: Hand 1 at Classic novice ",
                            "host: task banner: Table task: win this hand", "leaving the table"});
    expectInOrder(run.out, {"host: hand 1 starts", "host: time gift ready: Open!", "host: time gift tapped open",
                            "host: toast: Time gift: 100 coins!", "host: time gift granted: coins fly to the purse; next gift in 1200 s",
                            "host: comparison ended:", "leaving the table"});
    expectInOrder(run.out, {"host: hand 1 starts", "host: table task result: fares ", "leaving the table"});
    // After the hands: the hand-count task's toast and the scene's pay offer.
    expectInOrder(run.out, {"host: tapped the hand-count task and more coins",
                            "host: toast: Play 5 hands to win 1 fares and 500 coins: ", "host: pay offer: {",
                            "\"goodsid\":\"2001\"", "leaving the table"});
    EXPECT_TRUE(has(run.out, "host: table task reward flies to the middle") ||
                has(run.out, "host: toast: Table task missed this hand"));
    // Each row's outcome against each seat, the shots and specials, the coins.
    for (const std::string& rows : valuesAfter(run.out, "host: your rows against seat ")) {
        // Drops the seat and name up to the first ": ". A rest such as "1 (Name): front won,
        // middle lost, back tied" leaves three parts at the commas, checked against front, middle
        // and back in that order.
        const std::string outcome = rows.substr(rows.find(": ") + 2);
        if (has(outcome, "not compared")) continue;
        std::istringstream parts(outcome);
        int n = 0;
        for (std::string part; std::getline(parts, part, ',');) {
            static const char* const kRows[] = {"front ", "middle ", "back "};
            // Also guards kRows, which has three entries: a fourth part stops the test before the
            // index runs past the end.
            ASSERT_LT(n, 3) << rows;
            EXPECT_TRUE(has(part, kRows[n]) && (has(part, " won") || has(part, " lost") || has(part, " tied"))) << rows;
            ++n;
        }
        // Catches a line with fewer than three parts, which the loop alone would let pass.
        EXPECT_EQ(n, 3) << rows;
    }
    EXPECT_TRUE(has(run.out, "no shots, no special hands") || has(run.out, "host: shot: ") ||
                has(run.out, "host: special hand "));
    const std::vector<std::string> coins = valuesAfter(run.out, "host: coins: 20000 before, ");
    // One hand is played, so there is exactly one coins line; the assert also makes coins[0] valid
    // below.
    ASSERT_EQ(coins.size(), 1u) << run.out;
    EXPECT_TRUE(has(coins[0], " after, table fee ")) << coins[0];
    // The fee is the last word of the line, found from the last space: "... table fee 50" gives
    // 50. Text that is no number gives 0 and fails.
    EXPECT_GT(std::atoi(coins[0].substr(coins[0].rfind(' ') + 1).c_str()), 0) << coins[0];
    // Engine lines belong in the log file, where they are looked for below; on the terminal they
    // appear only with --verbose.
    EXPECT_FALSE(has(run.out, " engine: [")) << "engine lines on the terminal";

    const std::string logged = readFile(dir.path() + "/session.log");
    expectInOrder(logged, milestones);
    EXPECT_TRUE(has(logged, "host engine: [I] ")) << "the engine's lines are not in the log";
    // The activity list comes from this run's web services, not a fixed port.
    EXPECT_TRUE(has(logged, "web: /active?")) << logged;
    // The rows the host placed by its taps are the rows the server took.
    expectInOrder(run.out, {"host: first suggestion tapped", "host: rows placed: [", "host: rows submitted: ["});
    const size_t at = run.out.find("host: rows placed: ");
    ASSERT_NE(at, std::string::npos);
    // 19 is the length of "host: rows placed: ". What is left of the line, the rows as the host
    // printed them, must appear unchanged behind "seat 0 submitted: " in the log.
    const std::string rows = run.out.substr(at + 19, run.out.find('\n', at) - at - 19);
    EXPECT_NE(logged.find("seat 0 submitted: " + rows), std::string::npos) << rows;
    expectNothingLeft(run);
    // The host's frame summary ends its trail (not every run sees a deal's
    // animation end before the next step cuts it, so that kind is not asked for).
    expectInOrder(run.out, {"host: session complete", "host: frames: ", "host: slow frame 1: ", "host: slow frame 3: ",
                            "host: slowest hand start frame: ", "host: slowest deal frame: "});
}

// Two hands: the server's pause after a result outlasts the host's
// comparison and result panel, so each hand ends on its panel.
TEST(Session, ClientHostPlaysTwoHandsEachWithItsPanel) {
    // The outer bound of 100 s is above the script's own 90 s, so a session that hangs is ended
    // and reported by the script before runScript kills the group.
    SessionRun run = runSession({"--seed", "5", "--hands", "2", "--bound", "90"}, 100);
    ASSERT_EQ(run.status, 0) << run.out;
    expectInOrder(run.out, {"host: hand 1 starts", "host: comparison ended:", "host: result line 0: Tester (own)",
                            "next tapped", "host: result panel closed", "host: hand 2 starts",
                            "host: comparison ended:", "host: result line 0: Tester (own)", "next tapped",
                            "host: result panel closed", "host: leaving the table", "host: session complete"});
    expectNothingLeft(run);
}

// Here the client host loses its server in hand 1. The command must end with 1, well under its 60
// s bound, which shows that it reacted to the lost connection and did not wait.
TEST(Session, ServerClosingMidHandEndsTheHostWithEvent108) {
    TempDir dir;
    const std::string logFile = dir.path() + "/drop.log";
    SessionRun run = runSession({"--drop-in-hand", "1", "--bound", "60", "--log", logFile});
    EXPECT_EQ(run.status, 1) << run.out;
    // The table's replies and the lost connection reach the host by different
    // queues, so only the lost connection's order is fixed.
    expectInOrder(run.out, {"host: scene: table", "event 108: the connection to the game server is lost",
                            "FAILED: client 1 (user 10001) lost the connection"});
    EXPECT_TRUE(has(readFile(logFile), "dropping Tester in the middle of hand 1"));
    EXPECT_LT(run.seconds, 40);
    expectNothingLeft(run);
}

TEST(Session, TwoCommandsAtOnceKeepToTheirOwnServices) {
    TempDir dir;
    const std::string logs[2] = {dir.path() + "/a.log", dir.path() + "/b.log"};
    SessionRun runs[2];
    // Each thread writes its own element of runs, and neither is read before the join, so no lock
    // is needed.
    std::thread other([&] { runs[1] = runSession({"--seed", "3", "--log", logs[1]}); });
    runs[0] = runSession({"--seed", "2", "--log", logs[0]});
    other.join();
    std::string deals[2], webPorts[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(runs[i].status, 0) << runs[i].out;
        const std::string logged = readFile(logs[i]);
        // Each server saw its own client only, and dealt it what its trail shows.
        EXPECT_EQ(serverLogins(logged).size(), 1u) << logged;
        const std::vector<std::string> shown = valuesAfter(runs[i].out, "host: cards dealt: ");
        const std::vector<std::string> dealt = valuesAfter(logged, ": dealt Tester ");
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_EQ(dealt.size(), 1u);
        // Compared as sets, since the host may show the hand in another order than the server
        // dealt it.
        EXPECT_EQ(cardSet(shown[0]), cardSet(dealt[0]));
        deals[i] = shown[0];
        const std::vector<std::string> ports = valuesAfter(runs[i].out, "session: web services on 127.0.0.1:");
        ASSERT_EQ(ports.size(), 1u);
        webPorts[i] = ports[0];
        expectNothingLeft(runs[i]);
    }
    // The seeds are 2 and 3, so equal deals would mean that both clients were served by one
    // session or that the seed was ignored.
    EXPECT_NE(deals[0], deals[1]);
    // Both services run at the same time, so each must have found a port of its own.
    EXPECT_NE(webPorts[0], webPorts[1]);
}

TEST(Session, FourClientsPlayAgainstTheSameServices) {
    TempDir dir;
    const std::string logFile = dir.path() + "/four.log";
    SessionRun run = runSession({"--clients", "4", "--seed", "7", "--log", logFile});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_LT(run.seconds, 60);
    // A set, so that two clients at one table would leave fewer than four entries.
    std::set<std::string> tables;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        // With several clients the trail lines are numbered, "host 2: " in place of "host: ".
        // Appending n to "1000" gives the user ids 10001 to 10004 and works for one digit only.
        EXPECT_TRUE(has(run.out, "session: client " + n + " (user 1000" + n + ") complete")) << run.out;
        const std::vector<std::string> at = valuesAfter(run.out, "host " + n + ": hand 1 starts: you are seat ");
        ASSERT_EQ(at.size(), 1u) << run.out;
        ASSERT_TRUE(has(at[0], " at table ")) << at[0];
        // 10 is the length of " at table "; the word after it is the table's name.
        tables.insert(word(at[0].substr(at[0].find(" at table ") + 10)));
        EXPECT_TRUE(has(run.out, "host " + n + ": coins: ")) << run.out;
    }
    EXPECT_EQ(tables.size(), 4u) << "each player beside three robots at a table of his own";
    const std::string logged = readFile(logFile);
    std::vector<std::string> users = serverLogins(logged);
    // The clients log in in no fixed order, hence the comparison as sets.
    EXPECT_EQ(std::set<std::string>(users.begin(), users.end()),
              (std::set<std::string>{"10001", "10002", "10003", "10004"}));
    EXPECT_TRUE(has(run.out, "session: session complete"));
    expectNothingLeft(run);
}

TEST(Session, SignalsStopEveryServiceAtOnce) {
    // The expected status follows the shell's custom of 128 plus the signal number: 130 for SIGINT
    // (2) and 143 for SIGTERM (15).
    struct Case {
        int sig;
        bool group;  // Ctrl-C on a terminal: the whole process group
        int status;
    } cases[] = {{SIGINT, false, 130}, {SIGINT, true, 130}, {SIGTERM, false, 143}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.group ? " to the group" : " to the script"));
        std::chrono::steady_clock::time_point sent;
        // Speed 1 and three hands override the fast default, so the session is still being played
        // when the signal arrives.
        SessionRun run = runSession({"--speed", "1", "--hands", "3"}, 60,
                                    onceWhen("host: scene: table", [&](pid_t pid, const std::string&) {
                                        // Taken before the kill, so the time measured covers the
                                        // whole shutdown up to runScript's return.
                                        sent = std::chrono::steady_clock::now();
                                        kill(c.group ? -pid : pid, c.sig);
                                    }));
        const double afterSignal = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_TRUE(has(run.out, "session: interrupted")) << run.out;
        EXPECT_FALSE(has(run.out, "session complete")) << run.out;
        // Stopping the server also cuts the client's connection; an interrupted run must not
        // report that as a failure of its own.
        EXPECT_FALSE(has(run.out, "lost the connection")) << run.out;
        EXPECT_LT(afterSignal, 8) << run.out;
        expectNothingLeft(run);
    }
}

// SIGKILL can't be caught, so the script gets no chance to clean up. The services and the work
// folder must go without its help.
TEST(Session, KilledCommandTakesItsServicesAlong) {
    SessionRun run = runSession({"--speed", "1", "--hands", "3"}, 60,
                                onceWhen("host: scene: table", [](pid_t pid, const std::string&) { kill(pid, SIGKILL); }));
    EXPECT_EQ(run.status, -1) << run.out;
    EXPECT_LT(run.seconds, 30);
    // That takes a moment after the script's death, so up to 5 s are allowed here, where the other
    // tests allow none.
    expectNothingLeft(run, 5000);
}

TEST(Session, KilledClientIsReportedWithItsSignal) {
    SessionRun run = runSession({"--speed", "1", "--hands", "3"}, 60,
                                onceWhen("host: scene: table", [](pid_t, const std::string& out) {
                                    // The value starts with the number, followed by the rest of
                                    // the line; atoi reads just the number.
                                    const std::vector<std::string> pid = valuesAfter(out, "client 1 started (pid ");
                                    // Only the client dies, not the script, which has to notice,
                                    // name the signal and stop the services in the ordinary way.
                                    if (!pid.empty()) kill(std::atoi(pid[0].c_str()), SIGKILL);
                                }));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(has(run.out, "FAILED: client 1 (user 10001) was killed by signal SIGKILL")) << run.out;
    // The run must end because of the client's death, not because a time bound ran out.
    EXPECT_FALSE(has(run.out, "did not end within")) << run.out;
    EXPECT_LT(run.seconds, 30);
    expectNothingLeft(run);
}

// A failure the trail reports ends the run at once; its reason is among the
// engine's lines in the log file, and on the terminal with --verbose.
TEST(Session, FailureInTheTrailEndsTheRunAtOnce) {
    TempDir dir;
    const std::string data = dataWithoutServers(dir);
    ASSERT_FALSE(data.empty());
    const std::string logFile = dir.path() + "/nos.log";
    // The script's bound is set to 120 s on purpose, far above the 30 s checked below, so ending
    // in time can't be the bound's doing.
    SessionRun run = runSession({"--web-data", data, "--log", logFile, "--bound", "120"});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_LT(run.seconds, 30) << "the run waited for its bound";
    expectInOrder(run.out, {"event 208: configuration failed", "host: FAILED: the configuration failed",
                            "session: FAILED: client 1 (user 10001) failed: the configuration failed"});
    EXPECT_FALSE(has(run.out, " engine: [")) << run.out;
    EXPECT_TRUE(has(readFile(logFile), "host engine: [I] no game server configured"));
    expectNothingLeft(run);

    // The same failure without a log file: with --verbose the engine's reason must reach the
    // terminal, where the run above must not show it.
    SessionRun verbose = runSession({"--web-data", data, "--verbose"});
    EXPECT_EQ(verbose.status, 1) << verbose.out;
    EXPECT_TRUE(has(verbose.out, "host engine: [I] no game server configured")) << verbose.out;
    expectNothingLeft(verbose);
}

TEST(Session, LogThatCannotBeWrittenFailsTheRun) {
    // Found out before anything starts.
    for (const char* path : {"/nonexistent-folder/session.log", "/dev/full"}) {
        SCOPED_TRACE(path);
        // The two paths fail in different ways: the first can't be opened, while /dev/full opens
        // but refuses each write, so the command has to try writing as well.
        SessionRun run = runSession({"--log", path});
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_TRUE(has(run.out, std::string("session: FAILED: cannot write the log file ") + path)) << run.out;
        // expectNothingLeft can't be used here, as it demands at least one started process; that
        // none was started is the very point.
        EXPECT_TRUE(startedPids(run.out).empty()) << run.out;
    }
    // Gone in the middle of the run: the log's place is taken by a folder.
    TempDir dir;
    const std::string logFile = dir.path() + "/session.log";
    SessionRun run = runSession({"--log", logFile}, 60, onceWhen("demo game server on", [&](pid_t, const std::string&) {
                                    // Renaming alone would not do, as a new file could be made
                                    // under the old name. The folder put in its place makes
                                    // opening that path for writing fail.
                                    fs::rename(logFile, logFile + ".old");
                                    fs::create_directory(logFile);
                                }));
    // Status 1, not the 2 above: the fault came up during the run, after services had been
    // started, and these must still be cleared away.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(has(run.out, "FAILED: cannot write the log file " + logFile)) << run.out;
    EXPECT_FALSE(has(run.out, "session: session complete")) << run.out;
    expectNothingLeft(run);
}

TEST(Session, CommandLineIsCheckedBeforeAnythingStarts) {
    // Called through runScript, without the options runSession adds, so that the script sees
    // exactly the arguments under test.
    SessionRun help = runScript({"--help"});
    EXPECT_EQ(help.status, 0) << help.out;
    EXPECT_TRUE(has(help.out, "tools/run-session.sh [--seed N]")) << help.out;
    EXPECT_TRUE(has(help.out, "Exit status: 0")) << help.out;
    EXPECT_FALSE(has(help.out, "unknown argument")) << help.out;

    // Missing values, words in place of numbers, values out of range, an unknown option and a
    // missing folder. 4294967296 is 2^32, one more than 32 unsigned bits hold, and 70000 is above
    // the highest port, 65535.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"},         {"--log"},          {"--seed", "x"},        {"--seed", "4294967296"},
        {"--opponents", "4"}, {"--speed", "0"}, {"--speed", "fast"},    {"--hands", "0"},
        {"--clients", "17"}, {"--bound", "-1"}, {"--jobs", "0"},        {"--web-port", "70000"},
        {"--frobnicate"},   {"--web-data", "/nonexistent-folder"},
    };
    for (const std::vector<std::string>& args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        SessionRun run = runScript(args, 20);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_TRUE(has(run.out, "run-session: ")) << run.out;
        EXPECT_TRUE(has(run.out, "tools/run-session.sh [--seed N]")) << "no usage: " << run.out;
        // "session: " at the start of a line marks a run under way. The complaint itself begins
        // with "run-session: ", which must not count, hence the check at line starts.
        EXPECT_FALSE(startsALine(run.out, "session: ")) << "something started: " << run.out;
    }

    // The default time bound grows with the hands and falls with the speed.
    struct Bound {
        std::vector<std::string> args;
        const char* bound;
    } bounds[] = {{{}, "time bound 75 s"}, {{"--hands", "4"}, "time bound 120 s"}, {{"--speed", "50"}, "time bound 70 s"},
                  {{"--speed", "5", "--hands", "3"}, "time bound 96 s"},
                  {{"--bound", "9"}, "time bound 9 s"}};
    for (const Bound& b : bounds) {
        // The build folder doesn't exist and building is switched off, so the command prints its
        // bound and stops at the missing program; the bound can be checked without playing a
        // session.
        std::vector<std::string> args = {"--no-build", "--build-dir", "/nonexistent-folder"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        SessionRun run = runScript(args, 20);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(has(run.out, b.bound)) << run.out;
        EXPECT_TRUE(has(run.out, "missing program")) << run.out;
    }
}

}  // namespace
