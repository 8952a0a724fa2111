/*
 * One thread drives sockets, packets and tables here. step polls the listening socket and the
 * connections; bytes go through readFrom to receive, which cuts them into packets, and handle
 * answers a packet itself, passes it to the offer, gift, mail or hall helpers, or calls the
 * player's DemoTable. Tables answer back through send and drop, and output that a socket can't
 * take yet waits in Conn::out. Code that loses a connection just marks it dead; reap, run at the
 * end of a step, takes it off its table and erases it. serveBytes follows the same path without
 * sockets.
 */
#include "tests/peers/demo/DemoServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

#include "Ans_PushDialogBox.pb.h"
#include "EmptyBodyProto.pb.h"
#include "GameNotify.pb.h"
#include "Game.pb.h"
#include "DailyAtt.pb.h"
#include "Hall.pb.h"
#include "Match.pb.h"
#include "NewUserNotify.pb.h"
#include "Normal.pb.h"
#include "Room.pb.h"
#include "Rsp_PlayTimeGiftBag.pb.h"
#include "Table.pb.h"
#include "User.pb.h"
#include "tests/peers/demo/DemoHall.h"

namespace demo {

namespace {

const uint32_t kMaxPacket = 61440;
const char* const kRobotNames[] = {"Ava",  "Bruno", "Chen",  "Dara", "Emil", "Fumi", "Goran", "Hana",
                                   "Ivo",  "Jade",  "Kasia", "Lior", "Mina", "Nico", "Oona",  "Pavel"};

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads the first four bytes as a big-endian number: 00 00 01 10 gives 272. The string must hold
// at least four bytes, which receive checks first. The cast to unsigned char keeps bytes from 0x80
// up from being sign-extended.
uint32_t lengthAt(const std::string& s) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[i]);
    return v;
}

}  // namespace

DemoServer::DemoServer(const Options& options) : m_options(options), m_rng(options.seed) {
    for (const SceneDef& scene : demoScenes())
        for (int t = 1; t <= kTablesPerScene; ++t) openTable(scene);
}

// Returns null once the scene has kMaxTablesPerScene tables; enterTable turns that into an error
// reply. Tables are not removed again, so count + 1 is a fresh number.
DemoTable* DemoServer::openTable(const SceneDef& scene) {
    int count = 0;
    for (auto& t : m_tables) count += t->sceneId() == scene.sceneId ? 1 : 0;
    if (count >= kMaxTablesPerScene) return nullptr;
    const int number = count + 1;
    // The second table of scene 12 gets id 1202. A number above 100 would run into the ids of the
    // scene whose id is one higher.
    std::unique_ptr<DemoTable> table(new DemoTable(scene.sceneId, scene.sceneId * 100 + number,
                                                   std::string(scene.name) + " " + std::to_string(number),
                                                   scene.baseCoins, scene.ticket, m_options, *this));
    // Robots take seats from 1 up, so seat 0 is not filled here. The draws from m_rng happen in a
    // fixed order, so the same seed and options give the same robots; adding or moving a draw
    // changes all that follow.
    for (int k = 0; k < m_options.opponents; ++k) {
        Player robot;
        robot.userId = m_nextRobotId++;
        // The modulus must match the length of kRobotNames.
        robot.nick = kRobotNames[m_rng() % 16];
        robot.head = std::to_string(m_rng() % 20);
        robot.sex = static_cast<int>(m_rng() % 2);
        // 5000 to 50000 coins in steps of 1000, since the draw is 0 to 45.
        robot.coins = 5000 + static_cast<int>(m_rng() % 46) * 1000;
        robot.points = static_cast<int>(m_rng() % 500);
        table->seatRobot(k + 1, robot);
        // The hall replies get this list, so robots of tables opened later show up there too.
        m_robots.push_back(robot);
    }
    m_tables.push_back(std::move(table));
    if (number > kTablesPerScene) log("scene " + std::to_string(scene.sceneId) + ": table " +
                                      std::to_string(m_tables.back()->tableId()) + " opened, the others are full");
    return m_tables.back().get();
}

DemoServer::~DemoServer() {
    for (auto& kv : m_conns)
        if (kv.second.fd >= 0) ::close(kv.second.fd);
    // A failed listen leaves -1 here, so the descriptor is not closed twice.
    if (m_listen >= 0) ::close(m_listen);
}

void DemoServer::log(const std::string& line) {
    if (m_logSink)
        m_logSink(line);
    else
        std::cerr << "demo_server: " << line << std::endl;
}

