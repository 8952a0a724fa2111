#pragma once
// The facade through which the screens and the table game reach the game
// service: the manager's interface and its UI events. Main thread only.
#include "core/manager/GameManager.h"

class IGameEvent;
class IGame;

class GameSDK {
public:
    GameSDK() = default;
    GameSDK(const GameSDK&) = delete;
    GameSDK& operator=(const GameSDK&) = delete;

    // Keeps the game id and starts the login with the platform account.
    void init(int gameId, PlatUserInfo* account);
    IGameManager* getGameManager() { return &m_manager; }
    void regGame(IGame* game) { m_manager.regGame(game); }
    void onGameSDKUpdate() { m_manager.onGameUpdate(); }
    // No duplicates; removing an absent listener changes nothing.
    void addListener(IGameEvent* listener) { m_manager.addListener(listener); }
    void removeListener(IGameEvent* listener) { m_manager.removeListener(listener); }

    int getGameId() const { return m_gameId; }
    GameManager& manager() { return m_manager; }

private:
    GameManager m_manager;
    int m_gameId = 0;
};
