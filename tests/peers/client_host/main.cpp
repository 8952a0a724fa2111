// The client host: the client on a real JVM with the Java stand-in, the
// engine stepping frames headless at 60 Hz of engine time (as fast as the
// machine goes). The init screen fetches the configuration and starts the
// platform login itself; the host answers that login (the Java stand-in's
// account), taps the hall on the login screen, a play type and a scene in the
// hall (HostHall) and presses for the player in the table scene (HostTable);
// back in the hall it looks at the options. A trail line for each step on
// standard output and in the log file, the engine's lines in the log file
// (see HostOutput.h); the exit status says how it ended:
//   0 the session completed      2 bad arguments, or the JVM or engine did not start
//   3 the connection was lost    4 the configuration failed
//   5 the login or a screen step failed
//   6 the log file cannot be written    7 the time bound passed
//   128+N ended by signal N (INT, TERM, HUP)
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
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
#include "core/platform/PlatformJni.h"
#include "core/ui/SceneControl.h"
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
#include "tests/peers/client_host/HostOffers.h"
#include "tests/peers/client_host/HostOutput.h"
#include "tests/peers/client_host/HostSide.h"
#include "tests/peers/client_host/HostProfile.h"
#include "tests/peers/client_host/HostTable.h"
#include "tests/peers/client_host/HostTrail.h"
#include "tests/peers/client_host/FrameStats.h"

namespace {

void trail(const std::string& line) { hostout::trail(line); }

std::string g_writable;  // the host's own settings folder, removed at the end
volatile sig_atomic_t g_signal = 0;

void onSignal(int sig) { g_signal = sig; }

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
        case EVENT_KEEP_LOGIN_GET: trail("event 111: attendance award " + std::to_string(word)); break;
        case EVENT_USER_INFO: userInfo = true; break;
        case EVENT_KICKED:
            trail("event 122: kicked: " + (data ? static_cast<KickedMsg*>(data)->text : std::string()));
            break;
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

bool g_ownWritable = false;  // made here (not given): removed at the end

int finish(int code) {
    for (const std::string& line : framestats::summary()) trail(line);
    hostout::flush();
    std::cout.flush();
    if (g_ownWritable) std::system(("rm -rf '" + g_writable + "'").c_str());
    _exit(code);  // the JVM's threads end with the process
}

// A trail line saying why, then the end with that status.
int fail(int code, const std::string& why) {
    trail("FAILED: " + why);
    return finish(code);
}

struct HostOptions {
    std::string res, log, tag = "host", writable;
    int hands = 1, timeoutSec = 60, user = 10001;
    bool verbose = false;
};

const char kUsage[] =
    "usage: client_host --res DIR [--hands N] [--timeout S] [--user N] [--log FILE]\n"
    "                   [--tag TEXT] [--writable DIR] [--verbose]\n";

bool toInt(const std::string& text, long lo, long hi, int* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// False with the reason on a bad or unknown argument.
bool parse(int argc, char** argv, HostOptions* o, std::string* why) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--verbose") {
            o->verbose = true;
            continue;
        }
        if (i + 1 >= argc) {
            *why = "missing value after " + a;
            return false;
        }
        const std::string v = argv[++i];
        bool ok = true;
        if (a == "--res") o->res = v;
        else if (a == "--log") o->log = v;
        else if (a == "--tag") o->tag = v;
        else if (a == "--writable") o->writable = v;
        else if (a == "--hands") ok = toInt(v, 1, 1000000, &o->hands);
        else if (a == "--timeout") ok = toInt(v, 1, 100000000, &o->timeoutSec);
        else if (a == "--user") ok = toInt(v, 1, 2147483647L, &o->user);
        else {
            *why = "unknown argument " + a;
            return false;
        }
        if (!ok) {
            *why = "bad value for " + a + ": " + v;
            return false;
        }
    }
    if (o->res.empty()) *why = "--res is needed";
    return why->empty();
}

}  // namespace