bool DemoServer::listen(std::string* error) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int one = 1;  // a fixed port is free again at once after an earlier run
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, which is why the port is read back from the socket below.
    addr.sin_port = htons(static_cast<uint16_t>(m_options.port));
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_listen, 16) != 0) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(m_options.port) + ": " + std::strerror(errno);
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    socklen_t len = sizeof(addr);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    return true;
}

void DemoServer::run(const std::atomic<bool>& stop) {
    while (!stop.load()) step(100);
}

// fds and ids run in parallel: entry i of one belongs to entry i of the other, and entry 0 is the
// listening socket. Clients accepted in this step are not in the lists and are first read in the
// next one.
void DemoServer::step(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<int> ids;
    fds.push_back({m_listen, POLLIN, 0});
    ids.push_back(0);
    for (auto& kv : m_conns) {
        short events = POLLIN;
        // Writability is asked for only while output waits. An idle socket is nearly always
        // writable, so asking each time would make poll return at once and the loop spin.
        if (!kv.second.out.empty()) events |= POLLOUT;
        fds.push_back({kv.second.fd, events, 0});
        ids.push_back(kv.first);
    }
    ::poll(fds.data(), fds.size(), timeoutMs);
    if (fds[0].revents & POLLIN) acceptClients();
    for (size_t i = 1; i < fds.size(); ++i) {
        // Looked up afresh because a packet from an earlier connection may have marked this one
        // dead, as a second login of the same user does.
        auto it = m_conns.find(ids[i]);
        if (it == m_conns.end() || it->second.dead) continue;
        // Hang-ups and errors go to recv as well, so readFrom is the place that notices them.
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(ids[i], it->second);
        if (!it->second.dead && (fds[i].revents & POLLOUT)) flush(it->second);
    }
    int64_t now = nowMs();
    for (auto& t : m_tables) t->tick(now);
    // Must stay last: the handlers above hold references into m_conns, which an erase in the
    // middle of a step would break.
    reap();
}

void DemoServer::acceptClients() {
    // Takes the whole backlog. The loop ends because the listening socket is non-blocking and
    // accept4 fails when nobody is waiting.
    for (;;) {
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        int id = m_nextId++;
        m_conns[id].fd = fd;
        log("connection " + std::to_string(id) + " opened");
    }
}

void DemoServer::readFrom(int id, Conn& c) {
    char buf[16384];
    ssize_t n = ::recv(c.fd, buf, sizeof(buf), 0);
    // Zero bytes means the peer has closed. The three errno values only mean nothing could be read
    // now, so the connection stays.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        log("connection " + std::to_string(id) + " closed by the client");
        c.dead = true;
        return;
    }
    // At most one buffer is read per step; poll reports the socket again if more is waiting, so
    // one busy client can't hold up the others.
    if (n > 0) receive(id, c, buf, static_cast<size_t>(n));
}

// Data may arrive in pieces of any size, so it is collected in c.in first. The length check
// further down relies on split leaving an unfinished packet at the front of that buffer.
void DemoServer::receive(int id, Conn& c, const char* data, size_t n) {
    c.in.append(data, n);
    for (gspeer::Packet& p : gspeer::split(c.in)) {
        handle(id, c, p);
        // Packets already split off are discarded once one of them has ended the connection.
        if (c.dead) return;
    }
    // Checks the length of the packet still incomplete. Values from 16 to 61440 may go on waiting
    // for data; 15 or 61441 closes the connection, which also keeps a false length from making
    // c.in grow without end.
    if (c.in.size() >= 16) {
        uint32_t len = lengthAt(c.in);
        if (len < 16 || len > kMaxPacket) {
            log("connection " + std::to_string(id) + ": bad packet length " + std::to_string(len) + ", closed");
            c.dead = true;
        }
    }
}

void DemoServer::serveBytes(int conn, const std::string& bytes, int64_t nowMs) {
    Conn& c = m_conns[conn];
    // Keeps acceptClients from later handing out the same id: after conn 5 the next one is 6.
    if (conn >= m_nextId) m_nextId = conn + 1;
    if (!c.dead) receive(conn, c, bytes.data(), bytes.size());
    // The caller supplies the time, so a run with the same bytes and times doesn't depend on the
    // clock.
    for (auto& t : m_tables) t->tick(nowMs);
    reap();
}

