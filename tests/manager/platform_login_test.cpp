// The whole login on a real JVM: the Java stand-in's login result reaches
// the screens as platform event 301, whose account starts the manager's
// login at the game-server peer.
#include "FlowFixture.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameEvents.h"
#include "core/platform/GamePlatAndroid.h"
#include "platform/java/JavaPlatform.h"
#include "platform/java/JvmHost.h"

namespace {

// What the base screen does with platform event 301.
struct LoginScreen : IGameEvent {
    GameSDK* sdk = nullptr;
    void onGameEvent(int, int eventId, void* data) override {
        if (eventId == EVENT_PLAT_LOGIN && data) sdk->init(27, static_cast<PlatUserInfo*>(data));
    }
};

class PlatformLogin : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        ASSERT_NE(JvmHost::start(JvmHost::standInJar(), {"-Xcheck:jni"}), nullptr);
        JavaPlatform::reset();
        m_plat.reset(new GamePlatAndroid());
        m_screen.sdk = m_sdk.get();
        m_plat->addListener(&m_screen);
    }
    void TearDown() override {
        EXPECT_TRUE(JavaPlatform::awaitIdle(5000));
        m_plat.reset();
        FlowFixture::TearDown();
    }
    // The pump's order: the platform bridge, then the manager.
    void frame() override {
        m_plat->onGamePlatUpdate();
        FlowFixture::frame();
    }

    std::unique_ptr<GamePlatAndroid> m_plat;
    LoginScreen m_screen;
};

TEST_F(PlatformLogin, JavaLoginToEvent102) {
    gspeer::GsPeer peer;
    recommend({{1, {7}}});
    configure("<regions><region senceid=\"1\"/></regions><servers>" + shardXml(7, peer.port()) + "</servers>");
    JavaPlatform::setLoginResult(1, std::string(R"({"userId":"123","icon":"4","accountName":"nick","key":"cert-1"})"),
                                 5);
    m_plat->login(true);
    ASSERT_TRUE(awaitClient(peer));
    gspeer::Packet p;
    ASSERT_TRUE(nextPacket(peer, p));
    ASSERT_EQ(p.cmdId, 100);
    test::Req_Login req;
    ASSERT_TRUE(req.ParseFromString(p.body));
    EXPECT_EQ(req.userid(), 123);
    EXPECT_EQ(req.certstr(), "cert-1");
    EXPECT_EQ(req.nickname(), "nick");
    EXPECT_EQ(req.picurl(), "4");
    EXPECT_EQ(req.gameid(), 27);
    ASSERT_TRUE(peer.send(loginReply(0)));
    ASSERT_TRUE(pumpUntil([&] { return m_heard.count(EVENT_LOGIN_RESULT) == 1; }));
    EXPECT_EQ(word(m_heard.events.back().data), 0);
    EXPECT_EQ(manager().getUserId(), 123);
    EXPECT_EQ(GameInfoSave::instance()->getNickName(123), "nick");
    EXPECT_EQ(JavaPlatform::callLog(), (std::vector<std::string>{"login(true)"}));
}

}  // namespace
