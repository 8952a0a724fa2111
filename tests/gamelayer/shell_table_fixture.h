#pragma once
// The table scene in the running shell: a table that records what the scene
// asks of it, the recommendation service at a loopback port that never
// answers (the start screen waits on it and leaves the scenes alone), the
// own login and the scene entered.
#include <unistd.h>

#include <string>
#include <vector>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/GameLayer.h"
#include "core/manager/GameSDK.h"
#include "tests/app/app_fixture.h"

// Records the scene's requests: "standup", "leave", "change N", "gift" in
// calls, seats asked for in sits, chat texts in chats.
class ShellTable : public ITable {
public:
    std::vector<std::string> calls;
    std::vector<int> sits;
    std::vector<std::string> chats;
    EnterTableInfo info;
    int reqSitdown(int seat) override {
        sits.push_back(seat);
        return 1;
    }
    int reqStandup() override {
        calls.push_back("standup");
        return 1;
    }
    int reqLeaveTable() override {
        calls.push_back("leave");
        return 1;
    }
    int reqReady() override { return 1; }
    int reqTrustee(bool) override { return 1; }
    int sendGameMessage(int, int, google::protobuf::MessageLite*) override { return 1; }
    int sendChatMessage(const std::string& text) override {
        chats.push_back(text);
        return 1;
    }
    EnterTableInfo getTableInfo() override { return info; }
    int reqGameTask() override { return 1; }
    int reqGetTimeGift() override {
        calls.push_back("gift");
        return 1;
    }
    int reqTimeGift() override { return 1; }
    int reqChangeTable(int scene) override {
        calls.push_back("change " + std::to_string(scene));
        return 1;
    }
    int reqCardTask() override { return 1; }
    bool isPlayer(int) override { return false; }
    bool getPlayerInfo(int, PlayerInfo&) override { return false; }
    int getViewSeatId(int s) override { return s; }
    void setTableCount(int) override {}
    int getViewIdByUserid(int) override { return -1; }
    bool getPlayerInfoBySeatID(int, PlayerInfo&) override { return false; }
};

class TableSceneTest : public AppTest {
public:
    static constexpr int kMe = 10001;  // the own player

protected:
    // The shell launched, its start screen shown.
    void SetUp() override {
        AppTest::SetUp();
        installScreens();
        plat = launch();
        ASSERT_TRUE(showsScreen("InitLayer"));
    }
    void TearDown() override {
        if (CGameLogic* l = logic()) l->registTable(nullptr);
        AppTest::TearDown();
    }
    // The manager logged in as the own player.
    static void login(int icon = 0) {
        PlatUserInfo account;
        account.userId = kMe;
        account.accountName = "Tester";
        if (icon) account.icon = icon;
        mgr().init(g_pGameConfig->getGameID(), &account);
    }
    // The table scene of scene id `scene` entered, from the hall when asked.
    void enterScene(int scene, bool fromHall) {
        fake.info.senceId = scene;
        logic()->registTable(&fake);
        if (fromHall) {
            SceneControl::instance()->changeScene({SCENE_REPLACE, 2, ACTION_NONE});
            ASSERT_TRUE(showsScreen("TableLayer"));
        }
        SceneControl::instance()->changeScene({SCENE_REPLACE, 100, ACTION_NONE});
        et::advance(0.4f);
        ASSERT_TRUE(pumpUntil([] { return et::shownScreenAs<GameLayer>() != nullptr; })) << shown();
        table = et::shownScreenAs<GameLayer>();
        ASSERT_NE(table, nullptr);
    }
    static GameManager& mgr() { return g_game.getGameSDK()->manager(); }
    static CGameLogic* logic() { return g_game.getGameLogic(); }
    static void frames(int n = 4) {
        for (int i = 0; i < n; ++i) et::frame(1.f / 60.f);
    }
    static void run(int64_t micros) { ASSERT_TRUE(et::advanceMicros(micros, 10000)); }
    // The last toast the scene asked the platform for.
    std::string lastToast() const {
        for (auto it = plat->calls.rbegin(); it != plat->calls.rend(); ++it)
            if (it->first == 4) return it->second;
        return "";
    }
    // The handler the layout binds under a name, run without a tap.
    void press(const char* name) {
        eng::SEL_MenuHandler h = table->onResolveMenuSelector(table, name);
        ASSERT_NE(h, nullptr) << name;
        (table->*h)(nullptr);
    }

    TablePlat* plat = nullptr;
    GameLayer* table = nullptr;
    ShellTable fake;
};
