/*
 * Keeps the player list and the own player's state for a four-seat card table and turns table
 * events into calls on the scene. A server payload goes from onGameMessage through its queue to
 * onParseGameMessage, which picks a handler by command id; the handler parses it, updates the game
 * state and calls the scene. For a player event the list changes at once while the matching scene
 * call waits in the action queue, so the two can differ by the time showPlayerAction runs.
 * SetPlayerInfo and ClearPlayerInfo get seats rotated so that the own place is 0; the chat calls
 * and onUserCutOver get the plain table seat. Queued records wait until SetLoop(true) has been
 * called.
 */
#include "Classes/CGameLogic.h"

#include <algorithm>
#include <climits>

#include "Classes/CPokerLogic.h"
#include "core/config/GameInfoSave.h"
#include "core/config/LangUtil.h"
#include "core/util/Util.h"
#include "engine/Log.h"

namespace {

// Stands for "no such player": callers test seatId for -1, as startSendPoker does to find out
// whether a seat is free.
PlayerInfo emptyPlayer() {
    PlayerInfo p;
    p.seatId = -1;
    return p;
}

bool isTableSeat(int seat) { return seat >= 0 && seat <= 3; }

const int kSecondsPerDay = 86400;

// Saturates instead of wrapping: INT_MAX + 1 computed in long long comes back as INT_MAX. Callers
// must widen before they add, since the sum itself would already overflow in int.
int clampToInt(long long v) { return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX)); }
const size_t kHandSize = 8;

}  // namespace

CGameLogic::CGameLogic() { SetLoop(false); }

// Unscheduling comes before the release: the ticker holds a plain pointer to this object, and a
// later tick would call update() on a destroyed one.
CGameLogic::~CGameLogic() {
    SetLoop(false);
    if (m_pTicker) m_pTicker->release();
}

void CGameLogic::setUserIdSource(std::function<int()> source) { m_userIdSource = std::move(source); }

void CGameLogic::setHeadPathSource(std::function<std::string(int)> source) {
    m_headPathSource = std::move(source);
}

// Refreshes the cached id when a source is wired. Other methods read m_nMeUserID directly, so they
// see a changed id only after a seated player has entered, a card task has finished or the loop
// has been switched on.
int CGameLogic::currentUserId() {
    if (m_userIdSource) m_nMeUserID = m_userIdSource();
    return m_nMeUserID;
}

// ---- player list ----

bool CGameLogic::findPlayerLocked(int userId, PlayerInfo* out) const {
    // The caller must hold m_mutex. out may be null for a plain existence test and stays untouched
    // when the user is not found, so callers can put a default in it beforehand.
    const PlayerInfo* p = m_players.findFirst(userId);
    if (!p) return false;
    if (out) *out = *p;
    return true;
}

// Keeps both the seat and the user id unique: the seat's present holder goes first, then an older
// entry of the same user, and the new record is put at the end. With user 7 on seat 2, adding user
// 9 on seat 2 leaves 9 there and 7 gone. A negative seat evicts nobody, so several unseated
// players can be listed together.
void CGameLogic::addPlayer(const PlayerInfo& info) {
    Lock lock(m_mutex);
    if (info.seatId >= 0) {
        const PlayerInfo* onSeat =
            m_players.findIf([&](const PlayerInfo& p) { return p.seatId == info.seatId; });
        if (onSeat) {
            // The id is copied before the erase because onSeat points at the very entry that is
            // erased.
            const int occupant = onSeat->userId;
            m_players.eraseFirst(occupant);
        }
    }
    m_players.eraseFirst(info.userId);
    m_players.push_back(info);
}

void CGameLogic::removePlayer(int userId) {
    Lock lock(m_mutex);
    m_players.eraseFirst(userId);
}

