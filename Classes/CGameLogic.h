#pragma once
// The table game's logic: the IGame side of the table proxy. Table events and
// game messages are queued as they arrive; while the loop is on, update()
// takes at most one record of each queue per frame and carries it out as
// calls on the table scene's GameInter. Everything runs on the main thread;
// one mutex still guards the player list, the queues and the chat record and
// is never held while the scene or the table is called.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Classes/GameInter.h"
#include "Classes/GameLogicRecords.h"
#include "core/manager/IGame.h"
#include "core/util/KeyedList.h"
#include "core/util/MyMutex.h"
#include "engine/Ref.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

namespace eng {
class ActionInterval;
class Sprite;
struct Point;
}  // namespace eng

class CGameLogic : public IGame, public eng::Ref {
public:
    CGameLogic();
    ~CGameLogic() override;

    // IGame (main thread; each only queues).
    void onPlayerEnter(bool seated, PlayerInfo info) override;
    void onPlayerLeave(int userId) override;
    void onPlayerSitDown(int userId, int seatId) override;
    void onPlayerStandUp(int userId) override;
    void onPlayerUpdate(PlayerInfo* info) override;
    void onActionResult(int action, int retCode, const std::string& retMsg) override;
    void onPlayerChat(int userId, const std::string& msg) override;
    void onGameStart() override;
    void onGameMessage(int param, int gameCmdId, const std::string& payload) override;
    void onCardTask(CardTaskQuery task) override;
    void onCardTaskFinish(CardTaskFinish finish) override;

    // The per-frame drain.
    virtual void update(float dt);

    // Where the own user id comes from (the manager's getUserId); wired at
    // start-up. Without it the id stays as it is.
    void setUserIdSource(std::function<int()> source);
    // Head picture path by head index, for setHeadImg(sprite, index).
    void setHeadPathSource(std::function<std::string(int)> source);

    // On: takes the own user id and the entered table's scene id, and
    // schedules update every frame. Off: unschedules it.
    void SetLoop(bool on);
    bool isLoopOn() const { return m_bLoop; }
    // Scene id of the table entered when the loop was last switched on.
    int getSceneId() const { return m_nSceneId; }

    void setGameInter(GameInter* inter) { m_pGameInter = inter; }
    GameInter* getGameInter() const { return m_pGameInter; }

    PlayerInfo getPlayerBySeatId(int seat);
    PlayerInfo getPlayerByUserId(int userId);
    PlayerInfo getMePlayerInfo();
    // Adds delta (negative lowers) to the own entry's coins; false when the
    // own player is not in the list.
    bool changeMeCoin(int delta);
    int getSeatIDByUserID(int userId);
    int isExistPlayer(int userId);
    int findPlayer(int userId) { return isExistPlayer(userId); }
    int getMySeatid();
    // View seat of a seat (0 the own place); -1 for a seat outside 0 to 3.
    int SwitchViewSeatId(int seat);
    // A 1.0 s Catmull-Rom move through the screen points of view seats 0 to 3
    // (at least four points); null for a view seat outside 0 to 3.
    eng::ActionInterval* getMoveAction(int fromView, int toView, const std::vector<eng::Point>& points);
    void setPockerTexture(eng::Sprite* sprite, int card);
    void reqLeaveTable();
    void ClearInfo();
    int setCutPoker(const GPockerInfo& info);
    int getMyState() const { return m_nMyState; }
    int getGameState() const { return m_nGameState; }
    void removePlayer(int userId);
    void addPlayer(const PlayerInfo& info);
    std::vector<std::string> getChatRecord();
    bool getSeeID() const { return m_bSeeID; }
    void setSeeID(bool on) { m_bSeeID = on; }

    // Carries out one queued game message.
    void onParseGameMessage(const GameMsg& msg);

    // Kept for the interface; nothing in the client calls them.
    void sendGameMessage(int param, int cmd, google::protobuf::MessageLite* message);
    void playerReady(const std::string&) {}
    void startChipIn(const std::string&) {}
    void playerChipIn(const std::string&) {}
    void playerOpenPoker(const std::string&) {}
    int playCutPoker(int*) { return 1; }
    int setBet(int) { return 1; }
    int getPokerColor(int card) const { return card >> 4 & 15; }
    int getPokerPoint(int card) const { return card & 15; }
    void setHeadImg(eng::Sprite* sprite, const std::string& path);
    void setHeadImg(eng::Sprite* sprite, int headIndex);
    bool isExistPlayerPoker(int viewSeat);
    PlayerPoker getPlayerPoker(int viewSeat);
    void delPlayerPoker(int viewSeat);

    // Set by the table scene; the logic calls nothing while it is null.
    GameInter* m_pGameInter = nullptr;
    // The table scene's show-player-ids switch, kept here to outlive it.
    bool m_bSeeID = false;

private:
    void queueAction(int kind, const PlayerInfo& info);
    int currentUserId();
    void showChat(const ChatMsg& chat);
    void showPlayerAction(const PlayerGeneralAction& action);
    bool findPlayerLocked(int userId, PlayerInfo* out) const;
    // Moves the queue's front record to out under the lock; false when empty.
    template <class T>
    bool takeFront(std::deque<T>& queue, T* out);

    void handStart();
    void getGameTabeInfo(const std::string& data);
    void startSendPoker(const std::string& data);
    void NotiplayerCutPocker(const std::string& data);
    void CutPockerOver(const std::string& data);
    void gameOverOnce(const std::string& data);

    MyMutex m_mutex;
    int m_nMeUserID = 0;
    static int playerKey(const PlayerInfo& p) { return p.userId; }
    KeyedList<PlayerInfo> m_players{&CGameLogic::playerKey};
    std::deque<GameMsg> m_gameMsgs;
    std::deque<ChatMsg> m_chatMsgs;
    std::deque<PlayerGeneralAction> m_playerActions;
    std::deque<Actiontype> m_readyNotices;
    int m_nMyState = 1;
    int m_nGameState = 0;
    int m_nMySeatID = -1;
    int m_nSceneId = -1;
    std::vector<std::string> m_chatRecord;
    std::vector<PlayerPoker> m_playerPokers;  // nothing fills it
    // Each deal is parsed into this one, whose parts are kept (main thread).
    Trandeck::Ans_DealPocker m_dealMsg;
    bool m_bLoop = false;
    // The scheduler's target: calls update. Ref is not this class's first
    // base, so the per-frame selector is not bound to the logic itself.
    class Ticker : public eng::Ref {
    public:
        explicit Ticker(CGameLogic* owner) : m_owner(owner) {}
        void tick(float dt) { m_owner->update(dt); }

    private:
        CGameLogic* m_owner;
    };
    Ticker* m_pTicker = nullptr;
    std::function<int()> m_userIdSource;
    std::function<std::string(int)> m_headPathSource;
};
