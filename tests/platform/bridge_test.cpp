// The bridge's queue, pump and callbacks, without a JVM.
#include <gtest/gtest.h>

#include <thread>

#include "core/config/GameInfoSave.h"
#include "core/platform/PlatCallGate.h"
#include "engine/Testing.h"
#include "tests/platform/PlatFixture.h"
#include "tests/platform/ScriptedPlat.h"

// Drives a ScriptedPlat without a JVM and checks what reaches a recording listener. Callbacks such
// as onLoginBack and onEventBack only queue a message; the listener sees it when onGamePlatUpdate
// runs, one message a call. So tests look at pendingMessages before a step and at rec.events after
// it. What the Java side would answer comes from plat.answers, keyed by action id. The last test
// does without the fixture and runs threads against the destruction of a bridge, entering it
// through platgate.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override { plat.addListener(&rec); }
    ScriptedPlat plat;
    EventRecorder rec;
};

TEST_F(Bridge, PumpHandsOverOneMessagePerFrameInOrderWithEachKind) {
    // Data under these ids is recorded as a bare word. Without 7001 in the set the recorder would
    // take the delivered 42 for a char pointer and read from address 42.
    rec.wordIds = {7001, 7002, 7004, 7005};
    // The int and the bool are pushed as heap pointers, but the listener must get the values
    // themselves, 42 and 1, in the data word.
    plat.pushMessage(PlatMessageStruct::make(7001, PlatMessageStruct::kInt, new int(42)));
    plat.pushMessage(PlatMessageStruct::make(7002, PlatMessageStruct::kBool, new bool(true)));
    plat.pushMessage(PlatMessageStruct::text(7003, "hello"));
    auto* record = new PayBackInfo{7, 1, "gold"};
    // Kind -1 hands the pointer over unchanged, so the word checked below is the record's own
    // address.
    plat.pushMessage(PlatMessageStruct::make(7004, -1, record));
    plat.pushMessage(PlatMessageStruct::make<PlatUserInfo>(7005, 3, nullptr));
    for (size_t frame = 1; frame <= 5; ++frame) {
        plat.onGamePlatUpdate();
        // Five messages wait at the start, so a pump that drained the queue in one go would fail
        // here at frame 1 with 5 events.
        ASSERT_EQ(rec.events.size(), frame);
    }
    plat.onGamePlatUpdate();  // empty queue: nothing
    ASSERT_EQ(rec.events.size(), 5u);
    EXPECT_EQ(rec.events[0].word, 42);
    EXPECT_EQ(rec.events[1].word, 1);
    EXPECT_EQ(rec.events[2].text, "hello");
    EXPECT_EQ(rec.events[3].word, reinterpret_cast<intptr_t>(record));
    EXPECT_TRUE(rec.events[4].null);
    for (const auto& e : rec.events) EXPECT_EQ(e.key, 0);
}

