/*
 * GoogleTest cases that drive four web request classes against the local peer held by WebFixture.
 * A test points a request at a path under peer->base(), starts it, then blocks in waitCalls until
 * the callback object calls has recorded enough results. The path picks the reply, good or broken,
 * and lastTarget() shows what was sent. waitCalls takes a running total for the test, not a number
 * of new callbacks, so repeated waits must pass a growing count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/util/MD5.h"
#include "core/util/Util.h"
#include "core/web/ActiveConfig.h"
#include "core/web/ModifyUserInfo.h"
#include "core/web/RecommondServer.h"
#include "core/web/ReqGameConfig.h"
#include "core/web/WebQuery.h"
#include "tests/web/WebFixture.h"

namespace {

// Binary mode keeps the bytes as stored, so they can be compared with a received body. A file that
// can't be opened gives an empty string, not an error.
std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(QC_WEB_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Holds one reference to a request made with new and gives it up through release() instead of
// delete, because a request in flight may still keep the object. Don't copy it: both copies would
// release the same pointer.
template <class T>
struct Owned {
    T* p = new T();
    ~Owned() { p->release(); }
    T* operator->() { return p; }
};

using RecommondTest = WebFixture;

TEST_F(RecommondTest, SuccessListsScenesAndServersInReplyOrder) {
    Owned<RecommondServer> req;
    req->setWebBase(peer->base() + "/recommond", "k");
    req->setWebCallBack(&calls);
    req->reqRecommondServer(5);
    ASSERT_TRUE(waitCalls(1));
    EXPECT_EQ(lastTarget(), "/recommond?gameId=5");
    ASSERT_EQ(calls.recommond.size(), 1u);
    EXPECT_TRUE(calls.recommond[0].first);
    const std::vector<SenceServer>& s = calls.recommond[0].second;
    // ASSERT stops the test here, so the indexing below can't run past a shorter list.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].senceId, 1);
    EXPECT_EQ(s[0].serverIds, (std::vector<int>{11, 12}));
    EXPECT_EQ(s[1].senceId, 2);
    EXPECT_EQ(s[1].serverIds, (std::vector<int>{21}));
    EXPECT_EQ(s[2].senceId, 3);  // no "serverlist": no servers
    EXPECT_TRUE(s[2].serverIds.empty());
}

TEST_F(RecommondTest, EveryFailureReportsFalseWithAnEmptyList) {
    const char* bases[] = {"/recommond_ret0", "/recommond_nodata", "/recommond_types", "/f/notjson/recommond",
                           "/f/500/recommond", "/f/stall/recommond"};
    Owned<RecommondServer> req;
    req->setWebCallBack(&calls);
    // Counts callbacks over the whole loop. Waiting before the next setWebBase keeps one request
    // in flight at a time, so back() belongs to the current base.
    size_t n = 0;
    for (const char* base : bases) {
        req->setWebBase(peer->base() + base, "k");
        req->reqRecommondServer(5);
        ASSERT_TRUE(waitCalls(++n)) << base;
        EXPECT_FALSE(calls.recommond.back().first) << base;
        EXPECT_TRUE(calls.recommond.back().second.empty()) << base;
    }
}

TEST_F(RecommondTest, AReplyOutlivesTheCallersReferenceAndIsDroppedWithoutCallback) {
    RecommondServer* req = new RecommondServer();
    req->setWebBase(peer->base() + "/recommond", "k");
    req->setWebCallBack(&calls);
    req->reqRecommondServer(5);
    // Cleared only after the request has started, so the reply arrives with no receiver.
    req->setWebCallBack(nullptr);
    req->release();  // the request in flight keeps the object
    ASSERT_TRUE(peer->waitForRequests(1, 5000));
    // Pumps the main loop until no request is pending. Checking the total earlier would prove
    // nothing, as the reply might not have been handled yet.
    mainpump::until([] { return eng::HttpClient::getInstance()->pendingCount() == 0; });
    EXPECT_EQ(calls.total(), 0u);
}

using GameConfigTest = WebFixture;

TEST_F(GameConfigTest, SendsTheAddressUnchangedAndHandsOverTheBody) {
    Owned<ReqGameConfig> req;
    req->setWebCallBack(&calls);
    req->reqGameConfig(peer->base() + "/config/5_V3.xml?channelid=abc");
    ASSERT_TRUE(waitCalls(1));
    EXPECT_EQ(lastTarget(), "/config/5_V3.xml?channelid=abc");
    ASSERT_EQ(calls.config.size(), 1u);
    EXPECT_EQ(calls.config[0], dataFile("config/5_V3.xml"));

    // These three start without waiting for one another, so only counts are checked, not order: 1
    // earlier success + 3 failures = 4 callbacks.
    for (const char* path : {"/config/9_V9.xml", "/f/500/config/5_V3.xml", "/f/stall/config/5_V3.xml"}) {
        req->reqGameConfig(peer->base() + path);
    }
    ASSERT_TRUE(waitCalls(4));
    EXPECT_EQ(calls.configFailed, 3);
    EXPECT_EQ(calls.config.size(), 1u);
}

using ActiveConfigTest = WebFixture;

TEST_F(ActiveConfigTest, QueryIsEncodedInFullAndTheListIsRead) {
    Owned<ActiveConfig> req;
    req->setWebBase(peer->base() + "/active", "k");
    req->setWebCallBack(&calls);
    // The channel holds a space, & and =, which must arrive as %20, %26 and %3D. Left raw, "&c=d"
    // would read as a separate parameter.
    req->reqConfig(5, "a b&c=d", 3, 1234567890);
    ASSERT_TRUE(waitCalls(1));
    EXPECT_EQ(lastTarget(), "/active?gameId=5&channel=a%20b%26c%3Dd&version=3&userId=1234567890");
    ASSERT_EQ(calls.active.size(), 1u);
    const ActiveConfigList& l = calls.active[0];
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].activename, "New year");
    EXPECT_EQ(l[0].activeid, 7);
    EXPECT_EQ(l[0].activesubid, 2);
    EXPECT_EQ(l[0].activelink, "http://127.0.0.1/act/7");
    EXPECT_EQ(l[0].servertime, 1700000000);
    EXPECT_EQ(l[0].starttime, 1690000000);
    EXPECT_EQ(l[0].endtime, 1710000000);
    EXPECT_EQ(l[0].res.module, "active");
    EXPECT_EQ(l[0].res.version, 2);
    EXPECT_EQ(l[0].res.url, "http://127.0.0.1/res/");
    // Missing keys read as empty or 0.
    EXPECT_EQ(l[1].activename, "Plain");
    EXPECT_EQ(l[1].activesubid, 0);
    EXPECT_EQ(l[1].endtime, 0);
    EXPECT_EQ(l[1].res.module, "");
    EXPECT_EQ(l[1].res.version, 0);
}

TEST_F(ActiveConfigTest, ALongQueryIsNotCut) {
    Owned<ActiveConfig> req;
    req->setWebBase(peer->base() + "/active", "k");
    req->setWebCallBack(&calls);
    const std::string channel(300, 'c');
    req->reqConfig(5, channel, 3, 42);
    ASSERT_TRUE(waitCalls(1));
    // Comparing the whole target also catches a cut that loses only the trailing version or
    // userId.
    EXPECT_EQ(lastTarget(), "/active?gameId=5&channel=" + channel + "&version=3&userId=42");
}

TEST_F(ActiveConfigTest, EmptyArrayIsAListAndBadRepliesFail) {
    Owned<ActiveConfig> req;
    req->setWebCallBack(&calls);
    req->setWebBase(peer->base() + "/active_empty", "k");
    req->reqConfig(5, "c", 1, 1);
    ASSERT_TRUE(waitCalls(1));
    ASSERT_EQ(calls.active.size(), 1u);
    EXPECT_TRUE(calls.active[0].empty());

    // Starts at 1 because the empty list above already produced a callback; the four bad replies
    // bring it to 5.
    size_t n = 1;
    for (const char* base : {"/active_types", "/recommond", "/f/notjson/active", "/f/500/active"}) {
        req->setWebBase(peer->base() + base, "k");
        req->reqConfig(5, "c", 1, 1);
        ASSERT_TRUE(waitCalls(++n)) << base;
    }
    EXPECT_EQ(calls.activeFailed, 4);
    EXPECT_EQ(calls.active.size(), 1u);
}

class ModifyTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        ModifyUserInfo::setSignKey("abcdefghijklmnopqrstuvw012345");
        req->setWebCallBack(&calls);
        req->setWebBase(peer->base() + "/modify", "k");
    }
    void TearDown() override {
        // The key is set on the class, not on req, so it would otherwise carry over into later
        // tests.
        ModifyUserInfo::setSignKey("");
        WebFixture::TearDown();
    }
    // Released when the test object is destroyed, which is after TearDown but before the
    // WebFixture base goes away.
    Owned<ModifyUserInfo> req;
};

TEST_F(ModifyTest, NicknameOnlyIsSignedEncodedAndReportedOnce) {
    // The expiry is the send time plus 120, read on both sides of the call. If the clock goes from
    // 1000 to 1001 meanwhile, the request may carry 1120 or 1121, and either is accepted.
    const long long before = gettime() + 120;
    req->reqModifyUserInfo(1234567890, 5, "Ann & Bob", "", "");
    const long long after = gettime() + 120;
    ASSERT_TRUE(waitCalls(1));
    // The wall clock may tick between the call and the lines around it.
    auto target = [](long long expire) {
        const std::string sig =
            CMD5Encrypt::EncryptData("1234567890|" + std::to_string(expire) + "|abcdefghijklmnopqrstuvw012345");
        // modiStr decodes to {"NickName":"Ann & Bob"} and a newline, the final %0A. The empty
        // gender and icon are left out.
        return "/modify?userID=1234567890&gameID=5&expireTime=" + std::to_string(expire) + "&key=" + sig +
               "&modiStr=%7B%22NickName%22%3A%22Ann%20%26%20Bob%22%7D%0A";
    };
    EXPECT_TRUE(lastTarget() == target(before) || lastTarget() == target(after)) << lastTarget();
    EXPECT_EQ(calls.modify, (std::vector<std::pair<int, std::string>>{{0, "Ann & Bob"}}));
}

TEST_F(ModifyTest, AllThreeFieldsReportNicknameIconGender) {
    req->reqModifyUserInfo(7, 5, "N", "F", "3");
    ASSERT_TRUE(waitCalls(3));
    // One reply gives three callbacks: 0 for nickname, 2 for icon, 1 for gender. The arguments go
    // in as nickname, gender, icon, and the JSON below lists Gender first, so the three orders
    // differ.
    EXPECT_EQ(calls.modify, (std::vector<std::pair<int, std::string>>{{0, "N"}, {2, "3"}, {1, "F"}}));
    EXPECT_NE(lastTarget().find("&modiStr=" + percentEncode("{\"Gender\":\"F\",\"Icon\":\"3\",\"NickName\":\"N\"}\n")),
              std::string::npos);
}

TEST_F(ModifyTest, FailedRepliesReportMinusOne) {
    struct Case {
        const char* base;
        // Text expected with the -1: only the first reply supplies a message, the others give an
        // empty one.
        std::string msg;
    } cases[] = {{"/modify_fail", "name taken"}, {"/f/notjson/modify", ""}, {"/f/500/modify", ""},
                 {"/recommond_types", ""}};
    size_t n = 0;
    for (const Case& c : cases) {
        req->setWebBase(peer->base() + c.base, "k");
        req->reqModifyUserInfo(7, 5, "N", "", "");
        ASSERT_TRUE(waitCalls(++n)) << c.base;
        EXPECT_EQ(calls.modify.back(), std::make_pair(-1, c.msg)) << c.base;
    }
}

TEST_F(ModifyTest, OverlappingChangesReportTheirOwnValues) {
    // The first change goes to the slow path, so the second, sent later to the normal path,
    // finishes first. The first must still report "first" although the object has since taken new
    // values.
    req->setWebBase(peer->base() + "/f/slow/modify", "k");
    req->reqModifyUserInfo(7, 5, "first", "", "");
    req->setWebBase(peer->base() + "/modify", "k");
    req->reqModifyUserInfo(7, 5, "", "M", "");
    // Read before any wait: the getter shows the new value without a reply.
    EXPECT_EQ(req->getGender(), "M");
    ASSERT_TRUE(waitCalls(2));
    EXPECT_EQ(calls.modify, (std::vector<std::pair<int, std::string>>{{1, "M"}, {0, "first"}}));
}

TEST_F(ModifyTest, TheKeyAndSignatureAreNeverLogged) {
    // Must exist before the request starts in order to catch its log lines.
    eng::testing::LogCapture log;
    const long long before = gettime() + 120;
    req->reqModifyUserInfo(7, 5, "N", "", "");
    const long long after = gettime() + 120;
    ASSERT_TRUE(waitCalls(1));
    // Shows that the URL line was captured; without it the absence checks below could pass on an
    // empty log.
    EXPECT_TRUE(log.contains("##ModifyUserInfo url: "));
    EXPECT_FALSE(log.contains("abcdefghijklmnopqrstuvw012345"));
    // Tries each second the expiry could have used, since the signature changes with it.
    for (long long expire = before; expire <= after; ++expire) {
        const std::string text = "7|" + std::to_string(expire) + "|abcdefghijklmnopqrstuvw012345";
        EXPECT_FALSE(log.contains(CMD5Encrypt::EncryptData(text))) << expire;
    }
}

TEST_F(ModifyTest, WithoutASigningKeyNothingIsSentAndTheChangeFails) {
    ModifyUserInfo::setSignKey("");
    req->reqModifyUserInfo(7, 5, "N", "", "");
    EXPECT_TRUE(calls.modify.empty());  // reported later, on the main thread
    ASSERT_TRUE(waitCalls(1));
    EXPECT_EQ(calls.modify.back(), std::make_pair(-1, std::string()));
    // The failure came without any request reaching the peer.
    EXPECT_TRUE(peer->requests().empty());
}

}  // namespace