// Returns a copy, since a pointer into the list would be used after the lock is gone. A seat
// nobody holds gives a record with seatId -1.
PlayerInfo CGameLogic::getPlayerBySeatId(int seat) {
    Lock lock(m_mutex);
    const PlayerInfo* p = m_players.findIf([seat](const PlayerInfo& e) { return e.seatId == seat; });
    return p ? *p : emptyPlayer();
}

PlayerInfo CGameLogic::getPlayerByUserId(int userId) {
    Lock lock(m_mutex);
    PlayerInfo p = emptyPlayer();
    findPlayerLocked(userId, &p);
    return p;
}

PlayerInfo CGameLogic::getMePlayerInfo() { return getPlayerByUserId(m_nMeUserID); }

bool CGameLogic::changeMeCoin(int delta) {
    Lock lock(m_mutex);
    PlayerInfo* p = m_players.findFirst(m_nMeUserID);
    if (!p) return false;
    // Added in long long and then clamped, so the total stops at the int limits. Zero is no floor:
    // 5 coins with a delta of -8 become -3.
    p->coin = clampToInt(static_cast<long long>(p->coin) + delta);
    return true;
}

int CGameLogic::getSeatIDByUserID(int userId) {
    Lock lock(m_mutex);
    PlayerInfo p;
    return findPlayerLocked(userId, &p) ? p.seatId : -1;
}

int CGameLogic::isExistPlayer(int userId) {
    Lock lock(m_mutex);
    return findPlayerLocked(userId, nullptr) ? 1 : 0;
}

// The list entry wins. The seat remembered from the last own enter or sit-down action stands in
// while the own player is not listed; it is -1 until the first such action.
int CGameLogic::getMySeatid() {
    Lock lock(m_mutex);
    PlayerInfo p;
    return findPlayerLocked(m_nMeUserID, &p) ? p.seatId : m_nMySeatID;
}

// Rotates the table so that the own seat becomes view 0. With own seat 2, seat 3 gives (3 - 2 + 4)
// % 4 = 1, seat 0 gives 2 and seat 1 gives 3. With own seat -1, seat 3 gives 8 % 4 = 0, so view 0
// alone does not prove that a seat is the own one.
int CGameLogic::SwitchViewSeatId(int seat) {
    if (!isTableSeat(seat)) return -1;
    // Wide: the own seat may be any value the server sent.
    long long view = (static_cast<long long>(seat) - getMySeatid() + 4) % 4;
    // An own seat outside the table (watching) still gives a view in 0 to 3.
    if (view < 0) view += 4;
    return static_cast<int>(view);
}

std::vector<std::string> CGameLogic::getChatRecord() {
    Lock lock(m_mutex);
    return m_chatRecord;
}

// Events still waiting in the cleared queues are dropped and never reach the scene. The state
// fields and the remembered seat are not reset.
void CGameLogic::ClearInfo() {
    eng::log("%s enter", "ClearInfo");
    Lock lock(m_mutex);
    m_chatRecord.clear();
    m_players.clear();
    m_gameMsgs.clear();
    m_chatMsgs.clear();
    m_playerActions.clear();
}

// ---- IGame ----

void CGameLogic::queueAction(int kind, const PlayerInfo& info) {
    // Stores a snapshot of the player, so the action still has the name and seat after the list
    // has changed; the leave action depends on this.
    PlayerGeneralAction action;
    action.kind = kind;
    action.info = info;
    Lock lock(m_mutex);
    m_playerActions.push_back(action);
}

void CGameLogic::onPlayerEnter(bool seated, PlayerInfo info) {
    // A player who arrives without a seat is neither listed nor queued.
    if (!seated) return;
    // Refreshes the own id so that showPlayerAction can tell whether this player is the own one.
    currentUserId();
    addPlayer(info);
    queueAction(kPlayerEnter, info);
}

