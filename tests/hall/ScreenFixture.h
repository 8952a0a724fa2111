#pragma once
// The whole shell with the built screens, on the app package's files, with a
// platform bridge that records every call; manager events come from the real
// manager's callbacks and fan-out, platform events from the bridge's.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/manager/GameSDK.h"
#include "core/res/GameResDown.h"
#include "lobbylayer/common/BaseLayer.h"
#include "tests/app/app_fixture.h"

// Every call of the screens into the platform, as a line ("login 1",
// "action 4 <text>", ...).
class RecPlat : public TablePlat {
public:
    std::string doAction(platActionID id, std::string text) override {
        log.push_back("action " + std::to_string(id) + " " + text);
        return TablePlat::doAction(id, text);
    }
    void login(bool flag) override { log.push_back(std::string("login ") + (flag ? "1" : "0")); }
    void init(int gameId, std::string url) override {
        log.push_back("init " + std::to_string(gameId) + " " + url);
        TablePlat::init(gameId, url);
    }
    void exitGame(bool flag) override { log.push_back(std::string("exit ") + (flag ? "1" : "0")); }
    void setItemInfo(int id, ItemInfo info) override {
        log.push_back("item " + std::to_string(id) + " " + std::to_string(static_cast<int>(info.price * 100)) + " " +
                      std::to_string(static_cast<int>(info.preprice * 100)));
    }
    void buyItemWithDlg(int count, int id, int userId, std::string) override {
        log.push_back("buy " + std::to_string(count) + " " + std::to_string(id) + " " + std::to_string(userId));
    }
    void buyItem(int id, int count, int userId) override {
        log.push_back("buyItem " + std::to_string(id) + " " + std::to_string(count) + " " + std::to_string(userId));
    }
    void activation(std::string url, std::string) override { log.push_back("activation " + url); }
    void gameHelp(std::string url, int userId, std::string type) override {
        log.push_back("help " + url + " " + std::to_string(userId) + " [" + type + "]");
        TablePlat::gameHelp(url, userId, type);
    }
    void activity(std::string url, int, std::vector<int> shown) override {
        log.push_back("activity " + url + " " + std::to_string(shown.size()));
    }
    // The lines that start with prefix.
    std::vector<std::string> with(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const std::string& l : with("action 4 ")) out.push_back(l.substr(9));
        return out;
    }
    std::vector<std::string> log;
};

class ScreenTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        BaseLayer::resetBackKeyTime();
        installScreens();
    }
    // Launches (the init screen shows) with the bridge answering from the table.
    void start(std::map<int, std::string> answers = {}) {
        plat = new RecPlat();
        plat->answers = answers;
        g_game.setGamePlat(plat);
        eng::Director* d = eng::Director::getInstance();
        d->setApplicationDelegate(&delegate);
        ASSERT_TRUE(d->launch());
        ASSERT_TRUE(showsScreen("InitLayer"));
    }
    // The recommendation service at the silent port.
    std::string silentWebs() { return "<webs>" + silentRecommendation() + "</webs>"; }
    // Replaces the scene and lets any move-in end.
    bool go(int sceneId, const std::string& screen) {
        SceneControl::instance()->changeScene({SCENE_REPLACE, sceneId, ACTION_NONE});
        if (!showsScreen(screen)) return false;
        et::advance(0.4f);
        return shown() == screen;
    }
    GameManager& mgr() { return g_game.getGameSDK()->manager(); }
    BaseLayer* screen() { return et::shownScreenAs<BaseLayer>(); }
    // The downloaded configuration, as the manager would have read it.
    static void configure(const std::string& body) {
        const std::string doc = "<root>" + body + "</root>";
        ASSERT_TRUE(g_pGameConfig->parseGameConfig(doc.data(), doc.size()));
    }
    static void setCoins(int coins) {
        UserInfo info;
        info.gameInfo.coin = coins;
        g_game.getGameSDK()->manager().onUserGameInfo(0, info);
    }
    static std::vector<std::string> texts(std::initializer_list<const char*> keys) {
        std::vector<std::string> out;
        for (const char* k : keys) out.push_back(g_pLangUtil->getStr(k));
        return out;
    }
    static std::string errorText(int id) { return g_pLangUtil->getStr("STR_ERROR_CODE", "%d", id); }

    RecPlat* plat = nullptr;
};