std::string DemoServer::takeSent(int conn) {
    auto it = m_conns.find(conn);
    // Also the result for a connection that reap has already erased.
    if (it == m_conns.end()) return std::string();
    std::string out;
    out.swap(it->second.out);
    return out;
}

// Sends as much as the socket takes. What is left stays in c.out, and step calls again when the
// socket is writable.
void DemoServer::flush(Conn& c) {
    if (c.fd < 0) {  // no socket: kept for takeSent
        if (c.closeWhenFlushed) c.dead = true;
        return;
    }
    while (!c.out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would by default end the process.
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
            c.dead = true;
            return;
        }
        c.out.erase(0, static_cast<size_t>(n));
    }
    // Reached only with c.out empty, so a connection being dropped still gets its last message.
    if (c.closeWhenFlushed) c.dead = true;
}

// The one place where connections are erased. erase returns the next iterator, so the loop must
// not advance by itself in that case.
void DemoServer::reap() {
    for (auto it = m_conns.begin(); it != m_conns.end();) {
        Conn& c = it->second;
        if (!c.dead) {
            ++it;
            continue;
        }
        // Done while the entry still exists. Anything the table sends to this id meanwhile is
        // skipped, because send ignores dead connections.
        if (c.table) c.table->leave(it->first);
        if (c.fd >= 0) {
            ::shutdown(c.fd, SHUT_RDWR);
            ::close(c.fd);
        }
        log("connection " + std::to_string(it->first) + " gone");
        it = m_conns.erase(it);
    }
}

// Unknown and dead connections are ignored, so a caller need not know whether the client is still
// there. The flush tries the socket at once instead of waiting for the next poll.
void DemoServer::send(int conn, int cmdId, int param, const std::string& body) {
    auto it = m_conns.find(conn);
    if (it == m_conns.end() || it->second.dead) return;
    it->second.out += gspeer::frame(cmdId, param, body);
    flush(it->second);
}

// With output waiting, flush marks the connection dead once that is sent. With none, no flush may
// follow, so it is marked here. The entry itself stays until reap.
void DemoServer::drop(int conn) {
    auto it = m_conns.find(conn);
    if (it != m_conns.end()) it->second.closeWhenFlushed = true;
    if (it != m_conns.end() && it->second.out.empty()) it->second.dead = true;
}

void DemoServer::sendError(int id, int cmdId, int param, int code, const std::string& text) {
    tutorial::ErrorMes err;
    err.set_errorcode(code);
    err.set_errormsg(text);
    auto it = m_conns.find(id);
    if (it == m_conns.end()) return;
    // Framed here rather than through send because error replies need the extra argument 3.
    it->second.out += gspeer::frame(cmdId, param, err.SerializeAsString(), 3);
    flush(it->second);
}

void DemoServer::sendNormal(int id, int cmdId, int param, int code, const std::string& text) {
    tutorial::Ans_NormalReturn r;
    r.set_retcode(code);
    r.set_retmsg(text);
    send(id, cmdId, param, r.SerializeAsString());
}

DemoTable* DemoServer::findTable(int tableId) {
    for (auto& t : m_tables)
        if (t->tableId() == tableId) return t.get();
    return nullptr;
}

// A request that doesn't parse gets an error packet; one that parses but is refused gets a normal
// login answer with ret 1. A login needs a positive user id and a non-empty certstr.
void DemoServer::login(int id, Conn& c, const gspeer::Packet& p) {
    test::Req_Login req;
    if (!req.ParseFromString(p.body)) {
        log("connection " + std::to_string(id) + ": login request does not parse");
        sendError(id, 100, p.param, -1, "bad login request");
        return;
    }
    test::Ans_Login ans;
    ans.set_time(1798761600);
    if (req.userid() <= 0 || req.certstr().empty()) {
        log("connection " + std::to_string(id) + ": login of user " + std::to_string(req.userid()) + " refused");
        ans.set_ret(1);
        ans.set_retmsg("login refused");
        send(id, 100, p.param, ans.SerializeAsString());
        return;
    }
    // Runs before this connection counts as logged in, so a user id has at most one logged-in
    // connection.
    kickOlder(id, req.userid());
    c.loggedIn = true;
    // Starts from a blank Player, so a second login on the same connection resets name, coins and
    // points.
    c.player = Player();
    c.player.userId = req.userid();
    c.player.nick = req.nickname().empty() ? "Player" : req.nickname();
    c.player.head = req.picurl().empty() ? "0" : req.picurl();
    c.player.sex = req.sex();
    c.player.coins = 20000;
    c.player.points = 120;
    // The Player is what a table receives in enter, so it has to carry its connection id.
    c.player.conn = id;
    ans.set_ret(0);
    ans.set_retmsg("ok");
    // The login answer goes out first, then the profile, then the gift for a new user.
    send(id, 100, p.param, ans.SerializeAsString());
    send(id, 102, 0, profileBody(c.player));
    if (req.isnewuser()) {
        tutorial::NewUserNotifyMsg gift;
        gift.set_coin(2000);
        gift.set_fare(5);
        send(id, 106, 0, gift.SerializeAsString());
    }
    log("user " + std::to_string(c.player.userId) + " (" + c.player.nick + ") logged in on game " +
        std::to_string(req.gameid()));
}

