/*
 * Carries one table through its hands, driven by tick(): it waits until a connected player is
 * seated, deals, lets the seats arrange, settles, pauses on the result and waits again. Calls made
 * for connections change seats between ticks, but they do not advance the phase; submit() and
 * leave() at most mark a seat done through finish(), and the next tick() settles once no seat in
 * the hand is open. m_phase and m_due are shared by the whole cycle, with m_due meaning the start
 * time, the arranging limit or the end of the pause depending on the phase. What clients receive
 * goes out through the Outbox, mostly by broadcast().
 */
#include "tests/peers/demo/DemoTable.h"

#include <algorithm>

#include "EmptyBodyProto.pb.h"
#include "Game.pb.h"
#include "GamblingPartyTask.pb.h"
#include "GameNotify.pb.h"
#include "Normal.pb.h"
#include "tests/peers/demo/DemoSettle.h"

namespace demo {

namespace {

// Pauses at speed 1, in milliseconds.
const int64_t kStartDelay = 2000;
const int64_t kRobotFirst = 3000;
const int64_t kRobotStep = 1500;
// The client's clock shows the player 20 s: a seat on a connection gets its
// limit whatever the speed, so a slow client's taps are not overtaken.
const int64_t kArrangeLimit = 30000;
// This is the least pause between hands; settleHand() takes the longer of it and the time clients
// need to play the result.
const int64_t kNextHand = 28000;      // comparison, shots and the result panel
// The client host's engine clock runs several times faster than the wall
// clock; the pause gives it the whole comparison and panel at no more than
// this pace, whatever the speed.
const double kShowPace = 4.0;
// Added before the division by the pace, so it shrinks with it: at pace 4 it adds 500 ms.
const int64_t kShowMargin = 2000;

// settleHand() picks a line with % 4 and robotSwap() picks a name from kNewcomers the same way, so
// a change in the length of either list needs its draw changed too.
const char* const kRobotLines[] = {"Nice hand!", "Again?", "Well played", "Lucky you"};
// Both swap times count from the settlement, not from each other, so the seat stays empty for the
// difference, 1000 ms at speed 1.
const int64_t kSwapLeave = 1000;  // after the settlement
const int64_t kSwapJoin = 2000;
const char* const kNewcomers[] = {"Quinn", "Rosa", "Sami", "Tomas"};

std::string emptyBody() {
    tutorial::EmptyBody b;
    b.set_option(0);
    return b.SerializeAsString();
}

}  // namespace

// The options and the outbox are held by reference and must outlive the table. Adding the table id
// to the multiplied seed gives tables that share one seed option different shuffles, while a given
// seed and id start the same sequence again.
DemoTable::DemoTable(int sceneId, int tableId, const std::string& name, int baseCoins, int ticket,
                     const Options& options, Outbox& out)
    : m_sceneId(sceneId), m_tableId(tableId), m_name(name), m_baseCoins(baseCoins), m_ticket(ticket),
      m_options(options), m_out(out),
      m_rng(options.seed * 2654435761u + static_cast<uint32_t>(tableId)) {}

int DemoTable::seatedCount() const {
    int n = 0;
    for (const Seat& s : m_seats) n += s.used ? 1 : 0;
    return n;
}

// Robots count as seated, so a table full of robots has no room until a swap or a stand-up opens a
// seat.
bool DemoTable::hasFreeSeat() const { return seatedCount() < 4; }

// Robots have conn -1, so without the first check a lookup of -1 would find a robot's seat.
int DemoTable::seatOf(int conn) const {
    if (conn < 0) return -1;
    for (int i = 0; i < 4; ++i)
        if (m_seats[i].used && m_seats[i].player.conn == conn) return i;
    return -1;
}

// Divides by the speed and drops the fraction: 2000 ms at speed 4 becomes 500 ms. The speed has to
// be above 0.
int64_t DemoTable::scaled(int64_t ms) const { return static_cast<int64_t>(ms / m_options.speed); }

// Leaves an occupied or out-of-range seat alone and sends nothing; a caller with clients at the
// table announces the robot itself, as robotSwap() does. The connection is forced to -1 because
// that is how the rest of the class recognises a robot.
void DemoTable::seatRobot(int seat, const Player& robot) {
    if (seat < 0 || seat > 3 || m_seats[seat].used) return;
    m_seats[seat] = Seat();
    m_seats[seat].used = true;
    m_seats[seat].player = robot;
    m_seats[seat].player.conn = -1;
}

tutorial::Ans_TablePlayerInfo DemoTable::info(int seat) const {
    const Player& p = m_seats[seat].player;
    tutorial::Ans_TablePlayerInfo i;
    i.set_seatid(seat);
    i.set_userid(p.userId);
    i.set_nickname(p.nick);
    i.set_headurl(p.head);
    i.set_isadmin(0);
    i.set_win(p.wins);
    i.set_loss(p.losses);
    i.set_equal(p.draws);
    i.set_esc(0);
    i.set_coin(p.coins);
    i.set_points(p.points);
    i.set_sex(p.sex);
    i.set_achieveid(0);
    i.set_gameboxid(0);
    i.set_viplv(0);
    return i;
}

// Reaches seated connections and lookers, skipping robots. The default except of -1 leaves nobody
// out, since the connections compared here are not negative.
void DemoTable::broadcast(int cmdId, const std::string& body, int except) {
    for (const Seat& s : m_seats)
        if (s.used && s.player.conn >= 0 && s.player.conn != except) m_out.send(s.player.conn, cmdId, 0, body);
    for (const Player& p : m_lookers)
        if (p.conn != except) m_out.send(p.conn, cmdId, 0, body);
}

// Game commands travel inside a general message: the inner number and payload are wrapped here and
// sent under command 302.
std::string DemoTable::gameMessage(int gameCmd, const std::string& payload) const {
    tutorial::Pro_GameMsg msg;
    msg.set_roomid(roomId());
    msg.set_tableid(m_tableId);
    msg.set_gamecmdid(gameCmd);
    msg.set_parambytes(payload);
    return msg.SerializeAsString();
}

void DemoTable::broadcastGame(int gameCmd, const std::string& payload) { broadcast(302, gameMessage(gameCmd, payload)); }

bool DemoTable::enter(const Player& player, int wantedSeat, int param, int gameId) {
    // A wanted seat that is taken or out of range counts as no wish, and the loop below then takes
    // the lowest free one. Asking for seat 2 when it is taken and 1 and 3 are free gives seat 1.
    int seat = wantedSeat >= 0 && wantedSeat < 4 && !m_seats[wantedSeat].used ? wantedSeat : -1;
    for (int i = 0; i < 4 && seat < 0; ++i)
        if (!m_seats[i].used) seat = i;
    if (seat < 0) return false;
    m_seats[seat] = Seat();
    m_seats[seat].used = true;
    m_seats[seat].player = player;

    tutorial::Ans_Pro_OnEnterTable reply;
    reply.set_gameid(gameId);
    reply.set_senceid(m_sceneId);
    reply.set_roomid(roomId());
    reply.set_tableid(m_tableId);
    reply.set_tablename(m_name);
    reply.set_tabletype(0);
    // The newcomer is already on the seat, so the list in the reply includes him and the client
    // can read its own seat from it.
    for (int i = 0; i < 4; ++i)
        if (m_seats[i].used) *reply.add_players() = info(i);
    m_out.send(player.conn, 200, param, reply.SerializeAsString());

    tutorial::Ans_Pro_AddTablePlayer added;
    *added.mutable_player() = info(seat);
    broadcast(210, added.SerializeAsString(), player.conn);

    Trandeck::Ans_OnEnterGame snapshot;
    // The phase goes out as its enum value (0, 4 or 5), so renumbering Phase changes what clients
    // receive.
    snapshot.set_tablestatus(m_phase);
    for (int i = 0; i < 4; ++i) {
        if (!m_seats[i].used) continue;
        Trandeck::Ans_SeatInfo* s = snapshot.add_infolist();
        s->set_userid(m_seats[i].player.userId);
        s->set_seatid(i);
        // While a hand is being arranged, 5 is a finished seat and 4 one still at work. Someone
        // who sits down mid-hand has inHand false and shows as 0 until the next deal.
        s->set_status(!m_seats[i].inHand || m_phase != kArranging ? 0 : m_seats[i].done ? 5 : 4);
    }
    m_out.send(player.conn, 302, 0, gameMessage(1200, snapshot.SerializeAsString()));
    m_out.log("table " + std::to_string(m_tableId) + ": " + player.nick + " sits on seat " + std::to_string(seat));
    return true;
}

// The user id has to be read before the seat is reset. The reset comes before the broadcast, so
// the leaver's connection is no longer among the receivers.
void DemoTable::freeSeat(int seat) {
    tutorial::Ans_Pro_DelTablePlayer gone;
    gone.set_userid(m_seats[seat].player.userId);
    m_seats[seat] = Seat();
    broadcast(212, gone.SerializeAsString());
}

// A looker is simply removed, and so is a seat outside a running hand. Mid-hand the seat must
// stay, because its cards are still compared with the others; it is marked as leaving and
// settleHand() frees it.
void DemoTable::leave(int conn) {
    int looker = lookerOf(conn);
    if (looker >= 0) {
        tutorial::Ans_Pro_DelTablePlayer gone;
        gone.set_userid(m_lookers[looker].userId);
        m_out.log("table " + std::to_string(m_tableId) + ": " + m_lookers[looker].nick + " stops watching");
        m_lookers.erase(m_lookers.begin() + looker);
        broadcast(212, gone.SerializeAsString());
        return;
    }
    int seat = seatOf(conn);
    if (seat < 0) return;
    Seat& s = m_seats[seat];
    m_out.log("table " + std::to_string(m_tableId) + ": " + s.player.nick + " leaves seat " + std::to_string(seat));
    if (m_phase == kArranging && s.inHand) {
        // Cleared before finish() so that neither its broadcast nor later ones go to the departed
        // connection. From here on the seat looks like a robot's, and the leaving flag tells the
        // two apart.
        s.player.conn = -1;
        s.leaving = true;
        if (!s.done) finish(seat, "left the table");
        return;
    }
    freeSeat(seat);
}

void DemoTable::chat(int conn, const std::string& text) {
    int seat = seatOf(conn);
    if (seat < 0) return;
    tutorial::Ans_Pro_Chat line;
    line.set_fromuserid(m_seats[seat].player.userId);
    line.set_msg(text);
    line.set_fromnickname(m_seats[seat].player.nick);
    broadcast(202, line.SerializeAsString());
}

// Relays the notice and nothing more: the start of a hand depends on tick(), not on who is ready.
void DemoTable::ready(int conn) {
    int seat = seatOf(conn);
    if (seat < 0) return;
    tutorial::Ans_NotifyReady r;
    r.set_userid(m_seats[seat].player.userId);
    broadcast(319, r.SerializeAsString());
}

void DemoTable::submit(int conn, const Trandeck::PokerP& rows) {
    int seat = seatOf(conn);
    std::string who = "table " + std::to_string(m_tableId) + " seat " + std::to_string(seat);
    // Each seat gets one arrangement per hand. Late, repeated or unseated submissions are logged
    // and dropped without a reply, and a special hand was already finished at the deal.
    if (seat < 0 || m_phase != kArranging || !m_seats[seat].inHand || m_seats[seat].done ||
        m_seats[seat].special != 0) {
        m_out.log(who + ": arrangement out of turn ignored");
        return;
    }
    Seat& s = m_seats[seat];
    Cards submitted(rows.pockers().begin(), rows.pockers().end());
    std::string why;
    // Just the card list of the message is used; the row types the client sends along are not
    // read. A refused arrangement still ends the seat's turn, so the client gets no second try.
    if (checkArrangement(s.cards, submitted, &s.rows, &why)) {
        finish(seat, "submitted");
    } else {
        m_out.log(who + ": arrangement refused (" + why + "), arranged by the server");
        finish(seat, "arranged by the server");
    }
}

// Closes a seat for this hand and tells the table with 1204. It does not check done itself, so
// callers must, or the notice would go out twice.
void DemoTable::finish(int seat, const char* how) {
    Seat& s = m_seats[seat];
    // An empty first row means nobody has arranged this seat yet. Special hands keep their rows
    // empty, as they are not compared row by row.
    if (s.special == 0 && s.rows.row[0].empty()) s.rows = autoArrange(s.cards);
    s.done = true;
    m_out.log("table " + std::to_string(m_tableId) + " seat " + std::to_string(seat) + " " + how + ": " +
              (s.special ? "special hand " + std::to_string(s.special)
                         : "[" + cardsText(s.rows.row[0]) + "] [" + cardsText(s.rows.row[1]) + "] [" +
                               cardsText(s.rows.row[2]) + "]"));
    Trandeck::Ans_NotifyAllOneCupOver over;
    over.set_seatid(seat);
    broadcastGame(1204, over.SerializeAsString());
}

// Deals to the seats in use, tells each connected player his own cards and starts the clocks.
// Seats taken after this point have inHand false and wait for the next hand.
void DemoTable::startHand(int64_t now) {
    ++m_hands;
    m_phase = kArranging;
    m_due = now + kArrangeLimit;
    // Used seats take eight cards each in seat order, so with seats 0 and 2 in use they get cards
    // 0 to 7 and 8 to 15. Four seats need 32 cards.
    Cards deck = fullDeck();
    shuffle(deck, m_rng);
    size_t next = 0;
    int robots = 0;
    for (int i = 0; i < 4; ++i) {
        Seat& s = m_seats[i];
        if (!s.used) continue;
        s.inHand = true;
        s.done = false;
        s.leaving = false;
        s.rows = Rows();
        s.cards.assign(deck.begin() + next, deck.begin() + next + 8);
        next += 8;
        s.special = specialType(s.cards);
        // A seat that cannot cover the fee still plays and drops to 0: 30 coins with a ticket of
        // 50 leaves 0.
        s.player.coins = std::max(0, s.player.coins - m_ticket);  // the table fee
        // Staggers the robots in seat order: at speed 1 three of them finish 3000, 4500 and 6000
        // ms after the deal, at speed 2 in half that time.
        if (s.player.conn < 0) s.robotDue = now + scaled(kRobotFirst + kRobotStep * robots++);
    }
    m_out.log("table " + std::to_string(m_tableId) + ": hand " + std::to_string(m_hands) + " starts");
    // The start notice goes first, so clients know a hand is running before the cards arrive.
    broadcast(300, emptyBody());
    handNews();

    // Each connected seat needs its own pair of messages, because card values and suggested rows
    // are filled in for the viewer's seat alone. Lookers get neither.
    for (int i = 0; i < 4; ++i) {
        const Seat& viewer = m_seats[i];
        if (!viewer.used || viewer.player.conn < 0) continue;
        Trandeck::Ans_DealPocker deal;
        Trandeck::Ans_SeatCutPoker patterns;
        for (int j = 0; j < 4; ++j) {
            const Seat& s = m_seats[j];
            if (!s.inHand) continue;
            Trandeck::SeatPocker* sp = deal.add_pockerarr();
            sp->set_userid(s.player.userId);
            sp->set_seatid(j);
            for (int c : s.cards) sp->add_pockers(i == j ? c : 0);  // others face down
            Trandeck::SeatPokerPattern* pat = patterns.add_pattren();
            pat->set_seatid(j);
            // The special type is sent for each seat in the hand, while suggestions go to the
            // viewer and just when he has something to arrange.
            pat->set_type(s.special);
            if (i == j && s.special == 0) {
                for (const Rows& r : suggestions(s.cards, 3)) {
                    Trandeck::PokerP* p = pat->add_pokebetpattern();
                    p->set_dun1(rowType(r.row[0]));
                    p->set_dun2(rowType(r.row[1]));
                    p->set_dun3(rowType(r.row[2]));
                    for (int c : r.flat()) p->add_pockers(c);
                }
            }
        }
        // The cards go before the patterns; the scripted client picks its rows on the patterns
        // message and needs its hand by then.
        m_out.send(viewer.player.conn, 302, 0, gameMessage(1202, deal.SerializeAsString()));
        m_out.send(viewer.player.conn, 302, 0, gameMessage(1203, patterns.SerializeAsString()));
        m_out.log("table " + std::to_string(m_tableId) + ": dealt " + viewer.player.nick + " " +
                  cardsText(viewer.cards));
    }
    // Special hands are finished after the deal has gone out, so no client hears of a finished
    // seat before it has its cards.
    for (int i = 0; i < 4; ++i)
        if (m_seats[i].inHand && m_seats[i].special != 0) finish(i, "holds");

    // Hands count from 1, so a dropInHand of 0 drops nobody.
    if (m_options.dropInHand == m_hands) {
        for (const Seat& s : m_seats)
            if (s.used && s.player.conn >= 0) {
                m_out.log("dropping " + s.player.nick + " in the middle of hand " + std::to_string(m_hands));
                m_out.drop(s.player.conn);
            }
    }
}

// The order matters: the result is sent and coins are booked while the seats still hold their
// players, then leavers are freed, and last the pause and the robot swap are set up.
void DemoTable::settleHand(int64_t now) {
    std::vector<SeatHand> hands;
    for (int i = 0; i < 4; ++i) {
        const Seat& s = m_seats[i];
        if (!s.inHand) continue;
        SeatHand h;
        h.seat = i;
        h.userId = s.player.userId;
        h.cards = s.cards;
        h.special = s.special;
        h.rows = s.rows;
        hands.push_back(h);
    }
    Trandeck::Ans_Result result = settle(hands);
    broadcastGame(1206, result.SerializeAsString());
    broadcast(305, emptyBody());
    taskResult(result);

    std::string summary;
    for (const Trandeck::ResultSeatInfo& r : result.resultinfo()) {
        Seat& s = m_seats[r.seatid()];
        // With a base of 100 a total of 6 adds 600 coins, and a total of -6 takes 600 but stops at
        // 0. Winners are paid in full even when a loser could not cover his share.
        s.player.coins = std::max(0, s.player.coins + r.totalwin() * m_baseCoins);
        // The conditional yields the counter itself, not a copy, so the increment lands in the
        // player's wins, losses or draws.
        ++(r.totalwin() > 0 ? s.player.wins : r.totalwin() < 0 ? s.player.losses : s.player.draws);
        summary += " seat " + std::to_string(r.seatid()) + " " + std::to_string(r.totalwin());
        // Carries the new absolute values, not the differences, and sets just the fields a
        // settlement changes.
        tutorial::Ans_TablePlayerInfo changed;
        changed.set_coin(s.player.coins);
        changed.set_win(s.player.wins);
        changed.set_loss(s.player.losses);
        changed.set_equal(s.player.draws);
        tutorial::Ans_Pro_TablePlayerInfoChange change;
        change.set_userid(s.player.userId);
        change.set_infos(changed.SerializeAsString());
        broadcast(211, change.SerializeAsString());
    }
    m_out.log("table " + std::to_string(m_tableId) + ": hand " + std::to_string(m_hands) + " settled:" + summary +
              " (shots " + std::to_string(result.shoot_size()) + ", shoot-all seat " +
              std::to_string(result.shootallseatid().seatid()) + ", special hands " +
              std::to_string(result.speciainfo_size()) + ")");

    // Leavers must go before the robots are collected below: they also have conn -1 and would
    // otherwise be taken for robots that chat or get swapped.
    for (int i = 0; i < 4; ++i) {
        if (m_seats[i].leaving) {
            freeSeat(i);
            continue;
        }
        m_seats[i].inHand = false;
    }
    // Now and then a robot has something to say.
    std::vector<int> robots;
    for (int i = 0; i < 4; ++i)
        if (m_seats[i].used && m_seats[i].player.conn < 0) robots.push_back(i);
    // The empty check comes first because the draw inside takes the remainder by the number of
    // robots.
    if (!robots.empty() && m_rng() % 2 == 0) {
        const Seat& s = m_seats[robots[m_rng() % robots.size()]];
        tutorial::Ans_Pro_Chat line;
        line.set_fromuserid(s.player.userId);
        line.set_msg(kRobotLines[m_rng() % 4]);
        line.set_fromnickname(s.player.nick);
        broadcast(202, line.SerializeAsString());
    }
    m_phase = kShowing;
    // Example: a result that plays for 20000 ms gives 22000 / 4 = 5500 ms at speed 10, more than
    // the scaled 2800 ms, so the next hand waits 5500 ms. At speed 1 it is 22000 against 28000,
    // and the fixed pause wins.
    int64_t show = static_cast<int64_t>((showMillis(result) + kShowMargin) / std::min(m_options.speed, kShowPace));
    m_due = now + std::max(scaled(kNextHand), show);
    // The last robot seat changes hands during the pause.
    m_swapSeat = -1;
    // There is no break, so the highest-numbered robot seat is the one kept.
    for (int i = 0; i < 4; ++i)
        if (m_seats[i].used && m_seats[i].player.conn < 0) m_swapSeat = i;
    if (m_swapSeat >= 0) {
        m_swapLeaveAt = now + scaled(kSwapLeave);
        m_swapJoinAt = now + scaled(kSwapJoin);
    }
}

// Runs in two steps on the ticks of the pause: the old robot leaves, later the new one sits down.
// m_swapLeaveAt back at 0 marks the first step as done; a late tick can do both in one call.
void DemoTable::robotSwap(int64_t now) {
    if (m_swapSeat < 0) return;
    Seat& s = m_seats[m_swapSeat];
    if (m_swapLeaveAt != 0 && now >= m_swapLeaveAt) {
        m_swapLeaveAt = 0;
        if (!s.used || s.player.conn >= 0) {
            m_swapSeat = -1;
            return;
        }
        m_out.log("table " + std::to_string(m_tableId) + ": " + s.player.nick + " leaves seat " +
                  std::to_string(m_swapSeat));
        freeSeat(m_swapSeat);
    }
    if (m_swapLeaveAt == 0 && now >= m_swapJoinAt) {
        int seat = m_swapSeat;
        m_swapSeat = -1;
        // Between the two steps the seat is really free, so enter() or sitDown() may fill it; the
        // newcomer then does not come.
        if (m_seats[seat].used) return;  // a player took it meanwhile
        Player robot;
        // Table 3's fifth newcomer gets 800000 + 300 + 5 = 800305. The remainder keeps the ids
        // inside the table's own block of 100, so they repeat after 100 newcomers.
        robot.userId = 800000 + m_tableId * 100 + (++m_robotsJoined % 100);
        robot.nick = kNewcomers[m_rng() % 4];
        robot.head = std::to_string(m_rng() % 20);
        robot.sex = static_cast<int>(m_rng() % 2);
        // Gives 5000 to 50000 coins in steps of 1000.
        robot.coins = 5000 + static_cast<int>(m_rng() % 46) * 1000;
        robot.points = static_cast<int>(m_rng() % 500);
        seatRobot(seat, robot);
        tutorial::Ans_Pro_AddTablePlayer added;
        *added.mutable_player() = info(seat);
        broadcast(210, added.SerializeAsString());
        m_out.log("table " + std::to_string(m_tableId) + ": " + robot.nick + " sits on seat " + std::to_string(seat));
    }
}

void DemoTable::tick(int64_t now) {
    int humans = 0;
    // Lookers are not counted, so robots do not play on for a table where people merely watch.
    for (const Seat& s : m_seats) humans += s.used && s.player.conn >= 0 ? 1 : 0;
    switch (m_phase) {
    case kWaiting:
        // A hands option of 0 means no limit. Clearing m_due disarms the start, so the next player
        // to sit down gets the full start delay.
        if (humans == 0 || (m_options.hands > 0 && m_hands >= m_options.hands)) {
            m_due = 0;
            return;
        }
        if (m_due == 0) m_due = now + scaled(kStartDelay);
        if (now >= m_due) startHand(now);
        return;
    case kArranging: {
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            Seat& s = m_seats[i];
            if (!s.inHand || s.done) continue;
            // Robots follow their own due time, players on connections the common limit. Seats
            // whose player left were finished in leave() and are skipped above.
            if (s.player.conn < 0 && now >= s.robotDue)
                finish(i, s.leaving ? "left the table" : "robot arranged");
            else if (now >= m_due)
                finish(i, "ran out of time, arranged by the server");
            // Reads done again after finish(), so the tick that closes the last seat also settles
            // the hand.
            all = all && s.done;
        }
        if (all) settleHand(now);
        return;
    }
    case kShowing:
        robotSwap(now);
        if (now >= m_due) {
            m_phase = kWaiting;
            // A time that is not 0 and already reached lets the next tick start a hand without the
            // start delay, provided a player is still seated.
            m_due = now;
        }
        return;
    }
}