TEST_F(Bridge, LoginPayAndEventCallbacks) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // bridge as its argument.
        void (*call)(BaseGamePlat&);
        int id;  // 0 with none = nothing fired
        bool none;
    };
    // A bad login text still fires 301 with null data, while a bad pay text fires nothing. In
    // "wrong types" the subtype "1" is a text, so it reads as 0 and gives the page event 305, not
    // the scene event 306.
    const Case cases[] = {
        {"login ok", [](BaseGamePlat& p) { p.onLoginBack(1, R"({"userId":"9"})"); }, 301, false},
        {"login not json", [](BaseGamePlat& p) { p.onLoginBack(1, "userId=9"); }, 301, true},
        {"login not an object", [](BaseGamePlat& p) { p.onLoginBack(1, "[1]"); }, 301, true},
        {"login failed", [](BaseGamePlat& p) { p.onLoginBack(2, "cancel"); }, 302, false},
        {"pay ok", [](BaseGamePlat& p) { p.onPayBack(1, R"({"goodsid":7,"goodscount":2,"goodsname":"g"})"); }, 304,
         false},
        {"pay not json", [](BaseGamePlat& p) { p.onPayBack(1, "{goodsid:7"); }, 0, true},
        {"pay failed", [](BaseGamePlat& p) { p.onPayBack(3, "no money"); }, 303, false},
        {"page", [](BaseGamePlat& p) { p.onEventBack(102, R"({"subtype":0,"url":"http://a/b"})"); }, 305, false},
        {"scene", [](BaseGamePlat& p) { p.onEventBack(102, R"({"subtype":1,"sceneid":9})"); }, 306, false},
        {"other subtype", [](BaseGamePlat& p) { p.onEventBack(102, R"({"subtype":2})"); }, 0, true},
        {"data not json", [](BaseGamePlat& p) { p.onEventBack(102, "subtype=0"); }, 0, true},
        {"wrong types", [](BaseGamePlat& p) { p.onEventBack(102, R"({"subtype":"1","sceneid":"9"})"); }, 305, false},
        {"purchase failed", [](BaseGamePlat& p) { p.onEventBack(0, "7"); }, 0, false},
        {"pass through", [](BaseGamePlat& p) { p.onEventBack(7001, "x"); }, 7001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one recorder, so it is emptied to make index 0 the event of the current
        // case.
        rec.events.clear();
        c.call(plat);
        // Id 0 alone does not mean silence: "purchase failed" has id 0 and none false, so one
        // event with id 0 is due. "pay not json" has id 0 and none true, so the queue must stay
        // empty.
        bool fires = c.id != 0 || !c.none;
        ASSERT_EQ(plat.pendingMessages(), fires ? 1u : 0u);
        plat.onGamePlatUpdate();
        if (!fires) continue;
        ASSERT_EQ(rec.events.size(), 1u);
        EXPECT_EQ(rec.events[0].id, c.id);
        EXPECT_EQ(rec.events[0].null, c.none);
    }
}

TEST_F(Bridge, EventDataAsTheScreensReadIt) {
    plat.onLoginBack(1, R"({"userId":"123","time":1.9,"accountName":"n","key":"secret-cert"})");
    plat.onPayBack(1, R"({"goodsid":7,"goodscount":2,"goodsname":"gold"})");
    plat.onEventBack(102, R"({"subtype":0,"url":"http://a/b"})");
    plat.onEventBack(102, R"({"subtype":1,"sceneid":9})");
    plat.onEventBack(0, "7");
    // All five messages were queued before the first step, so the indexes below follow the order
    // of the calls above.
    ASSERT_TRUE(pumpUntil(plat, rec, 5));
    EXPECT_EQ(rec.events[0].account.userId, 123);
    // The fraction is cut off, not rounded: 1.9 becomes 1.
    EXPECT_EQ(rec.events[0].account.time, 1);
    EXPECT_TRUE(rec.events[0].account.sex);  // no gender
    EXPECT_TRUE(rec.events[0].account.isNewUser);
    EXPECT_EQ(rec.events[1].pay.goodsId, 7);
    EXPECT_EQ(rec.events[1].pay.goodsCount, 2);
    EXPECT_EQ(rec.events[1].pay.goodsName, "gold");
    EXPECT_EQ(rec.events[2].text, "http://a/b");
    EXPECT_EQ(rec.events[3].word, 9);  // the scene id itself, not a pointer
    EXPECT_EQ(rec.events[4].text, "7");
    EXPECT_EQ(plat.getPlatUserInfo().userId, 123);
}

TEST_F(Bridge, JavaCodesThatAreClientEventIdsAreDropped) {
    eng::testing::LogCapture log;
    // These codes lie in the ranges kept for client events, several of them at a range's end; the
    // accepted codes further down include the nearest neighbours, such as 300 and 307 around 301
    // to 306. Code 102 is in neither list because it has its own page and scene handling.
    for (int code : {103, 108, 136, 202, 210, 301, 304, 306, 400, 405, 500, 512}) {
        EXPECT_EQ(plat.onEventBack(code, "x"), "");
        EXPECT_EQ(plat.pendingMessages(), 0u) << code;
    }
    EXPECT_TRUE(log.contains("platform event 301 is a client event id"));
    for (int code : {-1, 0, 101, 137, 201, 211, 300, 307, 399, 406, 499, 513}) {
        plat.onEventBack(code, "x");
        EXPECT_EQ(plat.pendingMessages(), 1u) << code;
        // Empties the queue again, so that the next code also finds exactly one pending message.
        plat.onGamePlatUpdate();
        EXPECT_EQ(rec.events.back().id, code);
    }
}

TEST_F(Bridge, LogsHideTheLoginKey) {
    eng::testing::LogCapture log;
    plat.onLoginBack(1, R"({"userId":"1","key":"secret-cert"})");
    // This text does not parse, so the key has to be masked in the raw text and not through parsed
    // fields.
    plat.onLoginBack(1, R"(not json "key":"secret-cert")");
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("secret-cert"), std::string::npos) << line;
    // The loop above would also pass on an empty log; this shows that the login text was logged,
    // with its key masked.
    EXPECT_TRUE(log.contains(R"("key":"***")"));
}

TEST_F(Bridge, AccountIsACopyAndGameTypeOneAsksThePlatform) {
    EXPECT_EQ(plat.getPlatUserInfo().userId, -1);
    // Only the exact text "1" counts. "1 " and "01" would slip through if the answer were read as
    // a number.
    for (const char* answer : {"0", "", "2", "1 ", "01"}) {
        plat.answers[25] = answer;
        EXPECT_EQ(plat.getGameType(), 0) << answer;
    }
    plat.answers[25] = "1";
    EXPECT_EQ(plat.getGameType(), 1);
    // No login happens here: getPlatUserInfo itself takes the account from the answer to action
    // 27.
    plat.answers[27] = R"({"userId":"55","gender":"F"})";
    PlatUserInfo account = plat.getPlatUserInfo();
    EXPECT_EQ(account.userId, 55);
    EXPECT_FALSE(account.sex);
    plat.answers[27] = "garbage";
    EXPECT_EQ(plat.getPlatUserInfo().userId, 55);  // kept; never null
}

TEST_F(Bridge, ExistMoreGameAndWebView) {
    std::string url = "old";
    plat.answers[28] = R"({"ret":0,"url":"x"})";
    EXPECT_TRUE(plat.existMoreGame(url));
    EXPECT_EQ(url, "x");
    // A ret other than 0 means no, yet the url is still written; only an answer that does not
    // parse leaves it alone, as the next step shows.
    plat.answers[28] = R"({"ret":1,"url":"y"})";
    EXPECT_FALSE(plat.existMoreGame(url));
    EXPECT_EQ(url, "y");
    plat.answers[28] = "nope";
    EXPECT_FALSE(plat.existMoreGame(url));
    EXPECT_EQ(url, "y");

    plat.showWebView(true, 1.5f, 2, 300, 200, "http://v");
    plat.showWebView(false, 0, 0, 0, 0, "ignored");
    // The match is exact: keys in alphabetical order, whole numbers with ".0", a closing newline.
    // Hiding the view sends an empty text and drops the other arguments.
    EXPECT_EQ(plat.sent(29), (std::vector<std::string>{
                                 "{\"height\":200.0,\"url\":\"http://v\",\"width\":300.0,\"x\":1.5,\"y\":2.0}\n", ""}));
}

TEST_F(Bridge, InitStoresTheDeviceFactsAndMusicSetting) {
    // Must come before init, which saves the music setting; that way it lands in the private
    // folder.
    SettingsDir settings;
    plat.answers = {{10, "imei-1"}, {11, "c1"}, {18, "1"}};
    plat.init(5, "http://login");
    EXPECT_EQ(plat.getGameId(), 5);
    EXPECT_EQ(plat.getAccountLogin().getPackage(), "com.quillop.mobile.5");
    EXPECT_EQ(plat.getAccountLogin().getGameIdText(), "5");
    EXPECT_EQ(plat.getAccountLogin().getImei(), "imei-1");
    EXPECT_EQ(plat.getAccountLogin().getChannelId(), "c1");
    EXPECT_EQ(plat.getAccountLogin().getLoginUrl(), "http://login");
    // The platform's answer is inverted: "1" turns the music setting off and "0" turns it on.
    EXPECT_FALSE(GameInfoSave::instance()->getPlatMusic());
    plat.answers[18] = "0";
    plat.init(5, "http://login");
    EXPECT_TRUE(GameInfoSave::instance()->getPlatMusic());
}

TEST_F(Bridge, VerifyAnswerOfTheLoginObject) {
    // This object is not taken from plat, yet its results arrive through plat's queue, one event
    // for each of the four answers.
    AccountLogin login;
    login.setImei("imei-1");
    login.setChannelId("c1");
    login.parseLoginMsg(R"({"ret":"0","userId":"8","LoginName":"ln","PlatID":"p","key":"k","gender":"F"})");
    login.parseLoginMsg(R"({"ret":"-3"})");
    login.parseLoginMsg("oops");
    login.setLoginKind(1);
    login.reqLogin(R"({"ret":"1","userId":"9"})");
    ASSERT_TRUE(pumpUntil(plat, rec, 4));
    EXPECT_EQ(rec.events[0].account.userId, 8);
    EXPECT_EQ(rec.events[0].account.loginName, "ln");
    EXPECT_EQ(rec.events[0].account.platId, "p");
    EXPECT_EQ(rec.events[0].account.imei, "imei-1");
    // The kind was set to 1 before anything was pumped, so -1 here shows that the event keeps the
    // state from when it was queued.
    EXPECT_EQ(rec.events[0].account.loginKind, -1);
    EXPECT_TRUE(rec.events[1].null);
    EXPECT_TRUE(rec.events[2].null);
    EXPECT_EQ(rec.events[3].account.userId, 9);
    EXPECT_EQ(rec.events[3].account.loginKind, 1);
    // Neither a login url nor a game id was set, so both parts come out empty.
    EXPECT_EQ(login.loginRequestUrl("a=1"), "?GameID=&a=1");
}

// The first bridge built is the one the Java callbacks reach; destroying it
// closes the door and waits for callbacks still inside.
TEST(BridgeGate, DestructionWaitsForCallbacksInside) {
    auto first = std::make_unique<ScriptedPlat>();
    ScriptedPlat second;
    {
        // The braces release this entry before first is destroyed; held any longer, the reset
        // would wait for its own thread.
        platgate::Entry entry;
        EXPECT_EQ(entry.get(), static_cast<IPlat*>(first.get()));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> reached{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&] {  // stands in for a Java thread
            while (!stop) {
                // Taken anew on each pass and held during the call, which is what the destruction
                // waits for. Once the gate is closed, get() gives null and the loop just spins.
                platgate::Entry entry;
                if (entry.get()) {
                    entry.get()->onEventBack(7000, "x");
                    ++reached;
                }
            }
        });
    }
    while (reached < 100) std::this_thread::yield();
    first.reset();  // must not free the bridge under a running callback
    {
        platgate::Entry entry;
        EXPECT_EQ(entry.get(), nullptr);  // a later bridge is not installed
    }
    // Set only now, so the callers keep knocking while the bridge goes away and after it.
    stop = true;
    for (auto& t : callers) t.join();
}
