// The client host: the client on a real JVM with the Java stand-in, the
// engine stepping frames headless at 60 Hz of engine time (as fast as the
// machine goes). The init screen fetches the configuration and starts the
// platform login itself; the host answers that login (the Java stand-in's
// account), taps the hall on the login screen, a play type and a scene in the
// hall (HostHall) and presses for the player in the table scene (HostTable);
// back in the hall it looks at the options. A trail line for each step on
// standard output; the exit status says how it ended.
//   client_host --res DIR [--hands N] [--timeout S] [--user N]
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "app/Screens.h"
#include "core/app/AppDelegate.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ScreenTable.h"
#include "core/manager/GameEvents.h"
#include "core/manager/GameSDK.h"
#include "core/manager/IGameEvent.h"
#include "core/platform/BaseGamePlat.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Testing.h"
#include "engine/TestingRes.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/region/TableLayer.h"
#include "platform/java/JavaPlatform.h"
#include "platform/java/JvmHost.h"
#include "tests/peers/client_host/HostHall.h"
#include "tests/peers/client_host/HostSide.h"
#include "tests/peers/client_host/HostProfile.h"
#include "tests/peers/client_host/HostTable.h"

namespace {

void trail(const std::string& line) { std::cout << "host: " << line << std::endl; }

std::string g_writable;  // the host's own settings folder, removed at the end

// The manager's UI events the host follows.
struct Events : IGameEvent {
    bool configReady = false, configFailed = false, lost = false, loginHeard = false, userInfo = false;
    int loginResult = 0;
    void onGameEvent(int, int eventId, void* data) override {
        intptr_t word = reinterpret_cast<intptr_t>(data);
        switch (eventId) {
        case EVENT_GAME_CONFIG:
            (word ? configReady : configFailed) = true;
            trail(std::string("event 208: configuration ") + (word ? "ready" : "failed"));
            break;
        case EVENT_LOGIN_RESULT:
            loginResult = static_cast<int>(word);
            loginHeard = true;
            trail("event 102: login result " + std::to_string(word));
            break;
        case EVENT_ENTER_TABLE: trail("event 106: table entered"); break;
        case EVENT_USER_INFO: userInfo = true; break;
        case EVENT_NET_CLOSE:
            lost = true;
            trail("event 108: the connection to the game server is lost");
            break;
        default: break;
        }
    }
};

// The text of a label the layout bound under that name on the shown screen.
std::string labelText(const char* member) {
    auto* label = dynamic_cast<eng::Label*>(eng::testing::findByMemberName(eng::testing::shownScreen(), member));
    return label ? label->getString() : std::string("?");
}

// The text moving in the shown screen's ticker, or "".
std::string tickerText() {
    auto* base = dynamic_cast<BaseLayer*>(eng::testing::shownScreen());
    if (!base || !base->getTickerStrip()) return "";
    for (eng::Node* n : base->getTickerStrip()->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(n)) return label->getString();
    return "";
}

// The text of the last toast the screens asked the Java side for, or "".
std::string lastToast() {
    std::string text;
    for (const std::string& call : JavaPlatform::callLog())
        if (call.rfind("action(4,", 0) == 0) text = call.substr(9, call.size() - 10);
    return text;
}

std::string shownName() {
    eng::Node* screen = eng::testing::shownScreen();
    return screen ? eng::testing::className(screen) : "";
}

int finish(int code) {
    std::cout.flush();
    if (!g_writable.empty()) std::system(("rm -rf '" + g_writable + "'").c_str());
    _exit(code);  // the JVM's threads end with the process
}

}  // namespace

