/*
 * Plays one scripted user against the demo server over a loopback TCP connection and reports the
 * outcome as a session result. run() logs in and then loops in a single thread over heartbeats,
 * reading and the overall deadline. The script itself advances by replies: the login answer
 * triggers the opening requests, the last opening reply the quick start, the patterns message the
 * submission of rows, and the result of the last wanted hand the leave request. A handler that
 * returns false ends the session with whatever m_result holds.
 */
#include "tests/peers/demo_client/ScriptedClient.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Classes/CPokerLogic.h"
#include "EmptyBodyProto.pb.h"
#include "Game.pb.h"
#include "Hall.pb.h"
#include "Normal.pb.h"
#include "Room.pb.h"
#include "Table.pb.h"
#include "Trandeck.pb.h"
#include "User.pb.h"
#include "tests/peers/demo/DemoRules.h"

namespace demo {

namespace {

// Each request here is counted in m_openingLeft and needs a reply that gets to the countdown at
// the end of onPacket(). A command whose case returns early, or that is answered with an error,
// would keep the quick start from happening. With the five scenes that makes 17 replies.
const int kOpeningRequests[] = {216, 119, 120, 100010, 100022, 100023, 100024, 100021, 100020, 312, 200011, 108};
const int kHallScenes[] = {11, 12, 13, 21, 22};

// A steady clock, so changes to the system time cannot stretch or cut the deadline; the values
// mean something only as differences.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Splits the flat list into rows of 2, 3 and 3 cards, so it needs all eight.
std::string rowsText(const std::vector<int>& eight) {
    std::vector<int> r1(eight.begin(), eight.begin() + 2), r2(eight.begin() + 2, eight.begin() + 5),
        r3(eight.begin() + 5, eight.end());
    return "[" + cardsText(r1) + "] [" + cardsText(r2) + "] [" + cardsText(r3) + "]";
}

}  // namespace

// The socket is closed here and not in run(), whose many exits can therefore just return.
ScriptedClient::~ScriptedClient() {
    if (m_fd >= 0) ::close(m_fd);
}

void ScriptedClient::say(const std::string& line) { std::cout << "client: " << line << std::endl; }

void ScriptedClient::sendPacket(int cmdId, const std::string& body, int bodyFlag) {
    std::string bytes = gspeer::frame(cmdId, 0, body, 1, bodyFlag);
    size_t at = 0;
    // send() may take just part of the bytes, so the rest is sent in further rounds. MSG_NOSIGNAL
    // turns a broken connection into an error return where a signal would end the process; the
    // error is not reported here, and the reading side of run() finds the connection closed.
    while (at < bytes.size()) {
        ssize_t n = ::send(m_fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<size_t>(n);
    }
}

// Returns kSessionNoConnect, kSessionTimedOut or kSessionClosed by itself; other outcomes come
// from the packet handlers through m_result.
int ScriptedClient::run() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(m_options.port));
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        say("cannot connect to 127.0.0.1:" + std::to_string(m_options.port));
        return kSessionNoConnect;
    }
    say("connected to 127.0.0.1:" + std::to_string(m_options.port));

    test::Req_Login login;
    login.set_userid(m_options.userId);
    login.set_expiretime(3600);
    login.set_certstr("demo-key");
    login.set_isnewuser(false);
    login.set_nickname(m_options.nick);
    login.set_picurl("3");
    login.set_pf("pf");
    login.set_sex(1);
    login.set_gameid(1);
    login.set_imei("0");
    login.set_channel("1003");
    sendPacket(100, login.SerializePartialAsString());
    say("login request sent for user " + std::to_string(m_options.userId));

    // The limit covers the whole session from the login on, not the time since the last packet.
    int64_t deadline = nowMs() + m_options.timeoutSec * 1000LL;
    int64_t nextBeat = nowMs() + 2000;
    for (;;) {
        int64_t now = nowMs();
        if (now >= deadline) {
            say("session timed out after " + std::to_string(m_options.timeoutSec) + " s");
            return kSessionTimedOut;
        }
        if (now >= nextBeat) {
            tutorial::EmptyBody beat;
            beat.set_option(0);
            sendPacket(105, beat.SerializeAsString());
            // Counted from now and not from the planned time, so a delayed loop sends one
            // heartbeat and not several in a row.
            nextBeat = now + 2000;
        }
        // Waiting at most 100 ms keeps the deadline and heartbeat checks running while the server
        // is silent. revents starts at 0, so a timeout goes round the loop again.
        pollfd pfd = {m_fd, POLLIN, 0};
        ::poll(&pfd, 1, 100);
        // Hang-ups and errors are let through as well, since the recv() below then returns 0 or
        // less and ends the session.
        if (!(pfd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[16384];
        ssize_t n = ::recv(m_fd, buf, sizeof(buf), 0);
        if (n <= 0) {
            say(m_inHand ? "connection closed by the server in the middle of a hand"
                         : "connection closed by the server");
            return kSessionClosed;
        }
        // TCP keeps no packet borders: one read may hold several packets or end inside one, so the
        // bytes collect in m_in across reads.
        m_in.append(buf, static_cast<size_t>(n));
        for (const gspeer::Packet& p : gspeer::split(m_in))
            if (!onPacket(p)) return m_result;
    }
}

// Returns false to end the session, after setting m_result. For the rest, leaving the switch with
// break counts the packet as an opening reply, while returning true does not.
bool ScriptedClient::onPacket(const gspeer::Packet& p) {
    if (p.kind == 3) {
        tutorial::ErrorMes err;
        err.ParsePartialFromString(p.body);
        say("error reply to command " + std::to_string(p.cmdId) + ": " + std::to_string(err.errorcode()) + " " +
            err.errormsg());
        // Without a login or a table the script cannot go on; errors to other commands are just
        // printed.
        if (p.cmdId == 200 || p.cmdId == 100) {
            m_result = kSessionRefused;
            return false;
        }
        return true;
    }
    switch (p.cmdId) {
    case 100: {
        test::Ans_Login ans;
        if (!ans.ParseFromString(p.body) || ans.ret() != 0) {
            say("login refused (" + std::to_string(ans.ret()) + ")");
            m_result = kSessionRefused;
            return false;
        }
        say("logged in (ret 0, " + ans.retmsg() + ")");
        tutorial::EmptyBody empty;
        empty.set_option(0);
        // No reply is handled until this case returns, so the counter reaches its full value
        // before the first countdown.
        for (int scene : kHallScenes) {
            tutorial::Req_GetTableList req;
            req.set_gameid(1);
            req.set_senceid(scene);
            sendPacket(201, req.SerializePartialAsString());
            ++m_openingLeft;
        }
        for (int cmd : kOpeningRequests) {
            sendPacket(cmd, cmd == 216 ? std::string() : empty.SerializeAsString());
            ++m_openingLeft;
        }
        say("opening requests sent (" + std::to_string(m_openingLeft) + ")");
        return true;
    }
    case 102: {
        test::Ans_Pro_GetUserInfo info;
        if (info.ParseFromString(p.body))
            say("profile: " + info.baseinfo().nikename() + ", coins " + std::to_string(info.gameinfo().coin()));
        return true;
    }
    case 105:
        // Printed once, as answers keep coming every two seconds or so.
        if (!m_heartbeatSeen) say("heartbeat answered");
        m_heartbeatSeen = true;
        return true;
    case 201: {
        tutorial::Ans_Pro_GetTableListInfo list;
        if (list.ParseFromString(p.body))
            say("table list of scene " + std::to_string(list.senceid()) + ": " + std::to_string(list.infos_size()) +
                " tables");
        break;
    }
    case 216: {
        tutorial::Ans_GetPlayerNum counts;
        if (counts.ParseFromString(p.body)) {
            std::string line = "scene counts:";
            // Scenes and counts are parallel lists; stopping at the shorter one avoids reading
            // past the end if their lengths differ.
            for (int i = 0; i < counts.senceids_size() && i < counts.nums_size(); ++i)
                line += " " + std::to_string(counts.senceids(i)) + "=" + std::to_string(counts.nums(i));
            say(line);
        }
        break;
    }
    case 200: {
        tutorial::Ans_Pro_OnEnterTable t;
        if (!t.ParseFromString(p.body)) {
            say("entry reply does not parse");
            m_result = kSessionRefused;
            return false;
        }
        m_roomId = t.roomid();
        m_tableId = t.tableid();
        std::string players;
        for (const auto& pl : t.players()) {
            // The server chooses the seat, so the client finds its own by user id. The deal and
            // pattern handlers compare against m_seat to pick out their own entry.
            if (pl.userid() == m_options.userId) m_seat = pl.seatid();
            players += " " + pl.nickname() + "@" + std::to_string(pl.seatid());
        }
        say("entered table " + std::to_string(m_tableId) + " (" + t.tablename() + ") on seat " +
            std::to_string(m_seat) + ", players:" + players);
        tutorial::Req_Pro_Chat chat;
        chat.set_roomid(m_roomId);
        chat.set_tableid(m_tableId);
        chat.set_msg("Hello table");
        sendPacket(202, chat.SerializePartialAsString());
        return true;
    }
    case 202: {
        tutorial::Ans_Pro_Chat chat;
        if (chat.ParseFromString(p.body)) say("chat from " + chat.fromnickname() + ": " + chat.msg());
        return true;
    }
    // m_inHand lets run() say whether a closed connection cut a hand short; the result clears it
    // again.
    case 300:
        m_inHand = true;
        say("hand " + std::to_string(m_handsDone + 1) + " starts");
        return true;
    case 302: {
        tutorial::Pro_GameMsg msg;
        if (!msg.ParseFromString(p.body)) {
            say("game message does not parse");
            return true;
        }
        return onGameMessage(msg.gamecmdid(), msg.parambytes());
    }
    case 305:
        return true;
    // The answer to the leave request is the one regular end of the session.
    case 207: {
        tutorial::Ans_NormalReturn r;
        r.ParsePartialFromString(p.body);
        say("left the table (" + std::to_string(r.retcode()) + ")");
        say("session complete");
        m_result = kSessionDone;
        return false;
    }
    // Commands without a case also get to the countdown below. Once it is at 0, table news such as
    // 210 or 308 passes through without effect.
    default:
        break;
    }
    // One of the opening replies: quick start once all of them are in.
    if (m_openingLeft > 0 && --m_openingLeft == 0) {
        say("opening replies received; quick start in scene " + std::to_string(m_options.sceneId));
        tutorial::Req_EnterTable enter;
        // With -1 for room, table and seat the client states no wish; on the table's side a wanted
        // seat of -1 means the lowest free one.
        enter.set_roomid(-1);
        enter.set_tableid(-1);
        enter.set_seatid(-1);
        enter.set_secenid(m_options.sceneId);
        sendPacket(200, enter.SerializePartialAsString());
    }
    return true;
}

bool ScriptedClient::onGameMessage(int gameCmd, const std::string& payload) {
    switch (gameCmd) {
    case 1200: {
        Trandeck::Ans_OnEnterGame snap;
        if (snap.ParseFromString(payload))
            say("table snapshot: status " + std::to_string(snap.tablestatus()) + ", " +
                std::to_string(snap.infolist_size()) + " seats");
        return true;
    }
    case 1202: {
        Trandeck::Ans_DealPocker deal;
        if (!deal.ParseFromString(payload)) return true;
        // Other seats' cards arrive as zeros, so just the entry for the client's own seat is kept.
        // The patterns message that follows relies on m_hand being filled here.
        for (const auto& s : deal.pockerarr())
            if (s.seatid() == m_seat) m_hand.assign(s.pockers().begin(), s.pockers().end());
        say("cards dealt: " + cardsText(m_hand));
        return true;
    }
    case 1203: {
        Trandeck::Ans_SeatCutPoker pat;
        if (!pat.ParseFromString(payload)) return true;
        std::vector<int> suggestion;
        for (const auto& s : pat.pattren()) {
            if (s.seatid() != m_seat) continue;
            // The server finishes a special hand at the deal and would ignore rows sent for it.
            if (s.type() > 0) {
                say("special hand " + std::to_string(s.type()) + ", nothing to arrange");
                return true;
            }
            if (s.pokebetpattern_size() > 0)
                suggestion.assign(s.pokebetpattern(0).pockers().begin(), s.pokebetpattern(0).pockers().end());
        }
        // The suggestion stays empty when the server offered none for this seat, and chooseRows()
        // has to cope with that. The result must hold eight cards, as it is cut into 2, 3 and 3
        // below.
        std::vector<int> rows = chooseRows(m_hand, suggestion);
        const CPokerLogic& rules = *CPokerLogic::Instance();
        Trandeck::Req_CutPokerOver cut;
        Trandeck::PokerP* p = cut.mutable_ppokers();
        // The row types come from CPokerLogic, the client's own rules, and not from the server's
        // patterns.
        p->set_dun1(rules.check_poker(std::vector<int>(rows.begin(), rows.begin() + 2)));
        p->set_dun2(rules.check_poker(std::vector<int>(rows.begin() + 2, rows.begin() + 5)));
        p->set_dun3(rules.check_poker(std::vector<int>(rows.begin() + 5, rows.end())));
        for (int c : rows) p->add_pockers(c);
        tutorial::Pro_GameMsg msg;
        msg.set_roomid(m_roomId);
        msg.set_tableid(m_tableId);
        // 1100 is the inner number of the submission; outside, it travels under 302 like the
        // server's game messages.
        msg.set_gamecmdid(1100);
        msg.set_parambytes(cut.SerializePartialAsString());
        sendPacket(302, msg.SerializePartialAsString());
        say("rows submitted: " + rowsText(rows));
        return true;
    }
    case 1204: {
        Trandeck::Ans_NotifyAllOneCupOver over;
        if (over.ParseFromString(payload)) say("seat " + std::to_string(over.seatid()) + " finished arranging");
        return true;
    }
    case 1206: {
        Trandeck::Ans_Result result;
        if (!result.ParseFromString(payload)) {
            say("result does not parse");
            m_result = kSessionBadResult;
            return false;
        }
        m_inHand = false;
        // Points only move between seats, so the totals must cancel out: 6, -2, -4 and 0 pass,
        // while 6, -2, -3 and 0 leave 1 and end the session as a bad result.
        int sum = 0;
        for (const auto& r : result.resultinfo()) {
            say("result: seat " + std::to_string(r.seatid()) + " total " + std::to_string(r.totalwin()));
            sum += r.totalwin();
        }
        for (const auto& s : result.shoot())
            for (const auto& i : s.shoot())
                say("shot: seat " + std::to_string(s.seatid()) + " shoots seat " + std::to_string(i.shootseatid()) +
                    " for " + std::to_string(i.winpoint()));
        // A negative seat stands for no shoot-all.
        if (result.shootallseatid().seatid() >= 0)
            say("shoot-all by seat " + std::to_string(result.shootallseatid().seatid()));
        for (const auto& sp : result.speciainfo())
            say("special hand " + std::to_string(sp.type()) + " on seat " + std::to_string(sp.seatid()));
        if (sum != 0) {
            say("totals do not add up to 0");
            m_result = kSessionBadResult;
            return false;
        }
        // The count goes up before the comparison: with two wanted hands the first result gives 1
        // and play goes on, the second gives 2 and the client leaves. m_leaving keeps the request
        // from being sent again if another result arrives before the answer.
        if (++m_handsDone >= m_options.hands && !m_leaving) {
            m_leaving = true;
            tutorial::Req_LeaveTable leave;
            leave.set_roomid(m_roomId);
            leave.set_tableid(m_tableId);
            sendPacket(207, leave.SerializePartialAsString());
            say("leaving the table");
        }
        return true;
    }
    default:
        return true;
    }
}

}  // namespace demo
