// The platform bridge on a real JVM, through the Java stand-in: the Java
// side's calls arrive on Java threads and reach the natives the way the app's do.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "core/config/GameInfoSave.h"
#include "core/platform/GamePlatAndroid.h"
#include "core/platform/PlatformJni.h"
#include "engine/JniHelper.h"
#include "engine/Testing.h"
#include "platform/java/JavaPlatform.h"
#include "platform/java/JvmHost.h"
#include "tests/platform/PlatFixture.h"

namespace {

// The argument of the one call that starts with prefix, e.g. "pay(".
std::string callArgument(const std::string& prefix) {
    // Counts the matches as well as keeping the text, so a repeated call is reported and not
    // silently overwritten by the last one.
    std::string found;
    int seen = 0;
    for (const auto& call : JavaPlatform::callLog()) {
        if (call.rfind(prefix, 0) == 0) {
            // Cuts the prefix and the closing parenthesis. With "pay(" the entry "pay({})" has 7
            // characters, so 7 - 4 - 1 = 2 are kept: "{}".
            found = call.substr(prefix.size(), call.size() - prefix.size() - 1);
            ++seen;
        }
    }
    // A non-fatal check, because gtest's ASSERT macros can't be used in a function that returns a
    // value. With no match the caller goes on with an empty string.
    EXPECT_EQ(seen, 1) << prefix;
    return found;
}

}  // namespace

class PlatformJvm : public ::testing::Test {
protected:
    void SetUp() override {
        // Every JNI call of the bridge checked by the JVM (a warning fails the test).
        ASSERT_NE(JvmHost::start(JvmHost::standInJar(), {"-Xcheck:jni"}), nullptr);
        JavaPlatform::reset();
        plat = std::make_unique<GamePlatAndroid>();
        plat->addListener(&rec);
    }
    void TearDown() override {
        // Java threads may still be calling back when a test body ends. Waiting first means their
        // errors are in the list before it is compared, and that they don't run into the bridge
        // being destroyed below.
        EXPECT_TRUE(JavaPlatform::awaitIdle(5000));
        EXPECT_EQ(JavaPlatform::errors(), std::vector<std::string>());
        plat.reset();
    }
    // The next event, after a delivery from a Java thread.
    const PlatEvent& next() {
        // Counts from the events already recorded, so with two on record it waits for the third
        // and returns index 2. An event that was delivered before this call is never returned.
        // Read the result before calling next() again, since a new event may move the recorded
        // ones.
        size_t want = rec.events.size() + 1;
        EXPECT_TRUE(pumpUntil(*plat, rec, want));
        // Static so that a reference can still be returned after a timeout. The test then
        // continues on an empty event and its own checks fail too.
        static PlatEvent none;
        return rec.events.size() >= want ? rec.events[want - 1] : none;
    }
    // Purchases look the item up by id, so this has to run before buying item 7. An unknown id is
    // only logged and never reaches Java.
    void registerGold() {
        ItemInfo gold;
        gold.id = 7;
        gold.name = "gold 60";
        gold.price = 6;
        gold.coin = 60;
        plat->setItemInfo(7, gold);
    }

    // Members are destroyed in reverse order, so even without TearDown the bridge would go before
    // the recorder it holds as a listener.
    SettingsDir settings;
    EventRecorder rec;
    std::unique_ptr<GamePlatAndroid> plat;
};