int main(int argc, char** argv) {
    // Ends with the command that started it (the signal is taken below).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    HostOptions opt;
    std::string why;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (!parse(argc, argv, &opt, &why)) {
        std::cerr << "client_host: " << why << "\n" << kUsage;
        return 2;
    }
    const int hands = opt.hands, timeoutSec = opt.timeoutSec, user = opt.user;
    if (!hostout::start(opt.tag, opt.log, opt.verbose, &why)) {
        std::cout << opt.tag << ": FAILED: " << why << std::endl;
        return 6;
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof(sa));
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    if (opt.writable.empty()) {
        char tmpl[] = "/tmp/client_host_XXXXXX";
        if (!mkdtemp(tmpl)) return fail(2, std::string("no settings folder: ") + std::strerror(errno));
        g_writable = tmpl;
        g_ownWritable = true;
    } else {
        g_writable = opt.writable;
        if (::mkdir(g_writable.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(2, "no settings folder " + g_writable + ": " + std::strerror(errno));
    }
    // The JVM leaves the process's signals to the host (-Xrs).
    if (!JvmHost::start(JvmHost::standInJar(), {"-Xrs"})) return fail(2, "the JVM did not start");
    JavaPlatform::reset();
    // The phone is on Wi-Fi: the login screen downloads missing packs without asking.
    JavaPlatform::setAnswer(22, std::string("1"));
    eng::FileUtils::getInstance()->setResourceRoot(opt.res + "/");
    eng::FileUtils::getInstance()->setWritablePath(g_writable + "/");
    installScreens();
    ScreenTable::set(Game::kTableScene, &HostTable::getPreLoad);
    HostTable::setTrail(trail);
    HostTable::setHands(hands);

    AppDelegate delegate;
    eng::Director* director = eng::Director::getInstance();
    director->setApplicationDelegate(&delegate);
    if (!director->launch()) return fail(2, "the engine did not launch");
    Events events;
    g_game.getGameSDK()->addListener(&events);
    trail("started on a JVM; engine frames at 60 Hz of engine time");

    enum { kInit, kConfig, kLogin, kGreeting, kHall, kTable, kLeaving, kSide, kProfile, kMail } step = kInit;
    std::string shown, ticker, toast;
    int greetingFrames = 0;
    int infoFrames = 0;  // frames the login screen has been shown since the user's info arrived
    bool hallDone = false, backInHall = false;  // the hall's steps: see HostHall
    bool offersDone = false;  // the hall's offers and the match: see HostOffers
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSec);
    while (std::chrono::steady_clock::now() < deadline) {
        framestats::begin();
        eng::testing::frame(1.f / 60.f);
        framestats::end();
        HostTable::afterFrame();
        hostout::wake();
        wakePostedJNI();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::string now = shownName();
        if (now != shown && !now.empty()) {
            shown = now;
            framestats::mark("scene build");
            trail("scene: " + hosttrail::screenName(SceneControl::instance()->getCurrentLayer(), shown));
        }
        // What ends the run at once, whatever the step.
        if (g_signal) return fail(128 + g_signal, std::string("interrupted by SIG") + sigabbrev_np(g_signal));
        const std::string logFailure = hostout::writeFailure();
        if (!logFailure.empty()) return fail(6, logFailure);
        if (events.lost) return fail(3, "the connection to the game server is lost");
        if (events.configFailed) return fail(4, "the configuration failed");
        switch (step) {
        case kInit:
            if (shown == "InitLayer") {
                trail("the init screen fetches the configuration");
                step = kConfig;
            }
            break;
        case kConfig:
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
            if (events.loginHeard && events.loginResult != 0)
                return fail(5, "the login failed with " + std::to_string(events.loginResult));
            // The screen fills its labels on the frame after the info event.
            if (shown == "LoginLayer" && events.userInfo && ++infoFrames > 1) {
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
                if (!tapped) return fail(5, "the hall could not be tapped");
                step = kHall;
            }
            break;
        case kHall:
            if (shown == "HostTable") step = kTable;
            else if (!offersDone && shown == "TableLayer") {
                int r = hostoffers::visit(eng::testing::shownScreenAs<TableLayer>(), trail);
                if (r < 0) return fail(5, "a step with the hall's offers failed");
                offersDone = r == 1;
            } else if (!hallDone && shown == "TableLayer") {
                int r = hosthall::arrive(eng::testing::shownScreenAs<TableLayer>(), trail);
                if (r < 0) return fail(5, "a step in the hall failed");
                hallDone = r == 1;
            }
            break;
        case kTable:
            if (auto* table = eng::testing::shownScreenAs<HostTable>()) table->arrangeStep();
            if (HostTable::failed()) return fail(5, "a step at the table failed");
            if (HostTable::handsDone() >= hands) step = kLeaving;
            break;
        case kLeaving:
            if (HostTable::failed()) return fail(5, "a step at the table failed");
            if (shown == "TableLayer") {
                if (!backInHall) trail("left the table: back in the hall");
                backInHall = true;
                int r = hosthall::back(eng::testing::shownScreenAs<TableLayer>(), trail);
                if (r < 0) return fail(5, "a step in the hall failed");
                if (r == 0) break;
                step = kSide;
            }
            break;
        case kSide: {
            int r = hostside::visit(trail);
            if (r < 0) return fail(5, "a step in the side screens failed");
            if (r == 0) break;
            step = kProfile;
            break;
        }
        case kProfile: {
            int r = hostprofile::visit(trail);
            if (r < 0) return fail(5, "a step in the information centre or free coins failed");
            if (r == 0) break;
            step = kMail;
            break;
        }
        case kMail: {
            int r = hostside::mailAndHelp(trail);
            if (r < 0) return fail(5, "a step in the mail or help failed");
            if (r == 0) break;
            trail("session complete");
            return finish(0);
        }
        }
    }
    return fail(7, "the session did not end within " + std::to_string(timeoutSec) + " s");
}