// The record is copied out before the removal because the queued action needs the seat to clear.
// The own leave is queued even when the own player is not listed; that of any other unlisted user
// is dropped.
void CGameLogic::onPlayerLeave(int userId) {
    PlayerInfo p = emptyPlayer();
    bool known;
    {
        // The lock must end with this block: removePlayer and queueAction take it themselves.
        Lock lock(m_mutex);
        known = findPlayerLocked(userId, &p);
    }
    if (known) {
        removePlayer(userId);
        queueAction(kPlayerLeave, p);
    } else if (userId == m_nMeUserID) {
        p.userId = m_nMeUserID;
        queueAction(kPlayerLeave, p);
    }
}

// An unlisted user starts from an empty record, so the entry holds little more than id and seat
// until an update replaces it. addPlayer drops whoever was on the seat.
void CGameLogic::onPlayerSitDown(int userId, int seatId) {
    PlayerInfo p = getPlayerByUserId(userId);
    p.userId = userId;
    p.seatId = seatId;
    addPlayer(p);
    queueAction(kPlayerSitDown, p);
}

void CGameLogic::onPlayerStandUp(int userId) {
    PlayerInfo p = getPlayerByUserId(userId);
    p.userId = userId;
    queueAction(kPlayerStandUp, p);
}

// The record is copied because the pointer belongs to the caller and the action is carried out
// later. An update does not add an unlisted user to the list, yet the action is queued all the
// same.
void CGameLogic::onPlayerUpdate(PlayerInfo* info) {
    if (!info) return;
    PlayerInfo copy = *info;
    if (isExistPlayer(copy.userId)) {
        removePlayer(copy.userId);
        addPlayer(copy);
    }
    queueAction(kPlayerUpdate, copy);
}

// Handles replies to the own player's requests; a non-zero code changes nothing and queues
// nothing.
void CGameLogic::onActionResult(int action, int retCode, const std::string& /*retMsg*/) {
    if (retCode != 0) return;
    PlayerInfo me = getMePlayerInfo();
    // An unlisted own player comes back as an empty record, and without the id showPlayerAction
    // would take the action for somebody else's.
    me.userId = m_nMeUserID;
    switch (action) {
    case TABLE_ACTION_SITDOWN:
        me.seatId = getMySeatid();  // the remembered seat while not in the list
        queueAction(kPlayerSitDown, me);
        break;
    case TABLE_ACTION_STANDUP:
        m_nMyState = 2;
        // Stored at once: from here getMySeatid returns -1, and handStart finds a player who is
        // listed but not seated.
        me.seatId = -1;
        addPlayer(me);
        queueAction(kPlayerStandUp, me);
        break;
    case TABLE_ACTION_LEAVE:
        // If onPlayerLeave came first, it has already removed the player and queued the leave, so
        // this test avoids a second one.
        if (isExistPlayer(m_nMeUserID)) queueAction(kPlayerLeave, me);
        break;
    default:
        break;
    }
}

// Lines from unlisted users are dropped here, and showChat looks the sender up again because he
// may leave while the line waits.
void CGameLogic::onPlayerChat(int userId, const std::string& msg) {
    Lock lock(m_mutex);
    if (!findPlayerLocked(userId, nullptr)) return;
    ChatMsg chat;
    chat.userId = userId;
    chat.text = msg;
    m_chatMsgs.push_back(chat);
}

void CGameLogic::onGameStart() {
    GameMsg msg;
    msg.cmd = kCmdHandStart;
    // The local flag tells this record from a received one, so a server message with the same id
    // cannot start a hand. Going through the queue keeps the start in order with the messages
    // received before it.
    msg.local = true;
    Lock lock(m_mutex);
    m_gameMsgs.push_back(msg);
}

void CGameLogic::onGameMessage(int /*param*/, int gameCmdId, const std::string& payload) {
    GameMsg msg;
    msg.cmd = gameCmdId;
    msg.data = payload;
    Lock lock(m_mutex);
    m_gameMsgs.push_back(std::move(msg));
}