TEST_F(PlatformJvm, LoginResults) {
    const std::string nick = "\xE6\x98\xB5\xE7\xA7\xB0\xF0\x9F\x98\x80";  // CJK and an emoji
    // The fields come in mixed JSON types on purpose: userId and icon are strings read as
    // integers, and time 1.9 is cut to 1. The nick holds a character outside the 16-bit range,
    // which takes two UTF-16 units on the way through Java.
    JavaPlatform::setLoginResult(
        1, R"({"userId":"123","time":1.9,"icon":"4","accountName":")" + nick + R"(","key":"cert-1"})", 5);
    plat->login(true);
    const PlatEvent& ok = next();
    EXPECT_EQ(ok.id, 301);
    ASSERT_FALSE(ok.null);
    EXPECT_EQ(ok.account.userId, 123);
    EXPECT_EQ(ok.account.time, 1);
    EXPECT_EQ(ok.account.icon, 4);
    // The payload has no "sex" field, so this is the value used when it is absent.
    EXPECT_TRUE(ok.account.sex);
    EXPECT_EQ(ok.account.accountName, nick);
    EXPECT_EQ(ok.account.key, "cert-1");

    // Result code 1 with text that can't be parsed is still event 301, but with a null account.
    // Listeners therefore have to check for null before reading it.
    JavaPlatform::setLoginResult(1, std::string("{not json"), 0);
    plat->login(false);
    const PlatEvent& bad = next();
    EXPECT_EQ(bad.id, 301);
    EXPECT_TRUE(bad.null);

    // Result code 0 is event 302, and the text is handed on unparsed.
    JavaPlatform::setLoginResult(0, std::string("cancelled"), 0);
    plat->login(true);
    const PlatEvent& failed = next();
    EXPECT_EQ(failed.id, 302);
    EXPECT_EQ(failed.text, "cancelled");
    EXPECT_EQ(JavaPlatform::callLog(), (std::vector<std::string>{"login(true)", "login(false)", "login(true)"}));
    EXPECT_EQ(plat->getPlatUserInfo().accountName, nick);  // a failed login keeps the account
}

TEST_F(PlatformJvm, PaySuccessAndFailure) {
    registerGold();
    // The arguments are item id, count and user id: 7, 2 and 100 come back as goodsId 7,
    // goodsCount 2 and userid 100.
    plat->buyItem(7, 2, 100);
    const PlatEvent& ok = next();
    EXPECT_EQ(ok.id, 304);
    EXPECT_EQ(ok.pay.goodsId, 7);
    EXPECT_EQ(ok.pay.goodsCount, 2);
    EXPECT_EQ(ok.pay.goodsName, "gold 60");
    // Must be read before the second purchase below, because callArgument expects exactly one
    // "pay(" entry in the log. This request carries goodsid as a number and has a gameid, unlike
    // the dialog request in the next test.
    Json::Value request = parseJson(callArgument("pay("));
    EXPECT_TRUE(request["goodsid"].isInt());
    EXPECT_TRUE(request.isMember("gameid"));
    EXPECT_EQ(request["userid"].asInt(), 100);

    // A failed payment gives two events in a fixed order: 303 with the message, then event 0 with
    // the goods id as text.
    JavaPlatform::setPayResult(3, std::string("no money"), 5);
    plat->buyItem(7, 1, 100);
    const PlatEvent& failed = next();
    EXPECT_EQ(failed.id, 303);
    EXPECT_EQ(failed.text, "no money");
    const PlatEvent& goods = next();  // a purchase failed, for the screens
    EXPECT_EQ(goods.id, 0);
    EXPECT_EQ(goods.text, "7");
    EXPECT_EQ(JavaPlatform::eventAnswers(), std::vector<std::string>{""});
}

TEST_F(PlatformJvm, DialogPaymentAndUnregisteredItems) {
    registerGold();
    // Count comes first here and the item id second, the reverse of buyItem: 3 pieces of item 7
    // for user 100.
    plat->buyItemWithDlg(3, 7, 100, "from shop");
    Json::Value request = parseJson(callArgument("action(24,"));
    // The dialog payment goes out as action 24, with goodsid as a string and without gameid. The
    // Java side gets two different request shapes, so the two must not be merged.
    EXPECT_TRUE(request["goodsid"].isString());
    EXPECT_EQ(request["goodsid"].asString(), "7");
    EXPECT_FALSE(request.isMember("gameid"));
    EXPECT_EQ(request["goodscount"].asInt(), 3);
    EXPECT_EQ(request["note"].asString(), "from shop");

    // Capturing starts here, so the count of 2 below covers just the two purchases of item 99, one
    // log line from each entry point.
    eng::testing::LogCapture log;
    plat->buyItem(99, 1, 100);
    plat->buyItemWithDlg(1, 99, 100, "");
    EXPECT_EQ(JavaPlatform::callLog().size(), 1u);  // only the dialog payment above
    EXPECT_EQ(log.count("item 99 was never registered"), 2u);
}

