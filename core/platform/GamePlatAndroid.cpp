#include "core/platform/GamePlatAndroid.h"

#include "core/platform/PlatCallGate.h"
#include "core/platform/PlatJson.h"
#include "core/platform/PlatformJni.h"
#include "engine/Log.h"

namespace {
constexpr int kActionVibrate = 3;
}  // namespace

// Closes the gate before this object starts coming apart, so no Java
// callback is inside it while its parts are destroyed.
GamePlatAndroid::~GamePlatAndroid() { platgate::uninstall(this); }

void GamePlatAndroid::login(bool flag) { loginJNI(flag); }

void GamePlatAndroid::logout(bool flag) { logoutJNI(flag); }

void GamePlatAndroid::diplayTips(std::string) {}

void GamePlatAndroid::exitGame(bool flag) { doAction(6, flag ? "1" : "0"); }

void GamePlatAndroid::setGameVersion(int) {}

std::string GamePlatAndroid::doAction(platActionID id, std::string text) {
    ENG_LOG("do action actionid:%d", id);
    // Nobody reads vibration's answer, and the Java side took more than
    // 100 us of the frame the arranging opens in: it is posted.
    if (id == kActionVibrate) {
        postActionJNI(id, text);
        return std::string();
    }
    return actionJNI(id, text);
}

void GamePlatAndroid::buyItem(int itemId, int count, int userId) {
    ENG_LOG("%s enter", __func__);
    ENG_LOG("itemID:%d, count:%d, userid:%d", itemId, count, userId);
    const ItemInfo* item = findItem(itemId);
    if (!item) {
        ENG_LOG_ERROR("item %d was never registered; no payment", itemId);
        return;
    }
    ENG_LOG("itemid:%d, count:%d, itemname:%s, pricce:%f, gameid:%d, userid:%d", itemId, count, item->name.c_str(),
            static_cast<double>(item->price), gameId, userId);
    payJNI(platjson::payRequest(itemId, count, *item, gameId, userId));
}

void GamePlatAndroid::buyItemWithDlg(int count, int itemId, int userId, std::string note) {
    const ItemInfo* item = findItem(itemId);
    if (!item) {
        ENG_LOG_ERROR("item %d was never registered; no payment", itemId);
        return;
    }
    std::string text = platjson::dialogPayRequest(itemId, count, *item, userId, note);
    ENG_LOG("itemID:%d, count:%d, userid:%d, coin:%d, desc:%s", itemId, count, userId, item->coin,
            item->desc.c_str());
    ENG_LOG("buy item with dlg:%s", text.c_str());
    doAction(24, text);
}

int GamePlatAndroid::queryInfo(platActionID, char*, void*) { return 0; }