int main(int argc, char** argv) {
    std::string res;
    int hands = 1, timeoutSec = 60, user = 10001;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--res") res = v;
        else if (a == "--hands") hands = std::atoi(v.c_str());
        else if (a == "--timeout") timeoutSec = std::atoi(v.c_str());
        else if (a == "--user") user = std::atoi(v.c_str());
        else {
            std::cerr << "usage: client_host --res DIR [--hands N] [--timeout S] [--user N]\n";
            return 2;
        }
    }
    if (res.empty() || hands < 1 || timeoutSec < 1) {
        std::cerr << "client_host: --res is needed; --hands and --timeout must be positive\n";
        return 2;
    }
    char tmpl[] = "/tmp/client_host_XXXXXX";
    if (!mkdtemp(tmpl)) return 2;
    g_writable = tmpl;
    if (!JvmHost::start()) {
        std::cerr << "client_host: the JVM did not start\n";
        return finish(2);
    }
    JavaPlatform::reset();
    // The phone is on Wi-Fi: the login screen downloads missing packs without asking.
    JavaPlatform::setAnswer(22, std::string("1"));
    eng::FileUtils::getInstance()->setResourceRoot(res + "/");
    eng::FileUtils::getInstance()->setWritablePath(std::string(tmpl) + "/");
    installScreens();
    ScreenTable::set(Game::kTableScene, &HostTable::getPreLoad);
    HostTable::setTrail(trail);
    HostTable::setHands(hands);

    AppDelegate delegate;
    eng::Director* director = eng::Director::getInstance();
    director->setApplicationDelegate(&delegate);
    if (!director->launch()) {
        trail("the engine did not launch");
        return finish(2);
    }
    Events events;
    g_game.getGameSDK()->addListener(&events);
    trail("started on a JVM; engine frames at 60 Hz of engine time");

    enum { kInit, kConfig, kLogin, kGreeting, kHall, kTable, kLeaving, kSide, kProfile } step = kInit;
    std::string shown, ticker, toast;
    int greetingFrames = 0;
    bool hallDone = false, backInHall = false;  // the hall's steps: see HostHall
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSec);
    while (std::chrono::steady_clock::now() < deadline) {
        eng::testing::frame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::string now = shownName();
        if (now != shown && !now.empty()) {
            shown = now;
            trail("scene: " + shown);
        }
        if (events.lost) return finish(3);
        switch (step) {
        case kInit:
            if (shown == "InitLayer") {
                trail("the init screen fetches the configuration");
                step = kConfig;
            }
            break;
        case kConfig:
            if (events.configFailed) return finish(4);
            if (events.configReady) {
                // The init screen starts the platform login on the next frame.
                trail("platform login of user " + std::to_string(user));
                JavaPlatform::setLoginResult(1,
                                             std::string("{\"userId\":\"") + std::to_string(user) +
                                                 "\",\"icon\":\"3\",\"accountName\":\"Tester\",\"key\":\"demo-key\"}",
                                             5);
                step = kLogin;
            }
            break;
        case kLogin:
            if (events.loginHeard && events.loginResult != 0) return finish(5);
            if (shown == "LoginLayer" && events.userInfo) {
                trail("login screen: nickname " + labelText("m_pLabNickname") + ", coins " + labelText("m_pCoin"));
                step = kGreeting;
                greetingFrames = 0;
            }
            break;
        case kGreeting:
            // The hall's notice and toast, shown on the login screen; at most
            // 5 s of engine time.
            if (ticker.empty() && !(ticker = tickerText()).empty()) trail("ticker: " + ticker);
            if (toast.empty() && !(toast = lastToast()).empty()) trail("toast: " + toast);
            if ((!ticker.empty() && !toast.empty()) || ++greetingFrames > 300) {
                eng::MenuItem* hall = eng::testing::findMenuItemByHandler(eng::testing::shownScreen(), "OnEnterHall");
                eng::testing::TapResult tapped = eng::testing::tapNode(hall);
                trail(tapped ? "hall tapped" : "hall not tapped: " + tapped.error());
                if (!tapped) return finish(5);
                step = kHall;
            }
            break;
        case kHall:
            if (shown == "HostTable") step = kTable;
            else if (!hallDone && shown == "TableLayer") {
                int r = hosthall::arrive(eng::testing::shownScreenAs<TableLayer>(), trail);
                if (r < 0) return finish(5);
                hallDone = r == 1;
            }
            break;
        case kTable:
            if (HostTable::handsDone() >= hands) step = kLeaving;
            break;
        case kLeaving:
            if (shown == "TableLayer") {
                if (!backInHall) trail("left the table: back in the hall");
                backInHall = true;
                int r = hosthall::back(eng::testing::shownScreenAs<TableLayer>(), trail);
                if (r < 0) return finish(5);
                if (r == 0) break;
                step = kSide;
            }
            break;
        case kSide: {
            int r = hostside::visit(trail);
            if (r < 0) return finish(5);
            if (r == 0) break;
            step = kProfile;
            break;
        }
        case kProfile: {
            int r = hostprofile::visit(trail);
            if (r < 0) return finish(5);
            if (r == 0) break;
            trail("session complete");
            return finish(0);
        }
        }
    }
    trail("the session did not end within " + std::to_string(timeoutSec) + " s");
    return finish(4);
}
