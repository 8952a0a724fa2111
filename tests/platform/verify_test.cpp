// The login object's verify request over HTTP, against the web peer.
#include <gtest/gtest.h>

#include <fstream>

#include "core/platform/AccountLogin.h"
#include "engine/HttpClient.h"
#include "engine/Testing.h"
#include "tests/peers/MainPump.h"
#include "tests/peers/WebPeer.h"
#include "tests/platform/PlatFixture.h"
#include "tests/platform/ScriptedPlat.h"

// Sends real requests to a local peer and receives the result as platform events, so both the HTTP
// reply and the platform's message queue have to be pumped on this thread.
class LoginVerify : public ::testing::Test {
protected:
    void SetUp() override {
        eng::testing::resetCore();
        // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
        char tmpl[] = "/tmp/qc_verify_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::ofstream(dir + "/login.json") << R"({"ret":"0","userId":"8","key":"cert","LoginName":"ln"})";
        std::ofstream(dir + "/refused.json") << R"({"ret":"-4"})";
        WebPeer::Options o;
        o.dataDir = dir;
        peer = std::make_unique<WebPeer>(o);
        ASSERT_GT(peer->start(), 0);
        plat.addListener(&rec);
    }
    void TearDown() override {
        // The HTTP client is shut down while the peer still runs, and only then does the peer go.
        eng::HttpClient::destroyInstance();
        peer.reset();
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
    }
    // Runs the main thread until the listener has n events.
    bool eventsArrive(size_t n) {
        return mainpump::until([&] {
            plat.onGamePlatUpdate();
            return rec.events.size() >= n;
        });
    }

    std::string dir;
    std::unique_ptr<WebPeer> peer;
    ScriptedPlat plat;
    EventRecorder rec;
};

TEST_F(LoginVerify, AnswersBecomeEvent301) {
    AccountLogin login;
    login.setImei("imei-1");
    // Only the first reply holds an account. A refusal, an HTTP error and a body that isn't JSON
    // all end as event 301 with a null account, so the listener always gets an answer.
    const struct {
        const char* path;
        bool account;
    } cases[] = {{"/login", true}, {"/refused", false}, {"/f/500/login", false}, {"/f/notjson/login", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        login.setLogin(peer->base() + c.path, 5);
        login.reqLogin("sid=a%20b");
        // Events add up over the loop, so each round waits for one more than before.
        ASSERT_TRUE(eventsArrive(rec.events.size() + 1));
        const PlatEvent& e = rec.events.back();
        EXPECT_EQ(e.id, 301);
        EXPECT_EQ(e.null, !c.account);
        if (!c.account) continue;
        EXPECT_EQ(e.account.userId, 8);
        EXPECT_EQ(e.account.loginName, "ln");
        // The imei isn't in the reply; it comes from the login object.
        EXPECT_EQ(e.account.imei, "imei-1");
    }
    // The query is appended as given: "%20" isn't encoded a second time.
    EXPECT_EQ(peer->requests().at(0).target, "/login?GameID=5&sid=a%20b");
}

TEST_F(LoginVerify, AReplyAfterTheObjectIsGoneIsDropped) {
    {
        AccountLogin login;
        login.setLogin(peer->base() + "/f/slow/login", 5);
        login.reqLogin("");
    }
    // The request must have reached the peer, or the test would pass without any reply to drop.
    ASSERT_TRUE(peer->waitForRequests(1, 5000));
    // Leaves time for the slow reply to arrive, and the update after it would deliver an event if
    // one had been queued.
    mainpump::idle(400);
    plat.onGamePlatUpdate();
    EXPECT_TRUE(rec.events.empty());
}
