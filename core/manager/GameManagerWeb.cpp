// GameManager: the web requests (configuration, profile change, activities)
// and their callbacks. Their results reach the screens through the queue.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/config/GameInfoSave.h"
#include "core/manager/GameEvents.h"
#include "core/manager/GameManager.h"
#include "core/web/ActiveConfig.h"
#include "core/web/ModifyUserInfo.h"
#include "core/web/RecommondServer.h"
#include "core/web/ReqGameConfig.h"
#include "core/web/WebQuery.h"
#include "engine/Log.h"

namespace {

// The text's leading decimal number, 0 without one, clamped to int.
int leadingNumber(const std::string& text) {
    // Reads "12abc" as 12 and "abc" as 0. The two limits matter where long is wider than int,
    // since the cast would otherwise change the value.
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Takes the pointer by reference, so the member itself becomes null and a second call does
// nothing. The next request then creates a new object.
template <class T>
void dropRequest(T*& req) {
    if (!req) return;
    req->setWebCallBack(nullptr);  // a reply still in flight is dropped
    req->release();
    req = nullptr;
}

}  // namespace

// Requests that were never created are skipped, so this can be called at any time and more than
// once.
void GameManager::releaseWebRequests() {
    dropRequest(m_modifyReq);
    dropRequest(m_configReq);
    dropRequest(m_recommendReq);
    dropRequest(m_activeReq);
}

void GameManager::reqConfigInfo(std::string channel, std::string /*version*/) {
    eng::log("GameManager:%s enter", "reqConfigInfo");
    if (m_configLoaded) {
        eng::log("the config info is exist");
        // Fired directly, as nothing has to be fetched; the other outcomes of this request go
        // through the queue.
        fireEvent(0, EVENT_GAME_CONFIG, true);
        return;
    }
    if (!g_pGameConfig) {
        eng::log("error:the game config is null");
        pushManagerMsg(ManagerMessage::ofBool(EVENT_GAME_CONFIG, 0, false));
        return;
    }
    if (!m_configReq) m_configReq = new ReqGameConfig();
    char file[64];
    // Game 5 with version 12 gives "5_V12.xml?channelid=". Two ints of at most 11 characters each
    // and the fixed text fit well within 64 bytes.
    std::snprintf(file, sizeof file, "%d_V%d.xml?channelid=", g_pGameConfig->getGameID(),
                  g_pGameConfig->getConfVersion());
    // The channel is encoded because it becomes a query value, where a character such as & would
    // end it early.
    const std::string url = g_pGameConfig->getGameConfigUrl() + file + percentEncode(channel);
    eng::log("the config url :%s", url.c_str());
    m_configReq->setWebCallBack(this);
    m_configReq->setWebBase(std::string(), m_webKey);
    m_configReq->reqGameConfig(url);
}

void GameManager::onGameConfig(std::string text) {
    eng::log("%s enter", "onGameConfig");
    bool ok = false;
    if (g_pGameConfig) ok = g_pGameConfig->parseGameConfig(text.data(), static_cast<unsigned long>(text.size()));
    // Set only after a successful parse, so a failed configuration can be requested again.
    if (ok) m_configLoaded = true;
    pushManagerMsg(ManagerMessage::ofBool(EVENT_GAME_CONFIG, 0, ok));
}

void GameManager::onGameConfigFailed() {
    eng::log("%s enter", "onGameConfigFailed");
    pushManagerMsg(ManagerMessage::ofBool(EVENT_GAME_CONFIG, 0, false));
}

void GameManager::reqModifyUserInfo(std::string nickName, std::string gender, std::string icon) {
    if (!g_pGameConfig) {
        eng::log("error:the game config is null");
        return;
    }
    // Base address and callback are set once, at creation, and stay until releaseWebRequests drops
    // the object. The other web requests set theirs on each call.
    if (!m_modifyReq) {
        m_modifyReq = new ModifyUserInfo();
        m_modifyReq->setWebBase(g_pGameConfig->getModifyUserInfoUrl(), m_webKey);
        m_modifyReq->setWebCallBack(this);
    }
    m_modifyReq->reqModifyUserInfo(getUserId(), m_gameId, nickName, gender, icon);
}

// Here ret tells which field was changed and text holds its new value; -1 means failure, with text
// as the message. The local save is updated before the event, so a listener reads the new value.
void GameManager::onModifyRet(int ret, std::string text) {
    eng::log("%s enter ret:%d msg:%s", "onModifyRet", ret, text.c_str());
    if (ret == -1) {
        pushManagerMsg(ManagerMessage::ofText(EVENT_MODIFY_FAILED, 0, text));
        return;
    }
    GameInfoSave* save = GameInfoSave::instance();
    // Text "F" stores false for setMan and other text stores true. The icon arrives as text, so
    // "7" is saved as head index 7. Other ret values save nothing but still report success.
    if (ret == 0) save->setNickName(getUserId(), text);
    else if (ret == 1) save->setMan(getUserId(), text != "F");
    else if (ret == 2) save->setHeadIndex(getUserId(), leadingNumber(text));
    pushManagerMsg(ManagerMessage::ofText(EVENT_MODIFY_OK, 0, text));
}

void GameManager::reqActiveConf(std::string channel, int version) {
    if (!m_activeReq) m_activeReq = new ActiveConfig();
    m_activeReq->setWebCallBack(this);
    // Without a configuration the base address is empty, but the request is still made.
    m_activeReq->setWebBase(g_pGameConfig ? g_pGameConfig->getWebUrl("activeconfurl") : std::string(), m_webKey);
    m_activeReq->reqConfig(m_gameId, channel, version, getUserId());
}

void GameManager::onActiveConfig(ActiveConfigList list) {
    // Moved into a heap object because the message waits in the queue after this handler and its
    // parameter are gone.
    pushManagerMsg(ManagerMessage::ofObject(EVENT_ACTIVE_CONFIG, 0, new ActiveConfigList(std::move(list))));
}

void GameManager::onActiveConfigFailed() { pushManagerMsg(ManagerMessage::none(EVENT_ACTIVE_CONFIG_FAILED, 0)); }