// ---- lookers, the hand's notice and the table task

namespace {
const int kTaskCoins = 200;
const int kTaskFares = 1;
}  // namespace

// The index holds until m_lookers next changes; callers use it before they erase.
int DemoTable::lookerOf(int conn) const {
    if (conn < 0) return -1;
    for (size_t i = 0; i < m_lookers.size(); ++i)
        if (m_lookers[i].conn == conn) return static_cast<int>(i);
    return -1;
}

// Returns the request's own param with the reply; code 0 means done, 1 refused with the reason as
// text.
void DemoTable::answer(int conn, int cmdId, int param, int code, const std::string& text) {
    tutorial::Ans_NormalReturn r;
    r.set_retcode(code);
    r.set_retmsg(text);
    m_out.send(conn, cmdId, param, r.SerializeAsString());
}

void DemoTable::standUp(int conn, int param) {
    int seat = seatOf(conn);
    if (seat < 0) {
        answer(conn, 204, param, 1, "you are not seated");
        return;
    }
    // Cards in play keep a player on his seat until the settlement. Someone who sat down after the
    // deal is not in the hand and may stand up.
    if (m_phase == kArranging && m_seats[seat].inHand) {
        answer(conn, 204, param, 1, "a hand is running");
        return;
    }
    Player p = m_seats[seat].player;
    m_seats[seat] = Seat();
    m_lookers.push_back(p);
    m_out.log("table " + std::to_string(m_tableId) + ": " + p.nick + " stands up from seat " + std::to_string(seat));
    answer(conn, 204, param, 0, "ok");
    tutorial::Ans_Pro_NotifyStandUp news;
    news.set_userid(p.userId);
    // The player is a looker by now and would hear his own news, so his connection is left out; he
    // has the answer instead.
    broadcast(214, news.SerializeAsString(), conn);
}

