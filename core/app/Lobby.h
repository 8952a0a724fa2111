#pragma once
// The hall state object g_lobby: the SDK and platform bridge for every
// screen, the per-frame pump through which network and platform results
// reach the main thread, the hall scene registrations and the hall-wide
// values. Its fields are not locked: main thread only.
#include <map>
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"
#include "core/web/ActiveConfigStr.h"
#include "engine/Ref.h"

class GameSDK;
class BaseGamePlat;

class Lobby : public eng::Ref {
public:
    Lobby();
    ~Lobby() override;

    void setGameSDK(GameSDK* sdk) { m_gameSDK = sdk; }
    GameSDK* getGameSDK() const { return m_gameSDK; }
    void setGamePlat(BaseGamePlat* plat) { m_gamePlat = plat; }
    BaseGamePlat* getGamePlat() const { return m_gamePlat; }

    void setKicked(KickedMsg kicked) { m_kicked = kicked; }
    KickedMsg getKicked() const { return m_kicked; }
    void setLoginTime(long seconds);
    long getLoginTime() const { return m_loginTime; }
    // True on the first login of a new day (saves the day under "lastlogintime").
    bool loadtimesupdate();
    // Logins today: 1 on a new day, else count + 1; saved under "logintimes".
    void setLoadTimes(int count);
    void setKeepString(std::string text) { m_keepString = text; }
    void setPlayAgain(bool on) { m_playAgain = on; }
    void setFirstLogin(bool on) { m_firstLogin = on; }
    void setMyFare(int fares) { m_myFare = fares; }

    // The per-frame pump: on schedules it; off removes it unless the table
    // scene (100) is current.
    void setUpdateGameSDK(bool on);
    bool isUpdateGameSDK() const;
    // Platform bridge, then the manager and its servers: one item per queue.
    void updateGameSDK(float dt);

    bool isExitMoreGame();
    std::string getMoreGameUrl();
    // Head index 0 to 19 (any other reads 0).
    std::string getHeadPath(int index);
    std::string getActivePath(std::string name);
    bool isVip();
    // Hands the sound table to the sound player, once per run.
    void initSound();
    // Registers the hall scenes 0 to 6, 8 and 9 (nothing under 7).
    void initLobby();

    // Today's day number on the server's clock: the login's server time
    // carried forward by the local time since loginTime, when loginTime was
    // stored for that same login (pairedServerTime).
    static long serverDay(long serverTime, long pairedServerTime, long loginTime, long now);
    // The server's clock at local time now, estimated the same way (seconds).
    static long serverTime(long serverTime, long pairedServerTime, long loginTime, long now);
    // The server's clock now: the last login's server time carried forward
    // by the local clock; the device clock before any login.
    long serverNow() const;
    // A new day against the saved one; a saved day later than today is stale.
    static bool isNewDay(long day, long saved);
    static constexpr long kDaySeconds = 86400;

    std::string m_keepString;
    bool m_activityReady = false;
    ActiveConfigList m_activities;
    std::string m_moreGameUrl;
    bool m_firstLogin = false;
    bool m_soundInited = false;
    GameSDK* m_gameSDK = nullptr;      // not owned
    BaseGamePlat* m_gamePlat = nullptr;  // not owned
    KickedMsg m_kicked;
    long m_loginTime = 0;
    bool m_sevenDayGiftPending = false;
    bool m_newerGiftPending = false;
    std::map<int, std::string> m_sounds;
    int m_loadTimes = 0;
    bool m_playAgain = false;
    bool m_loggedIn = false;
    int m_myFare = 0;
    // "Don't ask again" for resource downloads, for this run (the login screen sets it).
    bool m_resDownNoAsk = false;

private:
    // The base folder of a module's downloadable pictures.
    std::string resFolder(const std::string& module, const std::string& fallback) const;

    // Server time of the login that m_loginTime was stored for.
    long m_loginServerTime = 0;
};

extern Lobby g_lobby;
