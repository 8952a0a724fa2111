#pragma once
// The table proxy: the table game's view of the entered table. It is the
// connection's table sink, keeps the entered table's identity and player
// lists, turns table replies into IGame calls and sends the game's requests
// with the entered table's ids. Main thread only.
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"
#include "core/manager/IGame.h"
#include "core/manager/ITable.h"
#include "core/manager/ITableEvent.h"
#include "core/util/KeyedList.h"
#include "core/manager/ServerKey.h"

class GameServer;
class GameServerManager;

class Table : public ITable, public ITableEvent {
public:
    Table();
    ~Table();

    // Within a manager (setServerManager) the table keeps the connection's
    // key and looks it up for every request: a connection the manager
    // deletes is never reached. Standalone it keeps the pointer, whose owner
    // keeps it alive.
    void setServerManager(GameServerManager* servers) { m_servers = servers; }
    void setGameServer(GameServer* server);
    GameServer* getGameServer() const;
    // Stores the game and registers this table with it.
    void regGame(IGame* game);
    void setUserId(int userId) { m_userId = userId; }
    int getUserId() const { return m_userId; }
    int getSelfSeatId() const { return m_selfSeat; }
    bool isRunning() const { return m_running; }

    void clearTable();
    bool findPlayer(int userId, PlayerInfo& out, bool& seated);
    void delPlayer(int userId);
    void updatePlayer(PlayerInfo* info);

    const std::vector<PlayerInfo>& players() const { return m_players.items(); }
    const std::vector<PlayerInfo>& lookers() const { return m_lookers.items(); }

    // ITable
    int reqSitdown(int seatId) override;
    int reqStandup() override;
    int reqLeaveTable() override;
    int reqReady() override;
    int reqTrustee(bool on) override;
    int sendGameMessage(int param, int gameCmdId, google::protobuf::MessageLite* message) override;
    int sendChatMessage(const std::string& text) override;
    EnterTableInfo getTableInfo() override;
    int reqGameTask() override;
    int reqGetTimeGift() override;
    int reqTimeGift() override;
    int reqChangeTable(int sceneId) override;
    int reqCardTask() override;
    bool isPlayer(int userId) override;
    bool getPlayerInfo(int userId, PlayerInfo& out) override;
    int getViewSeatId(int seatId) override;
    void setTableCount(int seats) override;
    int getViewIdByUserid(int userId) override;
    bool getPlayerInfoBySeatID(int seatId, PlayerInfo& out) override;

    // ITableEvent
    void onPlayerChat(int serverId, int fromUserId, const std::string& msg) override;
    void onEnterTable(int serverId, EnterTable* table) override;
    void onLeaveTable(int serverId, int retCode, const std::string& retMsg) override;
    void onSitdown(int serverId, int retCode, const std::string& retMsg) override;
    void onStandup(int serverId, int retCode, const std::string& retMsg) override;
    void onReady(int serverId, int retCode, const std::string& retMsg) override;
    void onGameStart(int serverId) override;
    void onGameMessage(int param, google::protobuf::MessageLite* envelope) override;
    void onPlayerEnter(int serverId, PlayerInfo* info) override;
    void onPlayerLeave(int serverId, int userId) override;
    void onPlayerSitDown(int serverId, int userId, int seatId) override;
    void onPlayerStandUp(int serverId, int userId) override;
    void onPlayerUpdate(int serverId, PlayerInfo* info) override;
    void onTrustee(int userId, bool on) override;
    void onCardTask(CardTaskQuery task) override;
    void onTaskFinish(CardTaskFinish finish) override;
    void onQueryTimeGift(TimeGiftBQuery query) override;
    void onGetTimeGift(TimeGiftGiving giving) override;
    void onGameEnd(int serverId) override;
    void onPlayerReady(int userId) override;

private:
    // Tells the game about every other player and looker, in list order.
    void announceOthers();
    void reportGiftState(int total, int passed);

    int m_gameId = 0;
    int m_senceId = 0;
    int m_roomId = 0;
    int m_tableId = 0;
    std::string m_tableName;
    int m_tableType = 0;
    static int playerKey(const PlayerInfo& p) { return p.userId; }
    KeyedList<PlayerInfo> m_players{&Table::playerKey};
    KeyedList<PlayerInfo> m_lookers{&Table::playerKey};
    IGame* m_pGame = nullptr;
    GameServer* m_pServer = nullptr;  // standalone only
    GameServerManager* m_servers = nullptr;
    ServerKey m_serverKey;
    bool m_hasKey = false;
    int m_userId = -1;
    int m_giftTotal = -1;
    int m_giftPassed = -1;
    bool m_running = false;
    bool m_announcePending = false;
    int m_selfSeat = -1;
    int m_seatCount = 0;
};