// send and drop only change flags and buffers, so the map can be walked while they run.
void DemoServer::kickOlder(int id, int userId) {
    for (auto& kv : m_conns) {
        Conn& older = kv.second;
        if (kv.first == id || !older.loggedIn || older.dead || older.player.userId != userId) continue;
        tutorial::Ans_NormalReturn kick;
        kick.set_retcode(0);
        kick.set_retmsg("Your account logged in somewhere else");
        send(kv.first, 303, 0, kick.SerializeAsString());
        // Requests that still arrive before the socket closes are then refused as not logged in,
        // and a further login doesn't kick this connection again.
        older.loggedIn = false;
        drop(kv.first);
        log("user " + std::to_string(userId) + " logged in again: connection " + std::to_string(kv.first) +
            " kicked");
    }
}

// A tableId of 0 or more names one exact table. A negative one takes the first table of the scene
// with a free seat, skipping avoid, and opens a new table if there is none.
void DemoServer::enterTable(int id, Conn& c, int sceneId, int tableId, int seatId, int param, DemoTable* avoid) {
    DemoTable* table = nullptr;
    if (tableId >= 0) {
        table = findTable(tableId);
    } else {
        for (auto& t : m_tables)
            if (t->sceneId() == sceneId && t.get() != avoid && t->hasFreeSeat()) {
                table = t.get();
                break;
            }
        if (!table)
            for (const SceneDef& scene : demoScenes())
                if (scene.sceneId == sceneId) table = openTable(scene);
    }
    // Checked before leaving the old table, so a refused request keeps the player where they are.
    // Refusals go out as command 200 for a table change too.
    if (!table || !table->hasFreeSeat()) {
        log("user " + std::to_string(c.player.userId) + ": no free table for scene " + std::to_string(sceneId) +
            " table " + std::to_string(tableId));
        sendError(id, 200, param, 2, table ? "the table is full" : "no such scene or table");
        return;
    }
    if (c.table) leaveTable(id, c);
    // c.table is set only if the table accepts the player; after a failed enter they are at no
    // table.
    if (table->enter(c.player, seatId, param, m_options.gameId)) c.table = table;
}

void DemoServer::leaveTable(int id, Conn& c) {
    if (!c.table) return;
    c.table->leave(id);
    // Cleared so that reap doesn't make the table release the same connection again.
    c.table = nullptr;
}

void DemoServer::greet(int id, Conn& c) {
    c.greeted = true;
    tutorial::GameNotifyMsg notice;
    notice.set_type(2);
    notice.set_subtype(0);
    notice.set_sendtype(0);
    notice.set_msg("Welcome to the demo hall: tables are open all day");
    send(id, 308, 0, notice.SerializeAsString());
    tutorial::Ans_PushDialogBoxMsg push;
    push.set_params(0);
    push.set_content("Your daily bonus is waiting in the hall");
    send(id, 107, 0, push.SerializeAsString());
    log("user " + std::to_string(c.player.userId) + ": hall notice and toast sent");
}

