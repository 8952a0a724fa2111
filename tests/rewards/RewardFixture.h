#pragma once
// Logged in at a game-server peer with the login screen shown; the reward
// popups are added to that screen as the hall adds them.
#include <string>
#include <vector>

#include "core/app/Lobby.h"
#include "core/util/Util.h"
#include "lobbylayer/common/ContinueLoginLayer.h"
#include "lobbylayer/common/KeepLoginLayer.h"
#include "lobbylayer/common/LConfig.h"
#include "tests/side/SideFixture.h"

// The calendar variant of the attendance layout (the package has the ladder).
inline std::string calendarLayout() { return std::string(QC_REWARD_DATA) + "ContinueLoginCalendar.ccbi"; }

// Counts its button's taps.
class Below : public eng::Layer {
public:
    ENG_CREATE_FUNC(Below)
    void onTap(eng::Ref*) { ++taps; }
    int taps = 0;
};

class RewardTest : public SideTest {
protected:
    void SetUp() override {
        SideTest::SetUp();
        delete g_pPayConfig;
        g_pPayConfig = nullptr;
        g_lobby.m_myFare = 0;
    }
    void TearDown() override {
        delete g_pPayConfig;
        g_pPayConfig = nullptr;
        g_lobby.m_myFare = 0;
        SideTest::TearDown();
    }
    // Logged in with these configuration sections; the peer's queue drained.
    void login(const std::string& sections = "") {
        loggedIn(sections);
        packetsFor(100);
    }
    static std::string ladder(const std::vector<int>& days, int fare = 1) {
        std::string s = "<keeplogins>";
        for (size_t i = 0; i < days.size(); ++i)
            s += "<keeplogin day=\"" + std::to_string(days[i]) + "\" coins=\"" + std::to_string(100 * (i + 1)) +
                 "\" fare=\"" + std::to_string(fare) + "\"/>";
        return s + "</keeplogins>";
    }
    // The seven-day list as the manager received it: {day, coins, state, fare}.
    void sevenDays(const std::vector<std::vector<int>>& rows) {
        NewSevenQuery q;
        for (const auto& r : rows) {
            NewSevenDay d;
            d.day = r[0], d.giving = r[1], d.state = r[2], d.fare = r[3];
            q.days.push_back(d);
        }
        mgr().on7DayQuery(q);
        et::frame();
    }
    eng::Node* host() { return et::shownScreen(); }
    ContinueLoginLayer* calendar(int curKeep, bool canGet, int mask = 0, const std::string& file = calendarLayout()) {
        ContinueLoginLayer* p = ContinueLoginLayer::read(file);
        if (!p) return nullptr;
        p->setAnchorPoint(eng::Point(0, 0));
        p->setPosition(eng::Point(0, 0));
        p->setData(curKeep, curKeep, 0, canGet);
        p->setMouth(mask);
        host()->addChild(p, 99, 1002);
        et::frame();
        return p;
    }
    KeepLoginLayer* keepLogin(int maxKeep, int curKeep, bool canGet, const std::string& file = "") {
        KeepLoginLayer* p = file.empty() ? KeepLoginLayer::read() : KeepLoginLayer::read(file);
        if (!p) return nullptr;
        p->setData(maxKeep, curKeep, 0, canGet);
        host()->addChild(p, 99, 1002);
        et::frame();
        return p;
    }
    // A button on the screen under the popups, at the screen's centre.
    eng::MenuItem* buttonBelow() {
        below = Below::create();
        eng::MenuItem* item = eng::MenuItemImage::create("Hall/common/dialog_btn.png", "Hall/common/dialog_btn.png",
                                                         below, menu_selector(Below::onTap));
        item->setPosition(eng::Point(480, 288));
        below->addChild(eng::Menu::create(item));
        host()->addChild(below, 1);
        et::frame();
        return item;
    }
    // The local date of a time, as the popups read it.
    static void date(long seconds, int& y, int& m, int& d) {
        const std::string s = time2str(seconds);
        y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
    }
    static constexpr long kLoginTime = 1700000000;  // the peer's login reply
    Below* below = nullptr;
};
