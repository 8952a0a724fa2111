/*
 * Sits between one connection and one game: requests go out with the stored room and table ids,
 * and table events update the player lists and are passed to the registered game. Each request
 * looks the connection up anew and gives 0 when there is none; without a game, events still keep
 * the lists and flags current. A user is filed by seat, seated players in one list and lookers in
 * the other. After a table is entered, its players are announced only with the first game message
 * or with the own user's entry, so the game hears of them before it handles play.
 */
#include "core/manager/Table.h"

#include <algorithm>
#include <climits>

#include "Game.pb.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerManager.h"
#include "engine/Log.h"

Table::Table() = default;

Table::~Table() = default;

void Table::regGame(IGame* game) {
    m_pGame = game;
    if (m_pGame) m_pGame->registTable(this);
}

// Only the lists and the table id are reset. Room, scene, name and own seat keep their last
// values, so reqChangeTable can still fall back on the scene.
void Table::clearTable() {
    m_players.clear();
    m_lookers.clear();
    m_tableId = -1;
}

// The seated list is searched first. When the user is in neither list, out and seated keep what
// the caller put in them.
bool Table::findPlayer(int userId, PlayerInfo& out, bool& seated) {
    if (const PlayerInfo* p = m_players.findFirst(userId)) {
        out = *p;
        seated = true;
        return true;
    }
    if (const PlayerInfo* p = m_lookers.findFirst(userId)) {
        out = *p;
        seated = false;
        return true;
    }
    return false;
}

void Table::delPlayer(int userId) {
    m_lookers.eraseFirst(userId);
    m_players.eraseFirst(userId);
}

void Table::updatePlayer(PlayerInfo* info) {
    if (!info) return;
    // Copied before the removal, because info may point into one of the two lists and would dangle
    // once its entry is erased.
    PlayerInfo copy = *info;
    // Removed from both lists, so a user who changes between seat and looking is never held twice.
    // The record goes back in at the end, so an update also changes the list order.
    delPlayer(copy.userId);
    if (copy.seatId < 0)
        m_lookers.push_back(copy);
    else
        m_players.push_back(copy);
}

// ---- requests ----

void Table::setGameServer(GameServer* server) {
    // Under a manager the raw pointer stays null and only the key is kept. A null server clears
    // m_hasKey but leaves the old key in place, so the key counts only while the flag is set.
    m_pServer = m_servers ? nullptr : server;
    m_hasKey = server != nullptr;
    if (server) m_serverKey = ServerKey(server->getServerId(), server->getGameId());
}

GameServer* Table::getGameServer() const {
    if (!m_servers) return m_pServer;
    return m_hasKey ? m_servers->getGameServer(m_serverKey.serverId, m_serverKey.gameId) : nullptr;
}

int Table::reqSitdown(int seatId) {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqSitDown(0, m_roomId, m_tableId, seatId);
}

int Table::reqStandup() {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqStandUp(0, m_roomId, m_tableId);
}

int Table::reqLeaveTable() {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqLeaveTable(0, m_roomId, m_tableId);
}

int Table::reqReady() {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqPrepare(0, m_roomId, m_tableId);
}

int Table::reqTrustee(bool on) {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqTrustee(0, m_roomId, m_tableId, on);
}

int Table::sendGameMessage(int param, int gameCmdId, google::protobuf::MessageLite* message) {
    GameServer* server = getGameServer();
    if (!server) return 0;
    tutorial::Pro_GameMsg envelope;
    envelope.set_roomid(m_roomId);
    envelope.set_tableid(m_tableId);
    envelope.set_gamecmdid(gameCmdId);
    // Partial serialization doesn't insist on required fields: a message lacking some is still
    // packed. A null message gives an empty body, for commands without parameters.
    envelope.set_parambytes(message ? message->SerializePartialAsString() : std::string());
    return server->sendGameMessage(param, &envelope);
}

int Table::sendChatMessage(const std::string& text) {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqSendChat(0, m_roomId, m_tableId, text);
}

EnterTableInfo Table::getTableInfo() {
    EnterTableInfo info;
    info.gameId = m_gameId;
    info.senceId = m_senceId;
    info.roomId = m_roomId;
    info.tableId = m_tableId;
    info.tableName = m_tableName;
    info.tableType = m_tableType;
    return info;
}

int Table::reqGameTask() {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqGameTask(0);
}

int Table::reqGetTimeGift() {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->getTimeGift(0);
}

int Table::reqTimeGift() {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqTimeGift(0);
}

int Table::reqChangeTable(int sceneId) {
    GameServer* server = getGameServer();
    if (!server) return 0;
    // A negative scene means the current one: with m_senceId 3, reqChangeTable(-1) asks for scene
    // 3.
    if (sceneId < 0) sceneId = m_senceId;
    return server->reqChangeDesk(sceneId, -1, -1);
}

int Table::reqCardTask() {
    GameServer* server = getGameServer();
    if (!server) return 0;
    return server->reqCardTask();
}