// Card task news bypasses the queues: the scene is called at once, even while the loop is off.
void CGameLogic::onCardTask(CardTaskQuery task) {
    if (m_pGameInter) m_pGameInter->onSetpaixingTask(task.fares, task.coins, task.taskName, task.desc);
}

void CGameLogic::onCardTaskFinish(CardTaskFinish finish) {
    int me = currentUserId();
    for (const CardResultInfo& r : finish.results) {
        if (r.userId == me && m_pGameInter) m_pGameInter->onFinishPaixingTask(r.fares, r.coins);
    }
}

// ---- the loop ----

template <class T>
bool CGameLogic::takeFront(std::deque<T>& queue, T* out) {
    Lock lock(m_mutex);
    if (queue.empty()) return false;
    *out = std::move(queue.front());
    queue.pop_front();
    return true;
}

void CGameLogic::update(float /*dt*/) {
    // Each record is copied and removed under the lock before it is carried
    // out, so a scene callback that clears the logic leaves nothing dangling.
    GameMsg msg;
    // m_bLoop is tested again before each queue because a scene callback of an earlier step may
    // switch the loop off; the remaining records then stay queued.
    if (m_bLoop && takeFront(m_gameMsgs, &msg)) onParseGameMessage(msg);
    ChatMsg chat;
    if (m_bLoop && takeFront(m_chatMsgs, &chat)) showChat(chat);
    PlayerGeneralAction action;
    if (m_bLoop && takeFront(m_playerActions, &action)) showPlayerAction(action);
    Actiontype notice;
    // The notice leaves its queue before the scene is tested, so with no scene set it is dropped
    // rather than kept.
    if (m_bLoop && takeFront(m_readyNotices, &notice) && m_pGameInter)
        m_pGameInter->onReadyNotic(notice.first, notice.second);
}

void CGameLogic::showChat(const ChatMsg& chat) {
    PlayerInfo sender;
    {
        Lock lock(m_mutex);
        if (!findPlayerLocked(chat.userId, &sender)) return;
    }
    std::string nick = sender.nickName;
    if (chat.userId == m_nMeUserID) nick = GameInfoSave::instance()->getNickName(m_nMeUserID);
    std::string line = nick + ":" + chat.text;

    // Without a language table the marker is empty. The test below has to reject that, as an empty
    // marker would match every text and turn all chat into faces.
    std::string marker = g_pLangUtil ? g_pLangUtil->getStr("STR_CHAT_FACE") : std::string();
    // A face is the marker at the start of the text followed by two digits.
    if (!marker.empty() && chat.text.compare(0, marker.size(), marker) == 0) {
        // Up to two digits after the marker, as far as the text goes.
        int face = 0;
        // After the marker, "07x" gives face 7, "123" gives 12, and a text without digits gives 0.
        for (size_t i = marker.size(); i < chat.text.size() && i < marker.size() + 2; ++i) {
            char c = chat.text[i];
            if (c < '0' || c > '9') break;
            face = face * 10 + (c - '0');
        }
        if (m_pGameInter) m_pGameInter->ShowExp(sender.seatId, face);
        // Faces are not added to the chat record.
        return;
    }
    // The scene gets the bare text, while the record keeps the line with the nick in front. The
    // lock is taken after the call so that the scene can call back into the logic.
    if (m_pGameInter) m_pGameInter->StartShowChat(sender.seatId, chat.text);
    Lock lock(m_mutex);
    m_chatRecord.push_back(line);
}