TEST_F(PlatformJvm, DataMessagesAndPassThroughCodes) {
    struct Case {
        int code;
        const char* text;
        int id;  // -1: nothing fired
    };
    // For code 102 the subtype picks the event: 0 becomes 305 with the url, 1 becomes 306 with the
    // scene id. An unknown subtype and text that isn't JSON are dropped. Codes 108 and 301 are
    // dropped as well, so Java can't imitate a login result by posting its event id, while 7001
    // passes through unchanged.
    const Case cases[] = {
        {102, R"({"subtype":0,"url":"http://a/b"})", 305},
        {102, R"({"subtype":1,"sceneid":9})", 306},
        {102, R"({"subtype":3})", -1},
        {102, "subtype=1", -1},
        {108, "fake connection loss", -1},
        {301, "fake login", -1},
        {7001, "x", 7001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JavaPlatform::postEvent(c.code, std::string(c.text));
        // The event is posted from a Java thread, so the number of pending messages is final only
        // once that side is idle.
        ASSERT_TRUE(JavaPlatform::awaitIdle(5000));
        // Looked at before any pumping: a dropped message must not even enter the queue.
        ASSERT_EQ(plat->pendingMessages(), c.id < 0 ? 0u : 1u);
        // Calling next() here would wait for an event that never comes and then fail.
        if (c.id < 0) continue;
        const PlatEvent& e = next();
        EXPECT_EQ(e.id, c.id);
        // The scene id arrives as the event's number, not as its text.
        if (c.id == 306) {
            EXPECT_EQ(e.word, 9);
        } else {
            EXPECT_EQ(e.text, c.id == 305 ? "http://a/b" : "x");
        }
    }
}

TEST_F(PlatformJvm, NullTextsAndAnswers) {
    eng::testing::LogCapture log;
    // A null answer from Java must come out as an empty string, since doAction returns a string
    // and has no way to say null.
    JavaPlatform::setAnswer(9, std::nullopt);
    EXPECT_EQ(plat->doAction(9, ""), "");
    JavaPlatform::postEvent(5, std::nullopt);
    JavaPlatform::postLoginBack(1, std::nullopt);
    JavaPlatform::postPayBack(1, std::nullopt);
    ASSERT_TRUE(JavaPlatform::awaitIdle(5000));
    EXPECT_EQ(JavaPlatform::eventAnswers(), std::vector<std::string>{""});  // an empty string, not null
    // None of the three null texts is queued. The login and pay callbacks log the reason instead.
    EXPECT_EQ(plat->pendingMessages(), 0u);
    EXPECT_TRUE(log.contains("login back the jloginBack is null"));
    EXPECT_TRUE(log.contains("pay back the jloginBack is null"));
}

TEST_F(PlatformJvm, MissingMethodsAndJavaExceptionsLeaveTheBridgeUsable) {
    eng::testing::LogCapture log;
    eng::JniMethodInfo info;
    // The three lookups fail in different ways: no such method, no such class, and an existing
    // method with the wrong signature.
    EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(info, kPlatformJavaClass, "noSuchMethod", "()V"));
    EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(info, "com/quillop/platform/NoSuchClass", "login", "(Z)V"));
    EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(info, kPlatformJavaClass, "login", "(I)V"));
    JNIEnv* env = eng::JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    // A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared. The helper has to clear it itself, or the next unrelated call would
    // break.
    EXPECT_FALSE(env->ExceptionCheck());

    // The same action fails once and then works, which shows that an exception in one call doesn't
    // spoil later ones.
    JavaPlatform::setActionFails(11, true);
    EXPECT_EQ(plat->doAction(11, ""), "");
    EXPECT_TRUE(log.contains("java exception in action"));
    EXPECT_FALSE(env->ExceptionCheck());
    JavaPlatform::setActionFails(11, false);
    JavaPlatform::setAnswer(11, std::string("c1"));
    EXPECT_EQ(plat->doAction(11, ""), "c1");
    autoLoginJNI();
    plat->logout(true);
    plat->exitGame(false);
    // The call that threw is logged too, hence two entries for action 11. exitGame(false) goes out
    // as action 6 with the text "0".
    EXPECT_EQ(JavaPlatform::callLog(), (std::vector<std::string>{"action(11,)", "action(11,)", "autoLogin()",
                                                                  "logout(true)", "action(6,0)"}));
}