// ---- lookups ----

bool Table::isPlayer(int userId) {
    // Lookers don't count as players here, while getPlayerInfo finds them too.
    return m_players.contains(userId);
}

bool Table::getPlayerInfo(int userId, PlayerInfo& out) {
    bool seated = false;
    return findPlayer(userId, out, seated);
}

int Table::getViewSeatId(int seatId) {
    // Until setTableCount has given a positive count there is nothing to rotate by, and seats pass
    // through unchanged.
    if (m_seatCount <= 0) return seatId;
    if (seatId < 0 || seatId >= m_seatCount) return -1;
    // A looker (-1) sees the seats shifted by one; any other own seat outside
    // the table gives no view at all.
    if (m_selfSeat < -1 || m_selfSeat >= m_seatCount) return -1;
    // Rotates the table so that the own seat becomes view 0. With 4 seats and own seat 2, seat 1
    // gives (1 + 4 - 2) % 4 = 3; for a looker it gives (1 + 4 + 1) % 4 = 2. Adding the seat count
    // keeps the dividend from going negative, and the wide type keeps the sum from overflowing.
    return static_cast<int>((static_cast<long long>(seatId) + m_seatCount - m_selfSeat) % m_seatCount);
}

void Table::setTableCount(int seats) { m_seatCount = seats; }

int Table::getViewIdByUserid(int userId) {
    // The own user is view 0 without a list lookup, so this holds even before the lists are
    // filled. Others must be seated, or the result is -1.
    if (userId == m_userId) return 0;
    const PlayerInfo* p = m_players.findFirst(userId);
    return p ? getViewSeatId(p->seatId) : -1;
}

bool Table::getPlayerInfoBySeatID(int seatId, PlayerInfo& out) {
    const PlayerInfo* p = m_players.findIf([seatId](const PlayerInfo& e) { return e.seatId == seatId; });
    if (!p) return false;
    out = *p;
    return true;
}

// ---- table events ----

void Table::announceOthers() {
    if (!m_pGame) return;
    // Copies: the game may call back into the table while it is told.
    std::vector<PlayerInfo> players = m_players.items();
    std::vector<PlayerInfo> lookers = m_lookers.items();
    // The own user is skipped in both loops because the callers have already announced it.
    for (const PlayerInfo& p : players) {
        if (p.userId != m_userId) m_pGame->onPlayerEnter(true, p);
    }
    for (const PlayerInfo& p : lookers) {
        if (p.userId != m_userId) m_pGame->onPlayerEnter(false, p);
    }
}

void Table::onEnterTable(int /*serverId*/, EnterTable* table) {
    if (!table) return;
    if (m_pGame) {
        // The ids are gathered before the game is told, since its callbacks may change the lists
        // being walked. The old table's users are reported gone before the new lists replace them.
        std::vector<int> leaving;
        m_lookers.forEach([&](const PlayerInfo& p) {
            if (p.userId != m_userId) leaving.push_back(p.userId);
        });
        m_players.forEach([&](const PlayerInfo& p) {
            if (p.userId != m_userId) leaving.push_back(p.userId);
        });
        for (int userId : leaving) m_pGame->onPlayerLeave(userId);
    }
    m_players.clear();
    m_lookers.clear();
    m_gameId = table->gameId;
    m_senceId = table->senceId;
    m_roomId = table->roomId;
    m_tableId = table->tableId;
    m_tableName = table->tableName;
    m_tableType = table->tableType;
    m_players = table->players;
    m_lookers = table->lookers;
    PlayerInfo self;
    bool seated = false;
    // Only notes whether the own user is in the new lists; the announcement waits for the first
    // game message. If the user is missing, onPlayerEnter announces the others when the own entry
    // arrives.
    m_announcePending = findPlayer(m_userId, self, seated);
    reqTimeGift();
}

void Table::onGameMessage(int param, google::protobuf::MessageLite* envelope) {
    if (!envelope) return;
    const auto* typed = dynamic_cast<const tutorial::Pro_GameMsg*>(envelope);
    if (!typed) {
        ENG_LOG_ERROR("game message of type %s dropped", envelope->GetTypeName().c_str());
        return;
    }
    const tutorial::Pro_GameMsg& msg = *typed;
    if (m_announcePending) {
        // Cleared before the game is called, so a message handled from within those calls doesn't
        // announce everyone again.
        m_announcePending = false;
        PlayerInfo self;
        bool seated = false;
        // Looked up again because the own record may have changed or gone since the table was
        // entered. The own seat is set before the game is told, so view seats are right inside its
        // callbacks.
        if (findPlayer(m_userId, self, seated)) {
            m_selfSeat = self.seatId;
            if (m_pGame) {
                m_pGame->onPlayerEnter(seated, self);
                announceOthers();
            }
        }
    }
    if (m_pGame) m_pGame->onGameMessage(param, msg.gamecmdid(), msg.parambytes());
}

