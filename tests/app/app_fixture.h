#pragma once
// The app package's own files as the resource root, a temp writable path,
// fresh engine singletons, scene control, shell objects and hall state for
// every test, and a platform bridge that answers actions from a table.
// The packaged configuration's web addresses lead to a web peer of the test's
// own (nothing served: every request is answered 404), never to the packaged
// port, where a main-job run may be listening.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/GConfig.h"
#include "app/Screens.h"
#include "core/app/AppDelegate.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ScreenTable.h"
#include "core/config/GameConfig.h"
#include "core/config/LangUtil.h"
#include "core/manager/IGameEvent.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TaskQueue.h"
#include "engine/TestingRes.h"
#include "engine/TextureCache.h"
#include "tests/peers/WebPeer.h"

namespace et = eng::testing;

// A bridge whose actions answer from a table and are recorded.
class TablePlat : public BaseGamePlat {
public:
    std::string doAction(platActionID id, std::string text) override {
        calls.push_back({id, text});
        auto it = answers.find(id);
        return it == answers.end() ? std::string() : it->second;
    }
    std::map<int, std::string> answers;
    std::vector<std::pair<int, std::string>> calls;
    // Purchases through the platform's dialog: "count x goods for user (note)".
    void buyItemWithDlg(int count, int itemId, int userId, std::string note) override {
        buys.push_back(std::to_string(count) + " x " + std::to_string(itemId) + " for " + std::to_string(userId) +
                       " (" + note + ")");
    }
    std::vector<std::string> buys;
};

// The ids of the events it hears, in order.
class Recorder : public IGameEvent {
public:
    void onGameEvent(int, int eventId, void*) override { ids.push_back(eventId); }
    std::vector<int> ids;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshShell();
        char tmpl[] = "/tmp/qc_apptest_XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        writable = std::string(d) + "/";
        WebPeer::Options o;
        o.dataDir = writable + "packaged-web";
        eng::FileUtils::createDirectories(o.dataDir);
        packagedWeb.reset(new WebPeer(o));
        ASSERT_GT(packagedWeb->start(), 0);
        package = writable + "package/";
        ASSERT_TRUE(makePackage(package, packagedWeb->base()));
        eng::FileUtils::getInstance()->setResourceRoot(package);
        eng::FileUtils::getInstance()->setWritablePath(writable);
        g_lobby.initLobby();
        g_lobby.setUpdateGameSDK(true);
    }
    void TearDown() override {
        freshShell();
        packagedWeb.reset();
        if (silentFd >= 0) close(silentFd);
        silentFd = -1;
        std::string cmd = "rm -rf '" + writable + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // A loopback port that takes connections and never answers: requests sent
    // there stay under way for the length of a test.
    int silentPort() {
        if (silentFd < 0) {
            silentFd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bind(silentFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            listen(silentFd, 16);
        }
        sockaddr_in a{};
        socklen_t len = sizeof a;
        getsockname(silentFd, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }
    // The configuration's recommendation web entry, at the silent port.
    std::string silentRecommendation() {
        return "<web webkey=\"recommondurl\" weburl=\"http://127.0.0.1:" + std::to_string(silentPort()) + "/rec\"/>";
    }
    int silentFd = -1;
    // The packaged web address, which no test may reach.
    static constexpr const char* kPackagedWeb = "http://127.0.0.1:18080";
    // The app package as a folder of links to its files, but for a
    // game_config.xml whose packaged web address is replaced by web.
    static bool makePackage(const std::string& dir, const std::string& web) {
        eng::FileUtils::createDirectories(dir);
        DIR* res = opendir(QC_RES_DIR);
        if (!res) return false;
        while (dirent* e = readdir(res)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || name == "game_config.xml") continue;
            if (symlink((std::string(QC_RES_DIR) + name).c_str(), (dir + name).c_str()) != 0) {
                closedir(res);
                return false;
            }
        }
        closedir(res);
        std::ifstream in(std::string(QC_RES_DIR) + "game_config.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        size_t replaced = 0;
        for (size_t at = config.find(kPackagedWeb); at != std::string::npos; at = config.find(kPackagedWeb, at)) {
            config.replace(at, std::char_traits<char>::length(kPackagedWeb), web);
            at += web.size();
            ++replaced;
        }
        EXPECT_GT(replaced, 0u) << "the packaged configuration no longer names " << kPackagedWeb;
        std::ofstream(dir + "game_config.xml", std::ios::binary) << config;
        return true;
    }
    // Everything the shell made goes; the hall state is back to its start.
    static void freshShell() {
        g_game.reset();
        // Every hall-wide value as at library load: the object is built anew.
        g_lobby.~Lobby();
        new (&g_lobby) Lobby();
        et::reset();
        SceneControl::destroyInstance();
        ScreenTable::clear();
        delete g_pGameConfig;
        g_pGameConfig = nullptr;
        delete g_pLangUtil;
        g_pLangUtil = nullptr;
        delete g_pGameInfoConfig;
        g_pGameInfoConfig = nullptr;
    }
    // Launches with a table bridge (owned by g_game).
    TablePlat* launch(std::map<int, std::string> answers = {}) {
        auto* plat = new TablePlat();
        plat->answers = answers;
        g_game.setGamePlat(plat);
        eng::Director* d = eng::Director::getInstance();
        d->setApplicationDelegate(&delegate);
        EXPECT_TRUE(d->launch());
        return plat;
    }
    // Steps frames until pred holds or 5 s of real time have passed.
    static bool pumpUntil(const std::function<bool()>& pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            et::frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The class name of the screen shown (inside a transition too), or "".
    static std::string shown() {
        eng::Node* screen = et::shownScreen();
        return screen ? et::className(screen) : "";
    }
    static bool showsScreen(const std::string& cls) {
        return pumpUntil([&] { return shown() == cls; });
    }

    AppDelegate delegate;
    std::string writable;
    std::string package;  // the resource root
    std::unique_ptr<WebPeer> packagedWeb;
};