// The order matters. Heartbeat and login work without a login; other commands are refused until
// then. The offer and gift helpers come before the switch, and what nobody claims falls to
// hallReply.
void DemoServer::handle(int id, Conn& c, const gspeer::Packet& p) {
    if (p.cmdId == 105) {  // heartbeat
        tutorial::EmptyBody b;
        b.set_option(0);
        send(id, 105, p.param, b.SerializeAsString());
        return;
    }
    if (p.cmdId == 100) {
        login(id, c, p);
        return;
    }
    if (!c.loggedIn) {
        log("connection " + std::to_string(id) + ": command " + std::to_string(p.cmdId) + " before login");
        sendError(id, p.cmdId, p.param, -2, "not logged in");
        return;
    }
    // greet runs before the request is answered, so its two messages arrive ahead of the reply.
    if (p.cmdId == 100001 && !c.greeted) greet(id, c);
    // Returns false for 312 until the award is taken, which lets hallReply see that command first.
    if (offerReply(id, c, p)) return;
    if (giftReply(id, c, p)) return;
    std::string body;
    switch (p.cmdId) {
    case 201: {
        tutorial::Req_GetTableList req;
        // Partial parsing tolerates missing required fields; these then read as their defaults.
        req.ParsePartialFromString(p.body);
        tutorial::Ans_Pro_GetTableListInfo list;
        list.set_gameid(req.gameid());
        list.set_senceid(req.senceid());
        for (auto& t : m_tables) {
            if (t->sceneId() != req.senceid()) continue;
            tutorial::Ans_SimpleTableInfo* info = list.add_infos();
            info->set_roomid(t->roomId());
            info->set_tableid(t->tableId());
            info->set_tablename(t->name());
            info->set_propid(0);
            info->set_playernum(t->seatedCount());
            info->set_standnum(0);
        }
        send(id, 201, p.param, list.SerializeAsString());
        return;
    }
    case 216: {
        tutorial::Ans_GetPlayerNum counts;
        // The two lists are matched by index, so a scene without tables still gets its entry, with
        // 0.
        for (const SceneDef& s : demoScenes()) {
            int n = 0;
            for (auto& t : m_tables)
                if (t->sceneId() == s.sceneId) n += t->seatedCount();
            counts.add_senceids(s.sceneId);
            counts.add_nums(n);
        }
        send(id, 216, p.param, counts.SerializeAsString());
        return;
    }
    case 200: {
        tutorial::Req_EnterTable req;
        req.ParsePartialFromString(p.body);
        log("user " + std::to_string(c.player.userId) + " asks for scene " + std::to_string(req.secenid()) +
            " table " + std::to_string(req.tableid()));
        enterTable(id, c, req.secenid(), req.tableid(), req.seatid(), p.param, nullptr);
        return;
    }
    case 221: {  // another table of the scene
        tutorial::Req_ChangeTable req;
        req.ParsePartialFromString(p.body);
        DemoTable* was = c.table;
        // Passing the current table as avoid makes the player really move: if the scene's other
        // tables are full, a new one is opened. Table and seat are -1 because the client names
        // neither.
        enterTable(id, c, req.secenid(), -1, -1, 0, was);
        return;
    }
    case 202: {
        tutorial::Req_Pro_Chat req;
        req.ParsePartialFromString(p.body);
        if (c.table) c.table->chat(id, req.msg());
        return;
    }
    case 203: {
        tutorial::Req_SitDown req;
        req.ParsePartialFromString(p.body);
        if (c.table) c.table->sitDown(id, req.seatid(), p.param);
        else sendNormal(id, 203, p.param, 1, "you are not at a table");
        return;
    }
    case 204:
        if (c.table) c.table->standUp(id, p.param);
        else sendNormal(id, 204, p.param, 1, "you are not at a table");
        return;
    case 207:
        leaveTable(id, c);
        sendNormal(id, 207, p.param, 0, "ok");
        return;
    case 208:
        sendNormal(id, 208, p.param, 0, "ok");
        return;
    case 319:
        if (c.table) c.table->ready(id);
        return;
    case 302: {
        tutorial::Pro_GameMsg msg;
        Trandeck::Req_CutPokerOver cut;
        // The cards are wrapped twice: the outer message carries a command id and bytes, and only
        // for 1100 are the bytes parsed as a card submission.
        if (!msg.ParseFromString(p.body) || msg.gamecmdid() != 1100 || !cut.ParseFromString(msg.parambytes())) {
            log("user " + std::to_string(c.player.userId) + ": game message not understood");
            return;
        }
        if (c.table) c.table->submit(id, cut.ppokers());
        return;
    }
    case 131:  // mail list
        send(id, p.cmdId, p.param, c.mail.listReply(p.body));
        return;
    case 132:  // mail deleted
        // Built before the log line, which prints how many mails remain.
        body = c.mail.deleteReply(p.body);
        log("user " + std::to_string(c.player.userId) + ": mail deleted, " + std::to_string(c.mail.size()) + " left");
        send(id, p.cmdId, p.param, body);
        return;
    default:
        if (hallReply(p.cmdId, m_options.gameId, c.player, m_robots, &body)) {
            send(id, p.cmdId, p.param, body);
            return;
        }
        // Unknown commands are logged and get no answer.
        log("user " + std::to_string(c.player.userId) + ": no demo reply for command " + std::to_string(p.cmdId));
        return;
    }
}

