#pragma once
// The application object g_game: creates and owns the platform bridge, the
// SDK and the table game's logic, builds the sound table and registers the
// table scene. Main thread only.
#include <map>
#include <string>

class BaseGamePlat;
class GameSDK;
class CGameLogic;

class Game {
public:
    Game() = default;
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Builds the core objects in their fixed order; each only when still null.
    void initGame();
    void initSound();

    GameSDK* getGameSDK() const { return m_gameSDK; }
    BaseGamePlat* getGamePlat() const { return m_gamePlat; }
    CGameLogic* getGameLogic() const { return m_gameLogic; }
    const std::map<int, std::string>& getSounds() const { return m_sounds; }

    // A bridge of the host's own, owned from then on; before initGame.
    void setGamePlat(BaseGamePlat* plat);
    // Deletes what initGame made (bridge, SDK, logic), so a test can start again.
    void reset();

    static constexpr int kTableScene = 100;
    static constexpr int kResPathAction = 26;

private:
    BaseGamePlat* m_gamePlat = nullptr;  // owned
    GameSDK* m_gameSDK = nullptr;        // owned
    CGameLogic* m_gameLogic = nullptr;   // owned
    std::map<int, std::string> m_sounds;
};

extern Game g_game;