// The scene gets the snapshot taken when the event arrived, not the present list entry.
// m_pGameInter is tested before each call because the call before it may have cleared it.
void CGameLogic::showPlayerAction(const PlayerGeneralAction& action) {
    PlayerInfo info = action.info;
    bool own = info.userId == m_nMeUserID;
    switch (action.kind) {
    case kPlayerEnter: {
        if (own) m_nMyState = 1;
        // onPlayerEnter has already listed the player, so for the own player getMySeatid finds the
        // new seat, if still listed, although m_nMySeatID is set further down.
        int view = SwitchViewSeatId(info.seatId);
        if (m_pGameInter && view >= 0) m_pGameInter->SetPlayerInfo(view, info);
        if (own) {
            m_nMySeatID = info.seatId;
            if (m_pGameInter) m_pGameInter->onSelfSitDown(info);
        } else if (m_pGameInter) {
            m_pGameInter->onPlayerState(PlayerGeneralAction{kPlayerSitDown, info});
        }
        break;
    }
    case kPlayerUpdate: {
        int view = SwitchViewSeatId(info.seatId);
        if (m_pGameInter && view >= 0) m_pGameInter->SetPlayerInfo(view, info);
        break;
    }
    case kPlayerLeave:
        if (own) {
            // The own leave clears no view; it goes through the same scene call that gameOverOnce
            // uses for a result, with 2 in place of 1 and no data.
            if (m_pGameInter) m_pGameInter->onReadySave(MoveAction{2, std::string()});
        } else {
            // A record without a table seat gives view -1 and clears nothing, but the scene is
            // still told that the player stood up.
            int view = SwitchViewSeatId(info.seatId);
            if (m_pGameInter && view >= 0) m_pGameInter->ClearPlayerInfo(view);
            if (m_pGameInter) m_pGameInter->onPlayerState(PlayerGeneralAction{kPlayerStandUp, info});
        }
        break;
    case kPlayerSitDown:
        // The record is stored again only while the list still has the
        // player on that seat: one who left is not brought back, and an
        // older seat does not evict whoever sat there since.
        if (isExistPlayer(info.userId) && getSeatIDByUserID(info.userId) == info.seatId) addPlayer(info);
        if (own) {
            m_nMyState = 1;
            m_nMySeatID = info.seatId;
            if (m_pGameInter) m_pGameInter->onSelfSitDown(info);
        } else if (m_pGameInter) {
            m_pGameInter->onPlayerState(PlayerGeneralAction{kPlayerSitDown, info});
        }
        break;
    case kPlayerStandUp:
        if (own) {
            m_nMyState = 2;
            if (m_pGameInter) m_pGameInter->onSelfStandup(info);
        } else if (m_pGameInter) {
            m_pGameInter->onPlayerState(PlayerGeneralAction{kPlayerStandUp, info});
        }
        break;
    default:
        break;
    }
}

// ---- game commands ----

void CGameLogic::onParseGameMessage(const GameMsg& msg) {
    eng::logPriority(eng::LogPriority::Debug, "parse message cmdId:%d", msg.cmd);
    if (msg.local) {
        if (msg.cmd == kCmdHandStart) handStart();
        return;
    }
    switch (msg.cmd) {
    case kCmdEnterGame:
        getGameTabeInfo(msg.data);
        break;
    case kCmdDealPocker:
        startSendPoker(msg.data);
        break;
    case kCmdSeatCutPoker:
        NotiplayerCutPocker(msg.data);
        break;
    case kCmdOneCutOver:
        CutPockerOver(msg.data);
        break;
    case kCmdResult:
        gameOverOnce(msg.data);
        break;
    default:
        eng::log("game command %d ignored", msg.cmd);
        break;
    }
}