// Vibration goes to the platform call thread: it answers at once, and the
// Java side still sees every call in the order made; a Java exception in a
// posted call is logged and the bridge goes on.
TEST_F(PlatformJvm, PostedVibrationKeepsTheOrderOfCalls) {
    eng::testing::LogCapture log;
    // An answer is set for action 3 to show that it isn't used: the call is posted, so doAction
    // returns "" before Java has replied.
    JavaPlatform::setAnswer(3, std::string("ignored"));
    JavaPlatform::setAnswer(11, std::string("c1"));
    EXPECT_EQ(plat->doAction(3, ""), "");
    // This call needs its answer, so it has to wait, yet it may not overtake the action 3 posted
    // just before it.
    EXPECT_EQ(plat->doAction(11, ""), "c1");
    EXPECT_EQ(plat->doAction(3, ""), "");
    plat->logout(false);
    // The numbered texts make each posted call distinct, so a swap within the run of 20 would show
    // in the comparison.
    for (int i = 0; i < 20; ++i) plat->doAction(3, std::to_string(i));
    std::vector<std::string> expected = {"action(3,)", "action(11,)", "action(3,)", "logout(false)"};
    for (int i = 0; i < 20; ++i) expected.push_back("action(3," + std::to_string(i) + ")");
    EXPECT_EQ(JavaPlatform::callLog(), expected);

    JavaPlatform::setActionFails(3, true);
    EXPECT_EQ(plat->doAction(3, ""), "");
    // The exception is raised on the call thread after doAction has returned. Without the flush
    // the log could be checked before the message is there.
    flushPostedJNI();
    EXPECT_TRUE(log.contains("java exception in action"));
    JavaPlatform::setActionFails(3, false);
    EXPECT_EQ(plat->doAction(11, ""), "c1");
}

// Many calls in a row on one thread: every local reference and string copy
// the bridge takes is given back (-Xcheck:jni warns once the local
// references outgrow their capacity).
TEST_F(PlatformJvm, RepeatedCallsGiveBackWhatTheyTake) {
    // Action 11 leaves an answer string to release and action 12 an exception object. A hundred
    // rounds would pile up a hundred of each if either were kept.
    JavaPlatform::setAnswer(11, std::string("c1"));
    JavaPlatform::setActionFails(12, true);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(plat->doAction(11, "x"), "c1");  // the answer's reference
        ASSERT_EQ(plat->doAction(12, "x"), "");    // the exception object's
    }

    // The string chars: no warning shows a copy never released, so an env
    // whose table counts them stands between the helper and the JVM.
    static JNIEnv* real;
    // Static because the functions below go into a C function table: only lambdas without captures
    // convert to plain function pointers, and those can use statics but not locals.
    static int gets, releases;
    real = eng::JniHelper::getEnv();
    ASSERT_NE(real, nullptr);
    // Statics keep their values when the test is repeated in one process, so the counts start over
    // here.
    gets = releases = 0;
    // A copy, so the JVM's own table stays as it is. Entries that aren't replaced still point to
    // the JVM's functions and would be handed the counting env, so each JNI function the
    // conversion uses has to be forwarded to the real one.
    JNINativeInterface_ table = *real->functions;
    table.GetStringChars = [](JNIEnv*, jstring s, jboolean* copy) {
        ++gets;
        return real->GetStringChars(s, copy);
    };
    table.ReleaseStringChars = [](JNIEnv*, jstring s, const jchar* chars) {
        ++releases;
        real->ReleaseStringChars(s, chars);
    };
    // Not counted, only forwarded, so that the JVM gets its own env and not the counting one.
    table.GetStringLength = [](JNIEnv*, jstring s) { return real->GetStringLength(s); };
    JNIEnv counting;
    counting.functions = &table;
    jstring text = eng::JniHelper::newString(real, "nick \xF0\x9F\x98\x80");
    ASSERT_NE(text, nullptr);
    // 100 conversions must give exactly 100 gets and 100 releases. A conversion that returned
    // early without a release would leave the second count short.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(eng::JniHelper::jstring2string(&counting, text), "nick \xF0\x9F\x98\x80");
    real->DeleteLocalRef(text);
    EXPECT_EQ(gets, 100);
    EXPECT_EQ(releases, 100);
}

