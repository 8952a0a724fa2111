/*
 * Drives the engine's HTTP client against local servers and checks what its callbacks receive on
 * success, failure, time-out and shutdown. Replies are posted to the main-thread queue, so a test
 * sees nothing until it pumps that queue. The fixture starts a server and sets tight limits before
 * each test, and destroys the client before the server afterwards.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/TaskQueue.h"
#include "tests/peers/GsPeer.h"
#include "tests/peers/MainPump.h"
#include "tests/peers/WebPeer.h"
#include "tests/web/TricklePeer.h"

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::clear();
        WebPeer::Options o;
        o.dataDir = QC_WEB_DATA_DIR;
        // Four times the body cap of 64 KiB set below, so the big reply has to run into the cap.
        o.bigBytes = 256 * 1024;
        peer = std::make_unique<WebPeer>(o);
        ASSERT_GT(peer->start(), 0);
        eng::HttpOptions opt;
        opt.lowSpeedSeconds = 1;
        opt.maxBodyBytes = 64 * 1024;
        eng::HttpClient::getInstance()->setOptions(opt);
    }
    void TearDown() override {
        eng::HttpClient::destroyInstance();
        peer.reset();
        eng::MainThreadQueue::clear();
    }

    // Turns the callback into a plain return value by pumping the main thread until the reply is
    // in. On a time-out it records a failure and returns an empty response; the check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    eng::HttpResponse fetch(const std::string& url, int timeoutMs = 8000) {
        bool done = false;
        eng::HttpResponse got;
        eng::HttpClient::getInstance()->get(url, "t", [&](const eng::HttpResponse& r) {
            got = r;
            done = true;
        });
        EXPECT_TRUE(mainpump::until([&] { return done; }, timeoutMs)) << url;
        return got;
    }

    std::unique_ptr<WebPeer> peer;
};

TEST_F(HttpClientTest, DeliversBodyStatusAndTagOnTheMainThreadOnly) {
    bool done = false;
    eng::HttpResponse got;
    eng::HttpClient::getInstance()->get(peer->base() + "/recommond?gameId=5", "my-tag",
                                        [&](const eng::HttpResponse& r) {
                                            got = r;
                                            done = true;
                                        });
    // Makes sure the request has reached the server, so that the check for silence below is not
    // passed merely because nothing was sent yet.
    ASSERT_TRUE(peer->waitForRequests(1, 5000));
    // Nothing runs until the main thread takes its tasks.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);
    ASSERT_TRUE(mainpump::until([&] { return done; }));
    EXPECT_TRUE(got.succeed);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.tag, "my-tag");
    EXPECT_EQ(got.body.substr(0, 8), "{\"ret\":1");
    EXPECT_TRUE(got.error.empty());
    EXPECT_EQ(peer->requests().at(0).target, "/recommond?gameId=5");
}

// The status is whatever the server sent, even when the request fails: an oversized body keeps its
// 200 and the redirect loop its 302. An empty errorPart matches any text, so for the loop only the
// presence of an error is checked.
TEST_F(HttpClientTest, FailuresCarryStatusAndErrorText) {
    struct Case {
        std::string path;
        long status;
        std::string errorPart;
    } cases[] = {
        {"/f/500/recommond", 500, "500"},
        {"/f/404/recommond", 404, "404"},
        {"/no_such_file", 404, "404"},
        {"/f/loop/recommond", 302, ""},
        {"/f/big/x", 200, "larger than 65536"},
    };
    for (const Case& c : cases) {
        eng::HttpResponse r = fetch(peer->base() + c.path);
        EXPECT_FALSE(r.succeed) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_FALSE(r.error.empty()) << c.path;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.path << ": " << r.error;
    }
    // The redirect loop stopped at the limit: the first request and five more.
    size_t loops = 0;
    // Each comparison adds 1 or 0 to the count.
    for (const WebRequest& w : peer->requests()) loops += w.path == "/f/loop/recommond";
    EXPECT_EQ(loops, 6u);
}

TEST_F(HttpClientTest, RefusedPortAndOtherSchemesFailWithoutStatus) {
    // Holding a bound socket that does not listen reserves a port where connections are refused.
    // It is closed only after the loop, so no other program can take the port in the meantime.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);  // bound, never listening
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x";
    for (const std::string& url : {refused, std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x")}) {
        eng::HttpResponse r = fetch(url);
        EXPECT_FALSE(r.succeed) << url;
        // Status 0 means that no HTTP reply was received at all.
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
    close(s);
}

TEST_F(HttpClientTest, AConnectThatHangsEndsAtTheConnectTimeOut) {
    gspeer::BlackHole hole;
    // A new options object replaces the fixture's limits altogether, so only the connect time-out
    // differs from the defaults here.
    eng::HttpOptions opt;
    opt.connectTimeoutMs = 300;
    eng::HttpClient::getInstance()->setOptions(opt);
    const auto t0 = std::chrono::steady_clock::now();
    eng::HttpResponse r = fetch("http://127.0.0.1:" + std::to_string(hole.port()) + "/x", 5000);
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_FALSE(r.succeed);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    // Well below the 5 seconds that fetch() would wait, so the client's own limit must have ended
    // the attempt.
    EXPECT_LT(took, std::chrono::seconds(3));
}

// A slow body may finish, while one that stops arriving is given up under the one-second low-speed
// limit. The stalled reply still carries 200 because its headers had come in before the silence.
TEST_F(HttpClientTest, SlowBodyCompletesButAStalledOneEndsInTime) {
    eng::HttpResponse slow = fetch(peer->base() + "/f/slow/active.json");
    EXPECT_TRUE(slow.succeed) << slow.error;
    EXPECT_EQ(slow.body.substr(0, 15), "[{\"activename\":");

    const auto t0 = std::chrono::steady_clock::now();
    eng::HttpResponse stalled = fetch(peer->base() + "/f/stall/recommond", 10000);
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_FALSE(stalled.succeed);
    EXPECT_EQ(stalled.status, 200);
    EXPECT_LT(took, std::chrono::seconds(6));
}

// A body that trickles above the low speed ends at the overall deadline.
TEST_F(HttpClientTest, ATricklingBodyEndsAtTheDeadline) {
    // Guards the default of 30 seconds, which the test then lowers for itself.
    EXPECT_EQ(eng::HttpOptions().totalTimeoutMs, 30000);
    TricklePeer slow;
    // Starts from the current options to keep the low-speed limit in force. At one byte every 100
    // ms, about 10 bytes a second, the body stays above it and only the overall limit is left to
    // end the request.
    eng::HttpOptions opt = eng::HttpClient::getInstance()->getOptions();
    opt.totalTimeoutMs = 1000;
    eng::HttpClient::getInstance()->setOptions(opt);
    const auto t0 = std::chrono::steady_clock::now();
    eng::HttpResponse r = fetch(slow.url("/recommond"), 8000);
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_FALSE(r.succeed);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // Leaves 100 ms of slack below the 1000 ms limit, while still catching a request that ended
    // far too early.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(4));
}

TEST_F(HttpClientTest, ManyRequestsAtOnceEachGetTheirOwnReply) {
    std::vector<std::string> tags;
    int done = 0;
    const char* files[] = {"recommond", "active", "modify", "active_empty"};
    // Twelve requests share four files, three each, and the number in the tag makes every request
    // distinct. A mixed-up reply would show in the tag or, for active_empty, in the body.
    for (int i = 0; i < 12; ++i) {
        const std::string file = files[i % 4];
        eng::HttpClient::getInstance()->get(peer->base() + "/" + file, file + std::to_string(i),
                                            [&, file, i](const eng::HttpResponse& r) {
                                                EXPECT_TRUE(r.succeed);
                                                EXPECT_EQ(r.tag, file + std::to_string(i));
                                                EXPECT_EQ(r.body.empty(), false);
                                                if (file == "active_empty") {
                                                    EXPECT_EQ(r.body, "[]\n");
                                                }
                                                ++done;
                                            });
    }
    EXPECT_TRUE(mainpump::until([&] { return done == 12; }));
    EXPECT_EQ(eng::HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, ShutdownCancelsInFlightAndDropsPostedReplies) {
    int calls = 0;
    eng::HttpClient* c = eng::HttpClient::getInstance();
    c->get(peer->base() + "/f/stall/x", "stalled", [&](const eng::HttpResponse&) { ++calls; });
    c->get(peer->base() + "/modify", "fast", [&](const eng::HttpResponse&) { ++calls; });
    ASSERT_TRUE(peer->waitForRequests(2, 5000));
    // The fast reply is posted but not yet run when the client shuts down.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Sleeps instead of pumping, because pumping would run the reply that has to stay in the
    // queue.
    while (eng::MainThreadQueue::pending() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // One task is waiting, the fast reply, while the stalled request is still open. Shutdown
    // therefore meets both cases at once.
    ASSERT_EQ(eng::MainThreadQueue::pending(), 1u);
    const auto t0 = std::chrono::steady_clock::now();
    c->shutdown();
    // Shutdown must cut the stalled transfer short and not wait for it to finish.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    // After shutdown a new request is refused with 0 in place of a request number, and its
    // callback must not run either.
    EXPECT_EQ(c->get(peer->base() + "/modify", "late", [&](const eng::HttpResponse&) { ++calls; }), 0u);
    // Pumps for a while, so a reply that had not been dropped would run now and raise the count.
    mainpump::idle(100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c->pendingCount(), 0u);
}

}  // namespace