void CGameLogic::handStart() {
    GameInfoSave* save = GameInfoSave::instance();
    int count = save->getIntegerForKey("game_num", 0);
    // Whole days: 86399 seconds give day 0, 86400 give day 1.
    int day = static_cast<int>(gettime() / kSecondsPerDay);
    int last = save->getIntegerForKey("play_game_time", 0);
    // Wide: the stored values may be anything.
    if (static_cast<long long>(day) - last <= 0) {
        // A stored day equal to today, or later than it after the clock was set back, keeps the
        // count going. Day 100 against a stored 99 takes the other branch and restarts at 1.
        count = clampToInt(static_cast<long long>(count) + 1);
    } else {
        save->setIntegerForKey("play_game_time", day);
        count = 1;
    }
    save->setIntegerForKey("game_num", count);

    m_nGameState = 2;
    // Only a seated own player plays; one who stood up keeps watching.
    if (isExistPlayer(m_nMeUserID))
        m_nMyState = isTableSeat(getSeatIDByUserID(m_nMeUserID)) ? 3 : 2;
    else
        m_nMyState = 1;
    if (m_pGameInter) m_pGameInter->SetGameState(2);
    if (ITable* table = getTable()) {
        table->reqTimeGift();
        table->reqGameTask();
    }
    if (m_pGameInter) m_pGameInter->onGameStart();
}

void CGameLogic::getGameTabeInfo(const std::string& data) {
    Trandeck::Ans_OnEnterGame msg;
    if (!msg.ParseFromString(data)) {
        eng::log("table snapshot dropped: bad payload");
        return;
    }
    // The states are taken over even when no scene is set; only the calls further down need one.
    m_nGameState = msg.tablestatus();
    for (int i = 0; i < msg.infolist_size(); ++i) {
        if (msg.infolist(i).userid() == m_nMeUserID) {
            m_nMyState = 1;
            break;
        }
    }
    if (!m_pGameInter) return;
    std::vector<PlayerInfo> players;
    {
        // The list is copied under the lock and handed over after its release, as the scene may
        // call methods that lock again.
        Lock lock(m_mutex);
        players = m_players.items();
    }
    m_pGameInter->setUserInfo(players, std::vector<PlayerInfo>());
    if (m_pGameInter) m_pGameInter->getTableInfo(msg);
}

void CGameLogic::startSendPoker(const std::string& data) {
    // Comes before the parse, so the held cards are hidden even when the payload turns out to be
    // bad.
    if (m_pGameInter) m_pGameInter->ShowHoldPoker(false);
    // Parsing clears the reused message first, so no entry of an earlier deal is left in it.
    Trandeck::Ans_DealPocker& msg = m_dealMsg;
    if (!msg.ParseFromString(data)) {
        eng::log("deal dropped: bad payload");
        return;
    }
    std::vector<PlayerPoker> deal;
    for (int i = 0; i < msg.pockerarr_size(); ++i) {
        const Trandeck::SeatPocker& entry = msg.pockerarr(i);
        // The local list decides the seat; the seat named in the entry is no more than a fallback.
        int seat = getSeatIDByUserID(entry.userid());
        if (!isTableSeat(seat)) {
            // Unknown user: the entry's own seat when it is a table seat that
            // is neither the own place nor a known player's.
            int claimed = entry.seatid();
            if (!isTableSeat(claimed) || claimed == getMySeatid() || getPlayerBySeatId(claimed).seatId != -1) {
                eng::log("deal entry of user %d skipped: seat %d", entry.userid(), claimed);
                continue;
            }
            seat = claimed;
        }
        PlayerPoker pp;
        pp.viewSeat = SwitchViewSeatId(seat);
        // The hand at view 0 is reduced to bytes and sorted ascending by logic value, Ace high.
        // The other hands keep the order and length they came with.
        if (pp.viewSeat == 0) {
            unsigned char cards[kHandSize];
            // Bounds the copy into the fixed buffer: of 10 cards the first 8 are kept.
            size_t n = std::min(static_cast<size_t>(entry.pockers_size()), kHandSize);
            if (static_cast<size_t>(entry.pockers_size()) > kHandSize)
                eng::log("own hand of %d cards cut to %d", entry.pockers_size(), static_cast<int>(kHandSize));
            for (size_t k = 0; k < n; ++k) cards[k] = static_cast<unsigned char>(entry.pockers(static_cast<int>(k)) & 0xFF);
            CPokerLogic::Instance()->SortCardList(cards, static_cast<unsigned char>(n), false);
            pp.cards.assign(cards, cards + n);
        } else {
            pp.cards.assign(entry.pockers().begin(), entry.pockers().end());
        }
        deal.push_back(pp);
    }
    // Skipped entries are simply absent, so the list may be shorter than the message or even
    // empty.
    if (m_pGameInter) m_pGameInter->PlaySendPokerAnim(std::move(deal));
}