TEST_F(PlatformJvm, TextsCrossBothWaysThroughUtf16) {
    const std::string emoji = "nick \xF0\x9F\x98\x80\xF0\x9F\x91\x8D";
    JavaPlatform::setAnswer(20, emoji);
    // JNI's own UTF functions use a modified UTF-8 that writes such characters as two surrogates
    // of three bytes each. Getting the four-byte form back unchanged shows that the text went
    // through UTF-16.
    EXPECT_EQ(plat->doAction(20, emoji), emoji);
    // The byte FF can't occur in UTF-8, so Java gets U+FFFD in its place, which is EF BF BD in the
    // log. The literal is split because "\xFFb" would be read as one longer hex escape.
    plat->doAction(1, "a\xFF" "b");
    JavaPlatform::postEvent(7002, emoji);
    ASSERT_TRUE(JavaPlatform::awaitIdle(5000));
    EXPECT_EQ(next().text, emoji);
    std::vector<std::string> calls = JavaPlatform::callLog();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "action(20," + emoji + ")");
    EXPECT_EQ(calls[1], "action(1,a\xEF\xBF\xBD" "b)");
}

TEST_F(PlatformJvm, InitAsksTheDeviceFacts) {
    JavaPlatform::setAnswer(10, std::string("imei-1"));
    JavaPlatform::setAnswer(11, std::string("c1"));
    // Answer "1" to action 18 turns into false for getPlatMusic, so the value is not a plain on
    // flag.
    JavaPlatform::setAnswer(18, std::string("1"));
    plat->init(5, "http://login");
    EXPECT_EQ(plat->getAccountLogin().getImei(), "imei-1");
    EXPECT_EQ(plat->getAccountLogin().getChannelId(), "c1");
    EXPECT_FALSE(GameInfoSave::instance()->getPlatMusic());
    // init asks for these three, in this order, and makes no other call.
    EXPECT_EQ(JavaPlatform::callLog(), (std::vector<std::string>{"action(10,)", "action(11,)", "action(18,)"}));
}

// 1000 callbacks from eight Java threads while the main thread pumps: one
// message a frame, each thread's messages in its own order.
TEST_F(PlatformJvm, BurstFromJavaThreadsArrivesOnePerFrameInOrder) {
    // 8 threads with 125 messages each give the 1000 events the loop waits for.
    constexpr int kThreads = 8, kEach = 125;
    std::atomic<int> sent{0};
    std::thread driver([&] { sent = JavaPlatform::burst(kThreads, kEach, 7000); });  // attaches, then detaches
    std::map<int, int> last;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (rec.events.size() < size_t(kThreads * kEach) && std::chrono::steady_clock::now() < end) {
        size_t before = rec.events.size();
        plat->onGamePlatUpdate();
        // One update delivers at most one event, however many are waiting.
        ASSERT_LE(rec.events.size(), before + 1);
        if (rec.events.size() == before) {
            std::this_thread::yield();
            continue;
        }
        const PlatEvent& e = rec.events.back();
        ASSERT_EQ(e.id, 7000);
        // The text is "thread:n". For "3:17" stoi stops at the colon and gives 3, and the part
        // after the colon gives 17.
        int thread = std::stoi(e.text), n = std::stoi(e.text.substr(e.text.find(':') + 1));
        auto it = last.find(thread);
        // Each thread counts from 0, so its first message is compared as -1 == 0 - 1 and each
        // later one must follow its predecessor. Messages of different threads may mix freely.
        ASSERT_EQ(it == last.end() ? -1 : it->second, n - 1) << e.text;
        last[thread] = n;
    }
    driver.join();
    EXPECT_EQ(sent, kThreads * kEach);
    EXPECT_EQ(rec.events.size(), size_t(kThreads * kEach));
    EXPECT_EQ(plat->pendingMessages(), 0u);
}