void DemoTable::sitDown(int conn, int seat, int param) {
    int looker = lookerOf(conn);
    if (looker < 0) {
        answer(conn, 203, param, 1, seatOf(conn) >= 0 ? "you are seated already" : "you are not at this table");
        // Seated players are not lookers either, so the two refusals are told apart here.
        return;
    }
    if (seat < 0 || seat > 3 || m_seats[seat].used) {
        answer(conn, 203, param, 1, "that seat is taken");
        return;
    }
    // Copied before the erase, which would leave a reference to the looker dangling.
    Player p = m_lookers[looker];
    m_lookers.erase(m_lookers.begin() + looker);
    m_seats[seat] = Seat();
    m_seats[seat].used = true;
    m_seats[seat].player = p;
    m_out.log("table " + std::to_string(m_tableId) + ": " + p.nick + " sits down on seat " + std::to_string(seat));
    // The seat first, so that the answer finds the player on it.
    tutorial::Ans_Pro_NotifySitDown news;
    news.set_userid(p.userId);
    news.set_seatid(seat);
    broadcast(213, news.SerializeAsString());
    answer(conn, 203, param, 0, "ok");
}

// Called after m_hands went up, so the hand number serves as the task id and taskResult() sends
// the same one at the settlement.
void DemoTable::handNews() {
    tutorial::GameNotifyMsg notice;
    notice.set_type(1);
    notice.set_subtype(0);
    notice.set_sendtype(0);
    notice.set_msg("Hand " + std::to_string(m_hands) + " at " + m_name + ": good luck!");
    broadcast(308, notice.SerializeAsString());
    tutorial::Ans_GamblingPartyTask task;
    task.set_tableid(m_tableId);
    task.set_taskid(m_hands);
    task.set_taskname("Win the hand");
    task.set_desc("Table task: win this hand for " + std::to_string(kTaskFares) + " fare and " +
                  std::to_string(kTaskCoins) + " coins");
    task.set_coins(kTaskCoins);
    task.set_points(0);
    task.set_fares(kTaskFares);
    broadcast(123, task.SerializeAsString());
}