// ---- the hall's offers and the match

namespace {
const int kDemoMatch = 10;
const int kMatchOthers = 11;  // robots signed up besides the players
const int kAttendanceCoins = 600;
}  // namespace

// True means the packet has been answered and handle must stop. The flags live in the connection,
// so a client that reconnects starts afresh.
bool DemoServer::offerReply(int id, Conn& c, const gspeer::Packet& p) {
    const std::string who = "user " + std::to_string(c.player.userId);
    switch (p.cmdId) {
    case 313: {
        if (c.attendanceTaken) {
            sendError(id, 313, p.param, -1, "already taken today");
            return true;
        }
        c.attendanceTaken = true;
        tutorial::Ans_DoDailyAtt award;
        award.set_gameid(m_options.gameId);
        award.set_coins(kAttendanceCoins);
        award.set_points(0);
        send(id, 313, p.param, award.SerializeAsString());
        log(who + ": attendance award " + std::to_string(kAttendanceCoins));
        return true;
    }
    case 312: {
        if (!c.attendanceTaken) return false;
        tutorial::Ans_GetDailyAttStatus att;
        att.set_gameid(m_options.gameId);
        att.set_att(1);
        att.set_curkeep(4);
        att.set_maxkeep(7);
        att.set_time(0);
        att.set_canget(0);
        att.set_reserve(0);
        send(id, 312, p.param, att.SerializeAsString());
        return true;
    }
    case 200001:
        if (c.matchSignedUp) {
            sendError(id, 200001, p.param, -107001, "already signed up");
            return true;
        }
        c.matchSignedUp = true;
        sendNormal(id, 200001, p.param, 0, "ok");
        log(who + ": signed up for match 10");
        return true;
    case 200002:
        // Cancelling without a sign-up is answered with ok as well.
        c.matchSignedUp = false;
        sendNormal(id, 200002, p.param, 0, "ok");
        log(who + ": sign-up for match 10 cancelled");
        return true;
    case 200010: {
        // Two signed-up connections give 11 + 2 = 13. A connection that reap erases no longer
        // counts.
        int n = kMatchOthers;
        for (const auto& other : m_conns) n += other.second.matchSignedUp ? 1 : 0;
        match::Ans_MatchInfo info;
        match::MatchInfo* m = info.mutable_matchinfo();
        m->set_gameid(m_options.gameId);
        m->set_matchid(kDemoMatch);
        m->set_serverid(1);
        m->set_sceneid(12);
        m->set_timestart(0);
        m->set_timeend(0);
        m->set_numapply(n);
        send(id, 200010, p.param, info.SerializeAsString());
        return true;
    }
    default:
        return false;
    }
}

// ---- the time gift at the table

namespace {
const int kGiftSeconds = 60;
const int kGiftCoins = 100;
const int kNextGiftSeconds = 1200;
const int kNextGiftCoins = 200;
}  // namespace

// Until it is taken the gift is one second from ready whenever the client
// asks (on entering and at each hand's start), so it opens in the first hand.
bool DemoServer::giftReply(int id, Conn& c, const gspeer::Packet& p) {
    switch (p.cmdId) {
    case 118: {
        tutorial::PlayTimeGiftBagQueryMsg q;
        q.set_total(c.giftTaken ? kNextGiftSeconds : kGiftSeconds);
        // Before the grant 59 of 60 seconds have passed; afterwards the client sees 0 of 1200.
        q.set_passed(c.giftTaken ? 0 : kGiftSeconds - 1);
        send(id, 118, p.param, q.SerializeAsString());
        return true;
    }
    case 117: {
        tutorial::PlayTimeGiftBagGivingMsg gift;
        gift.set_seconds(kGiftSeconds);
        // Asking again is answered with 0 coins. The flag must be set after this line and the log,
        // which both read its old value.
        gift.set_givingcoin(c.giftTaken ? 0 : kGiftCoins);
        gift.set_nextseconds(kNextGiftSeconds);
        gift.set_nextgiving(kNextGiftCoins);
        if (!c.giftTaken) log("user " + std::to_string(c.player.userId) + ": time gift of " +
                              std::to_string(kGiftCoins) + " coins granted");
        c.giftTaken = true;
        send(id, 117, p.param, gift.SerializeAsString());
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