void Table::onPlayerEnter(int /*serverId*/, PlayerInfo* info) {
    if (!info) return;
    PlayerInfo copy = *info;
    updatePlayer(&copy);
    bool self = copy.userId == m_userId;
    if (self) m_selfSeat = copy.seatId;
    if (!m_pGame) return;
    m_pGame->onPlayerEnter(copy.seatId >= 0, copy);
    if (self) announceOthers();
}

void Table::onPlayerUpdate(int /*serverId*/, PlayerInfo* info) {
    if (!info) return;
    PlayerInfo copy = *info;
    updatePlayer(&copy);
    if (m_pGame) m_pGame->onPlayerUpdate(&copy);
}

// The game is told before the record is erased, so it can still look the leaving player up during
// the call.
void Table::onPlayerLeave(int /*serverId*/, int userId) {
    if (m_pGame) m_pGame->onPlayerLeave(userId);
    delPlayer(userId);
}

// Passed on only: the lists and the own seat stay as they are here. A record moves between the
// lists through updatePlayer.
void Table::onPlayerSitDown(int /*serverId*/, int userId, int seatId) {
    if (m_pGame) m_pGame->onPlayerSitDown(userId, seatId);
}

void Table::onPlayerStandUp(int /*serverId*/, int userId) {
    if (m_pGame) m_pGame->onPlayerStandUp(userId);
}

void Table::onSitdown(int /*serverId*/, int retCode, const std::string& retMsg) {
    if (m_pGame) m_pGame->onActionResult(TABLE_ACTION_SITDOWN, retCode, retMsg);
}

void Table::onStandup(int /*serverId*/, int retCode, const std::string& retMsg) {
    if (m_pGame) m_pGame->onActionResult(TABLE_ACTION_STANDUP, retCode, retMsg);
}

void Table::onLeaveTable(int /*serverId*/, int retCode, const std::string& retMsg) {
    if (m_pGame) m_pGame->onActionResult(TABLE_ACTION_LEAVE, retCode, retMsg);
}

void Table::onReady(int /*serverId*/, int retCode, const std::string& retMsg) {
    if (m_pGame) m_pGame->onActionResult(TABLE_ACTION_READY, retCode, retMsg);
    if (retCode == 0) clearTable();
}

void Table::onPlayerChat(int /*serverId*/, int fromUserId, const std::string& msg) {
    if (m_pGame) m_pGame->onPlayerChat(fromUserId, msg);
}

void Table::onTrustee(int userId, bool on) {
    if (m_pGame) m_pGame->onTrustee(userId, on);
}

void Table::onPlayerReady(int userId) {
    if (m_pGame) m_pGame->onPlayerReady(userId);
}

void Table::onCardTask(CardTaskQuery task) {
    if (m_pGame) m_pGame->onCardTask(task);
}

void Table::onTaskFinish(CardTaskFinish finish) {
    if (m_pGame) m_pGame->onCardTaskFinish(finish);
}

// Reports the seconds left, held between 0 and INT_MAX: total 300 with 120 passed gives 180, with
// 400 passed gives 0. A total of 0 or less, which includes the initial -1, reports the gifts as
// over. The difference is taken in a wider type because a negative passed could overflow an int.
void Table::reportGiftState(int total, int passed) {
    if (!m_pGame) return;
    if (total <= 0)
        m_pGame->onTimeGiftOver();
    else
        m_pGame->onStartTimeGift(true, static_cast<int>(std::min<long long>(
                                           std::max<long long>(static_cast<long long>(total) - passed, 0), INT_MAX)));
}

void Table::onGameStart(int /*serverId*/) {
    m_running = true;
    if (!m_pGame) return;
    m_pGame->onGameStart();
    // Counts that arrived between games were only stored, so they are reported now.
    reportGiftState(m_giftTotal, m_giftPassed);
}

void Table::onGameEnd(int /*serverId*/) {
    // Cleared first, so gift counts arriving from here on are kept for the next start instead of
    // being reported.
    m_running = false;
    if (m_pGame) {
        m_pGame->onGameEnd();
        m_pGame->onStartTimeGift(false, 0);
    }
    reqTimeGift();
}

void Table::onQueryTimeGift(TimeGiftBQuery query) {
    m_giftTotal = query.total;
    m_giftPassed = query.passed;
    if (m_running) reportGiftState(query.total, query.passed);
}

// A next wait of 0 or less stops the countdown even between games, while a positive one starts it
// only during a game. The stored counts aren't touched here; they are requested again at the end,
// with or without a game.
void Table::onGetTimeGift(TimeGiftGiving giving) {
    if (m_pGame) {
        if (giving.nextSeconds <= 0)
            m_pGame->onStartTimeGift(false, 0);
        else if (m_running)
            m_pGame->onStartTimeGift(true, giving.nextSeconds);
    }
    reqTimeGift();
}
