/*
 * Keeps the hall running between screens. The constructor registers the hall scenes and schedules
 * the per-frame pump, which drives the bridge and the SDK once Game has set them. A second group
 * of methods estimates the server's clock from the last login and uses it to decide whether a new
 * day has begun, and the rest resolve picture paths and pass sounds on.
 */
#include "core/app/Lobby.h"

#include <climits>

#include "core/app/ResFolders.h"
#include "core/app/ScreenTable.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/config/GameSoundEff.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "core/res/GameResDown.h"
#include "core/ui/SceneControl.h"
#include "core/util/Util.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

Lobby g_lobby;

namespace {

constexpr int kTableScene = 100;

// A scene whose screen could not be built leaves the previous one shown: the
// pump must not stay off for a table scene that never entered.
void onSceneFailed(int layerId) {
    if (layerId == kTableScene) g_lobby.setUpdateGameSDK(true);
}

}  // namespace

// For g_lobby this runs during static initialisation, before initGame, so the pump starts with
// both pointers still null.
Lobby::Lobby() {
    initLobby();
    setUpdateGameSDK(true);
}

Lobby::~Lobby() {
    // Uses peekInstance because at program exit there may be no Director left to unschedule from.
    if (eng::Director* d = eng::Director::peekInstance())
        d->getScheduler()->unscheduleSelector(schedule_selector(Lobby::updateGameSDK), this);
}

void Lobby::initLobby() {
    SceneControl* sc = SceneControl::instance();
    for (int id : {0, 1, 2, 5, 3, 4, 6, 8, 9}) sc->registScene(id, ScreenTable::preloadOf(id));
    sc->setFailureHandler(onSceneFailed);
}

void Lobby::setUpdateGameSDK(bool on) {
    eng::Scheduler* s = eng::Director::getInstance()->getScheduler();
    if (on) {
        // An interval of 0 means every frame, and the final false means not paused.
        s->scheduleSelector(schedule_selector(Lobby::updateGameSDK), this, 0.f, false);
        return;
    }
    // The table scene depends on the pump, so a request to stop it is ignored while that scene is
    // current.
    if (SceneControl::instance()->getCurrentLayer() == kTableScene) return;
    s->unscheduleSelector(schedule_selector(Lobby::updateGameSDK), this);
}

bool Lobby::isUpdateGameSDK() const {
    eng::Director* d = eng::Director::peekInstance();
    return d && d->getScheduler()->isScheduled(schedule_selector(Lobby::updateGameSDK), this);
}

void Lobby::updateGameSDK(float) {
    if (m_gamePlat) m_gamePlat->onGamePlatUpdate();
    if (m_gameSDK) m_gameSDK->onGameSDKUpdate();
}

void Lobby::setLoginTime(long seconds) {
    m_loginTime = seconds;
    // Call this after the login reply has been stored: the pair ties the local time to that
    // reply's server time, and serverTime() compares them to spot a newer login.
    m_loginServerTime = m_gameSDK ? m_gameSDK->getGameManager()->getLoginRet().time : 0;
}

long Lobby::serverTime(long serverTime, long pairedServerTime, long loginTime, long now) {
    // The local time since this same login carries the server's clock
    // forward; a login not yet paired with a local time (the first of a run,
    // or a new one) is now.
    long elapsed = 0;
    // With server time 1000 paired with 1000, login at 500 and now 530, the result is 1030. If the
    // local clock has moved back behind the login, nothing is added.
    if (loginTime > 0 && serverTime == pairedServerTime && now > loginTime) elapsed = now - loginTime;
    return serverTime + elapsed;
}

long Lobby::serverDay(long serverTime, long pairedServerTime, long loginTime, long now) {
    long t = Lobby::serverTime(serverTime, pairedServerTime, loginTime, now);
    // Whole days since the epoch of the server's time: 200,000 / 86,400 gives 2. Zero stands for
    // an unknown day.
    return t > 0 ? t / kDaySeconds : 0;
}

long Lobby::serverNow() const {
    const long now = gettime();
    const long server = m_gameSDK ? m_gameSDK->getGameManager()->getLoginRet().time : 0;
    if (server <= 0) return now;
    return serverTime(server, m_loginServerTime, m_loginTime, now);
}

bool Lobby::isNewDay(long day, long saved) {
    if (saved > day) {
        ENG_LOG("lastlogintime %ld is later than today %ld: stale", saved, day);
        // A stale saved day counts as new only if today is known. Saved 20005 against day 20000
        // gives true, against day 0 false.
        return day > 0;
    }
    return day - saved >= 1;
}

bool Lobby::loadtimesupdate() {
    if (!m_gameSDK) return false;
    long serverTime = m_gameSDK->getGameManager()->getLoginRet().time;
    long day = serverDay(serverTime, m_loginServerTime, m_loginTime, gettime());
    long saved = GameInfoSave::instance()->getIntegerForKey("lastlogintime", 0);
    if (!isNewDay(day, saved)) return false;
    // Saving the day uses up the answer: a second call that day returns false, so calling this
    // before setLoadTimes makes the latter count on instead of restarting at 1.
    GameInfoSave::instance()->setIntegerForKey("lastlogintime", static_cast<int>(day));
    return true;
}

void Lobby::setLoadTimes(int count) {
    // A saved count at the top (or a broken one) must not wrap round.
    if (loadtimesupdate()) m_loadTimes = 1;
    else m_loadTimes = count < 0 ? 1 : count == INT_MAX ? INT_MAX : count + 1;
    GameInfoSave::instance()->setIntegerForKey("logintimes", m_loadTimes);
}

bool Lobby::isExitMoreGame() { return m_gamePlat ? m_gamePlat->existMoreGame(m_moreGameUrl) : false; }

std::string Lobby::getMoreGameUrl() {
    if (m_gamePlat) m_gamePlat->existMoreGame(m_moreGameUrl);
    return m_moreGameUrl;
}

std::string Lobby::resFolder(const std::string& module, const std::string& fallback) const {
    int version = g_pGameConfig ? g_pGameConfig->getResVersion(module) : 0;
    // Version 0, or no configuration, selects the bundled folder; any other version selects the
    // download folder.
    if (version == 0 || !g_pGameConfig) return fallback;
    return GameResDown::getResPath(g_pGameConfig->getGameID());
}

std::string Lobby::getHeadPath(int index) {
    if (index < 0 || index > 19) index = 0;
    return resFolder("head", g_strHallCommon) + g_strHead + "head_" + std::to_string(index) + ".png";
}

std::string Lobby::getActivePath(std::string name) {
    std::string folder = resFolder("active", "");
    // With no downloaded version the default picture is returned and name plays no part.
    if (folder.empty()) return g_strHallCommon + "activemoren.png";
    return folder + g_strActive + name + ".png";
}

bool Lobby::isVip() {
    if (!m_gameSDK || !g_pGameConfig) return false;
    if (m_gameSDK->getGameManager()->getUserInfo().gameInfo.vipLv < 1) return false;
    // A VIP level of at least 1 is not enough: the activity address must be configured too.
    return !g_pGameConfig->getWebUrl("activityurl").empty();
}

void Lobby::initSound() {
    if (m_soundInited) return;
    // Later changes to m_sounds do not reach the player, so the table must be filled before the
    // first call.
    m_soundInited = true;
    for (const auto& it : m_sounds) {
        GameSoundEff::Instance()->setSoundEff(it.first, it.second);
        ENG_LOG(" it->first %d it->second %s", it.first, it.second.c_str());
    }
}
