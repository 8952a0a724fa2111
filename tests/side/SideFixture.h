#pragma once
// The built shell with a game-server peer: the manager logs in there, so
// the screens' requests reach the peer as packets.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "User.pb.h"
#include "core/app/ResFolders.h"
#include "core/config/GameInfoSave.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "tests/hall/ScreenFixture.h"
#include "tests/peers/GsPeer.h"
#include "tests/peers/WebPeer.h"

// A hall layout part read as T with its own loader.
template <class T, class Loader>
eng::Node* readPart(const std::string& cls, const std::string& file) {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader(cls, Loader::loader());
    return eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<T>(g_strHallCcb + file);
}

class SideTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WebPeer::Options o;
        o.dataDir = writable + "web";
        eng::FileUtils::createDirectories(o.dataDir + "/config");
        web.reset(new WebPeer(o));
        ASSERT_GT(web->start(), 0);
        std::ofstream(writable + "web/recommond.json")
            << R"({"ret":1,"data":[{"senceid":1,"serverlist":[{"serverid":7}]}]})";
    }
    void TearDown() override {
        ScreenTest::TearDown();
        web.reset();
    }
    // Launches, takes `sections` as the downloaded configuration and logs
    // in as user 42 at the peer; the login screen shows after it.
    void loggedIn(const std::string& sections = "") {
        start({{11, "default"}});
        configure("<webs><web webkey=\"recommondurl\" weburl=\"" + web->base() +
                  "/recommond\"/></webs><regions><region senceid=\"1\" sencetype=\"1\"/></regions>"
                  "<servers><server serverid=\"7\" servername=\"S7\" serverip=\"127.0.0.1\" serverport=\"" +
                  std::to_string(gs.port()) + "\"/></servers>" + sections);
        PlatUserInfo a;
        a.flag = true;
        a.userId = userId;
        a.accountName = "nick42";
        a.icon = 3;
        a.key = "cert";
        g_game.getGameSDK()->init(1, &a);
        ASSERT_TRUE(pumpUntil([&] { return gs.acceptClient(5); }));
        ASSERT_TRUE(awaitPacket(100));
        test::Ans_Login m;
        m.set_ret(0);
        m.set_retmsg("ok");
        m.set_time(1700000000);
        ASSERT_TRUE(gs.send(gspeer::frame(100, 0, m.SerializeAsString())));
        gspeer::Packet p;
        do {
            ASSERT_TRUE(nextPacket(p));
        } while (p.cmdId != 108);
        ASSERT_TRUE(showsScreen("LoginLayer"));
        et::advance(0.4f);
        // What the login screen asks for on entering.
        packetsFor(300);
    }
    // The next packet other than a heartbeat; false on time-out.
    bool nextPacket(gspeer::Packet& p) {
        return pumpUntil([&] { return gs.readPacket(p, 5) && p.cmdId != 105; });
    }
    bool awaitPacket(int cmdId) {
        gspeer::Packet p;
        if (!nextPacket(p)) return false;
        EXPECT_EQ(p.cmdId, cmdId);
        return p.cmdId == cmdId;
    }
    // The commands the peer receives within ms (heartbeats left out).
    std::vector<gspeer::Packet> packetsFor(int ms) {
        std::vector<gspeer::Packet> out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            gspeer::Packet p;
            if (gs.readPacket(p, 5) && p.cmdId != 105) out.push_back(p);
            et::frame(1.f / 60.f);
        }
        return out;
    }
    static std::vector<int> commands(const std::vector<gspeer::Packet>& packets) {
        std::vector<int> out;
        for (const auto& p : packets) out.push_back(p.cmdId);
        return out;
    }
    template <class T>
    static T* member(eng::Node* root, const char* name) {
        return dynamic_cast<T*>(et::findByMemberName(root, name));
    }
    static std::string text(eng::Node* root, const char* name) {
        auto* l = member<eng::Label>(root, name);
        return l ? l->getString() : "<none>";
    }
    // The picture a sprite shows, from the resource root ("" without one).
    std::string picture(eng::Node* n) const {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        if (!s || !s->getTexture()) return "";
        const std::string& path = s->getTexture()->getPath();
        for (const std::string& root : {std::string(QC_RES_DIR), package})
            if (!root.empty() && path.compare(0, root.size(), root) == 0) return path.substr(root.size());
        return path;
    }

    gspeer::GsPeer gs;
    int userId = 42;  // the account loggedIn uses
    std::unique_ptr<WebPeer> web;
};