// Destroying the bridge while Java threads are still calling back.
TEST_F(PlatformJvm, DestructionDuringCallbacks) {
    // 4 threads with 2000 messages each, enough that many are normally still to come when the
    // bridge is destroyed below.
    std::thread driver([] { JavaPlatform::burst(4, 2000, 7000); });
    // Nothing pumps here, so the queue only grows. Having 50 messages in it shows that the
    // callbacks have really started.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (plat->pendingMessages() < 50 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    EXPECT_GE(plat->pendingMessages(), 50u);
    plat.reset();
    // The burst must be over before the next bridge exists, or its leftover 7000 messages could be
    // the next event instead of "again".
    driver.join();
    EXPECT_EQ(g_pIPlat, nullptr);
    plat = std::make_unique<GamePlatAndroid>();  // the next bridge is reached again
    plat->addListener(&rec);
    JavaPlatform::postEvent(7001, std::string("again"));
    EXPECT_EQ(next().text, "again");
}

TEST_F(PlatformJvm, LibraryLoadRegistersTheNatives) {
    // The JVM calls this function itself when it loads a native library, and the return value is
    // the JNI version the library needs. Here it is called by hand, and the event below shows that
    // callbacks still arrive afterwards.
    EXPECT_EQ(JNI_OnLoad(JvmHost::vm(), nullptr), JNI_VERSION_1_6);
    JavaPlatform::postEvent(7001, std::string("after load"));
    EXPECT_EQ(next().text, "after load");
}

namespace {
// Live threads of the calling thread's group, as Java counts them.
int javaThreadCount() {
    // Returns -1 when the lookup or the call fails. The class reference is released by hand
    // because the test polls this in a loop, and on a native thread local references otherwise
    // stay until it detaches.
    eng::JniMethodInfo t;
    if (!eng::JniHelper::getStaticMethodInfo(t, "java/lang/Thread", "activeCount", "()I")) return -1;
    jint n = t.env->CallStaticIntMethod(t.classID, t.methodID);
    if (eng::JniHelper::checkException(t.env, "activeCount")) n = -1;
    t.env->DeleteLocalRef(t.classID);
    return n;
}
}  // namespace

TEST_F(PlatformJvm, NativeThreadIsAttachedOnceAndDetachedWhenItEnds) {
    ASSERT_TRUE(JavaPlatform::awaitIdle(5000));
    const int before = javaThreadCount();
    int inside = -1;
    bool sameEnv = false;
    // The first getEnv attaches this thread to the JVM and the second must find the same env. The
    // count is taken from inside, while the thread is attached, so it is one higher than before.
    std::thread native([&] {
        JNIEnv* first = eng::JniHelper::getEnv();
        sameEnv = first != nullptr && eng::JniHelper::getEnv() == first;
        inside = javaThreadCount();
    });
    native.join();
    EXPECT_TRUE(sameEnv);
    EXPECT_EQ(inside, before + 1);
    // The drop in the count is polled with a deadline, so it doesn't have to be visible the moment
    // join returns.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (javaThreadCount() > before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Not an exact match, since other Java threads may have ended in the meantime.
    EXPECT_LE(javaThreadCount(), before);
}