void CGameLogic::NotiplayerCutPocker(const std::string& data) {
    Trandeck::Ans_SeatCutPoker msg;
    if (!msg.ParseFromString(data)) {
        eng::log("arrangement patterns dropped: bad payload");
        return;
    }
    if (m_pGameInter) {
        m_nGameState = 4;
        m_pGameInter->onSaveNotiCutPocker(msg);
    }
    int mySeat = getMySeatid();
    // Has to run after the state was set to 4 above: a pattern with a positive type on the own
    // seat overrides it with 2.
    for (int i = 0; i < msg.pattren_size(); ++i) {
        const Trandeck::SeatPokerPattern& p = msg.pattren(i);
        if (p.type() > 0 && p.seatid() == mySeat) m_nGameState = 2;
    }
}

void CGameLogic::CutPockerOver(const std::string& data) {
    Trandeck::Ans_NotifyAllOneCupOver msg;
    if (!msg.ParseFromString(data)) {
        eng::log("seat finished dropped: bad payload");
        return;
    }
    // The state moves on for the own seat alone, while the scene hears of every seat that
    // finishes.
    if (msg.seatid() == getMySeatid()) m_nGameState = 3;
    if (m_pGameInter) m_pGameInter->onUserCutOver(msg.seatid(), -1);
}

void CGameLogic::gameOverOnce(const std::string& data) {
    Trandeck::Ans_Result msg;
    if (!msg.ParseFromString(data)) {
        eng::log("hand result dropped: bad payload");
        return;
    }
    m_nGameState = 5;
    // The scene gets the raw payload and not msg; the parse above makes sure it is readable before
    // the state changes.
    if (m_pGameInter) m_pGameInter->onReadySave(MoveAction{1, data});
}

// Returns 1 whether or not there was a table to send the request to.
int CGameLogic::setCutPoker(const GPockerInfo& info) {
    Trandeck::Req_CutPokerOver req;
    Trandeck::PokerP* p = req.mutable_ppokers();
    p->set_dun1(info.dun1);
    p->set_dun2(info.dun2);
    p->set_dun3(info.dun3);
    for (int card : info.cards) p->add_pockers(card);
    if (ITable* table = getTable()) table->sendGameMessage(0, kCmdCutPokerOver, &req);
    return 1;
}

void CGameLogic::reqLeaveTable() {
    if (ITable* table = getTable()) table->reqLeaveTable();
}

void CGameLogic::sendGameMessage(int param, int cmd, google::protobuf::MessageLite* message) {
    if (ITable* table = getTable()) table->sendGameMessage(param, cmd, message);
}

// ---- dealt hands by view seat (nothing fills the list) ----

bool CGameLogic::isExistPlayerPoker(int viewSeat) {
    for (const PlayerPoker& p : m_playerPokers)
        if (p.viewSeat == viewSeat) return true;
    return false;
}

// Without a match the result is a default-built record; isExistPlayerPoker tells the two cases
// apart.
PlayerPoker CGameLogic::getPlayerPoker(int viewSeat) {
    for (const PlayerPoker& p : m_playerPokers)
        if (p.viewSeat == viewSeat) return p;
    return PlayerPoker();
}

void CGameLogic::delPlayerPoker(int viewSeat) {
    auto it = std::find_if(m_playerPokers.begin(), m_playerPokers.end(),
                           [&](const PlayerPoker& p) { return p.viewSeat == viewSeat; });
    if (it != m_playerPokers.end()) m_playerPokers.erase(it);
}