// The table task's result for the players on connections: won hands earn it.
void DemoTable::taskResult(const Trandeck::Ans_Result& result) {
    tutorial::Ans_GamblingPartyTaskResult done;
    done.set_tableid(m_tableId);
    done.set_taskid(m_hands);
    for (const Trandeck::ResultSeatInfo& r : result.resultinfo()) {
        if (r.seatid() < 0 || r.seatid() > 3) continue;
        const Seat& s = m_seats[r.seatid()];
        // Skips robots and players who left during the hand, whose connection leave() has cleared.
        if (s.player.conn < 0) continue;
        // A total of 0 counts as missed, though the settlement books it as a draw.
        bool won = r.totalwin() > 0;
        tutorial::GPTResultInfo* line = done.add_list();
        line->set_userid(s.player.userId);
        line->set_coins(won ? kTaskCoins : 0);
        line->set_points(0);
        line->set_fares(won ? kTaskFares : 0);
        m_out.log("table " + std::to_string(m_tableId) + ": table task " + (won ? "earned" : "missed") + " by " +
                  s.player.nick);
    }
    // The list is empty when no connected player took part to the end; then nothing is sent, not
    // even to lookers.
    if (done.list_size() > 0) broadcast(124, done.SerializeAsString());
}

}  // namespace demo
