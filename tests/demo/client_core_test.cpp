// The client core against the demo game server (a thread on loopback): the
// real connection, command registry and table proxy parse every reply
// strictly, the table game's logic drives a recording scene through one
// whole hand, and the arrangement the logic submits is what the server
// settles.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "Classes/CGameLogic.h"
#include "core/manager/GameServer.h"
#include "core/manager/Table.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "tests/demo/DemoFixture.h"
#include "tests/logic/LogicEnv.h"
#include "tests/logic/LogicFixture.h"

namespace {

// One id serves the login account, the logic's user id source and the table proxy. They must
// agree, because the whole-hand test picks out the player's settled cards by comparing userid with
// this value.
const int kMe = 10001;

// Keeps what the connection reports. Callbacks other than onConnect append a mark to seen in order
// of arrival, either a word or the command number as text, and the tests poll for it with has().
// Where a record is kept too, it is copied before the mark is added, so a mark that is present
// means its record is filled.
class Sink : public IGameServerEvent {
public:
    // Written on the connection thread and polled by SetUp on the main thread, hence atomic. The
    // other fields have no lock and must stay on the main thread.
    std::atomic<bool> connected{false};
    std::vector<std::string> seen;  // main thread
    LoginRet login;
    UserInfo user;
    TableList tables;
    ScenePlayerNum counts;
    SearchGameRemainFare fares;
    EnterTable entered;

    // A failed attempt leaves no trace here, so SetUp would see it as its 10 s wait running out.
    void onConnect(int, bool ok) override {  // connection thread
        if (ok) connected = true;
    }
    void onLoginRet(int, int, LoginRet r) override {
        login = r;
        seen.push_back("login");
    }
    void onUserGameInfo(int, UserInfo u) override {
        user = u;
        seen.push_back("profile");
    }
    void onTableList(int, TableList t) override {
        tables = t;
        seen.push_back("tables");
    }
    void onScenePlayerNum(int, ScenePlayerNum n) override {
        counts = n;
        seen.push_back("counts");
    }
    void onEnterTable(EnterTable t) override {
        entered = t;
        seen.push_back("entered");
    }
    // The opening replies and the hall's other requests.
    void onBankruptcyProtect(int, int) override { seen.push_back("119"); }
    void onAchieveList(int, AchieveList) override { seen.push_back("120"); }
    void on7DayQuery(NewSevenQuery) override { seen.push_back("100010"); }
    void onCoinRank(RankList) override { seen.push_back("100022"); }
    void onPointRank(RankList) override { seen.push_back("100023"); }
    void onAchieveRank(AchieveRankList) override { seen.push_back("100024"); }
    void onTodayStar(TodayStar) override { seen.push_back("100021"); }
    void onMyRank(SelfRank) override { seen.push_back("100020"); }
    void onKeepLogin(int, KeepLogin) override { seen.push_back("312"); }
    void onMatchCfg(MatchCfgArr) override { seen.push_back("200011"); }
    void onPropList(PropItemList) override { seen.push_back("108"); }
    void onPropEffect(PropItemEffectList) override { seen.push_back("112"); }
    void onMyFare(int) override { seen.push_back("100001"); }
    void onQueryGameTask(int, QueryMyTask) override { seen.push_back("115"); }
    void onQueryTimeGift(int, TimeGiftBQuery) override { seen.push_back("118"); }
    void onGetTimeGift(int, TimeGiftGiving) override { seen.push_back("117"); }
    void onMailCount(GameMailCountMsg) override { seen.push_back("130"); }
    void onRemainFare(SearchGameRemainFare f) override {
        fares = f;
        seen.push_back("100003");
    }
    // The fixed "error" prefix lets a test find any failure by its first letters, whatever the
    // code and text after it.
    void onError(int, int code, const std::string& msg) override {
        seen.push_back("error " + std::to_string(code) + " " + msg);
    }
    // Compares the whole mark, so "10002" would not match "100020"; sceneHas() below compares
    // prefixes instead.
    bool has(const std::string& s) const {
        for (const auto& x : seen)
            if (x == s) return true;
        return false;
    }
};

class ClientCore : public ::testing::Test {
protected:
    // The order matters: the port is known only once the server listens, and the table is wired to
    // the logic and the connection after the connection is up. Requests start later, in the tests,
    // when every receiver is in place.
    void SetUp() override {
        env.reset();
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        options.speed = 10;
        options.hands = 1;
        options.seed = 3;
        std::string error;
        ASSERT_TRUE(server.start(options, &error)) << error;
        gs.reset(new GameServer(1, 1, "127.0.0.1", server.port(), false, &sink));
        ASSERT_TRUE(pumpUntil([&] { return sink.connected.load(); }));
        logic = new CGameLogic();
        logic->setUserIdSource([] { return kMe; });
        table.setUserId(kMe);
        table.setGameServer(gs.get());
        table.regGame(logic);
        gs->setTableEvent(&table);
        scene.logic = logic;
        logic->setGameInter(&scene);
    }
    // Undoes SetUp from the receiving end: the logic's loop stops, then the connection goes while
    // the table, logic and scene it reports to still exist. Only then do the server thread, the
    // logic and the director end.
    void TearDown() override {
        logic->SetLoop(false);
        gs.reset();
        server.stop();
        logic->release();
        eng::Director::destroyInstance();
    }
    // Frames of the main thread (network tick included) until done, bounded.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            gs->parseBufferMessage();
            gs->sendBufferMessage();
            gs->onServerUpdate();
            // Each pass advances the engine by a fixed 1/60 s whatever the real time spent. Sixty
            // passes make one engine second but may need little more than 60 ms of sleep, so timed
            // scene steps can run faster than the clock.
            eng::Director::getInstance()->step(1.0f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A last look for a condition met during the final sleep, for example by the server
        // thread, and for a timeout of zero, which never enters the loop.
        return done();
    }
    void login();
    // Recorded calls carry their arguments, so a prefix can name the method alone or include them:
    // "onReadySave(1)" and "onReadySave(2)" are told apart, while "onGameStart" takes any
    // arguments.
    bool sceneHas(const std::string& prefix) const {
        for (const auto& c : scene.calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }

    LogicEnv env;
    demo::Options options;
    DemoServerThread server;
    Sink sink;
    std::unique_ptr<GameServer> gs;
    Table table;
    RecordingInter scene;
    CGameLogic* logic = nullptr;
};

void ClientCore::login() {
    PlatUserInfo account;
    account.userId = kMe;
    account.accountName = "Tester";
    account.key = "demo-key";
    account.icon = 3;
    account.imei = "0";
    account.channelId = "1003";
    ASSERT_EQ(gs->accountLogin(0, account, "pf"), 1);
    // Two separate replies follow one login, and both must be in before a test goes on; the result
    // code is looked at only after that.
    ASSERT_TRUE(pumpUntil([&] { return sink.has("login") && sink.has("profile"); }));
    EXPECT_EQ(sink.login.ret, 0);
}

TEST_F(ClientCore, EveryHallReplyParsesIntoItsRecord) {
    login();
    // The opening requests and the hall screens' others: each reply must
    // pass the client's strict parse to reach its callback.
    gs->reqBankruptyProtect(0);
    gs->reqAchieve(0);
    gs->reqFirst7Day();
    gs->reqCoinRank(kMe);
    gs->reqPointRank(kMe);
    gs->reqAchieveRank(kMe);
    gs->reqMRZX(kMe);
    gs->reqMyRank(kMe);
    gs->reqKeepLoginAward(1);
    gs->reqMatchCfg();
    gs->reqPropList();
    gs->reqPropEffect();
    gs->reqSearchMyFare();
    gs->reqGameTask(0);
    gs->reqTimeGift(0);
    gs->getTimeGift(0);
    gs->reqMailCount();
    gs->reqSearchGameReFare();
    // In the order of the eighteen requests above, one mark each. The wait does not depend on the
    // order of arrival. A new request needs its callback in Sink to add a mark and an entry here,
    // or its reply goes unchecked.
    const char* const replies[] = {"119",    "120",    "100010", "100022", "100023", "100024",
                                   "100021", "100020", "312",    "200011", "108",    "112",
                                   "100001", "115",    "118",    "117",    "130",    "100003"};
    ASSERT_TRUE(pumpUntil([&] {
        for (const char* r : replies)
            if (!sink.has(r)) return false;
        return true;
    })) << "missing one of the replies";
    // An error does not end the wait above, so one that came alongside the expected replies shows
    // up only here.
    for (const auto& s : sink.seen) EXPECT_EQ(s.rfind("error", 0), std::string::npos) << s;
    // Scene 11 has fares left; scene 12 none until 3725 s after the login's server time.
    ASSERT_EQ(sink.fares.scenes.size(), 2u);
    EXPECT_EQ(sink.fares.scenes[0].sceneId, 11);
    EXPECT_EQ(sink.fares.scenes[0].remain, 3);
    EXPECT_EQ(sink.fares.scenes[1].sceneId, 12);
    EXPECT_EQ(sink.fares.scenes[1].remain, 0);
    EXPECT_EQ(sink.fares.scenes[1].nexttime, sink.login.time + 3725);
}

TEST_F(ClientCore, LoginHallAndOneWholeHand) {
    login();

    gs->reqTableList(0, 1, 11);
    gs->reqSceneCount();
    ASSERT_TRUE(pumpUntil([&] { return sink.has("tables") && sink.has("counts"); }));
    EXPECT_EQ(sink.tables.senceId, 11);
    EXPECT_EQ(sink.tables.tables.size(), 3u);
    EXPECT_EQ(sink.counts.senceIds.size(), sink.counts.nums.size());

    // Quick start into scene 11: three robots and me.
    gs->reqEnterTable(0, -1, -1, -1, 11);
    ASSERT_TRUE(pumpUntil([&] { return sink.has("entered"); }));
    EXPECT_EQ(sink.entered.players.size(), 4u);
    // Switched on only once the table is entered. From here the engine step in pumpUntil() also
    // drives the logic.
    logic->SetLoop(true);

    ASSERT_TRUE(pumpUntil([&] { return sceneHas("onSaveNotiCutPocker"); }));
    EXPECT_TRUE(sceneHas("getTableInfo(0)"));
    EXPECT_TRUE(sceneHas("onGameStart"));
    ASSERT_EQ(scene.lastDeal.size(), 4u);
    std::vector<int> mine;
    for (const PlayerPoker& p : scene.lastDeal)
        if (p.viewSeat == 0) mine = p.cards;
    // Two cards for the front row and three each for the middle and back.
    ASSERT_EQ(mine.size(), 8u);

    // The types and the cards come from the demo server's own rules, so a refusal would point to
    // the way the logic passes them on, not to a badly chosen arrangement.
    GPockerInfo info = arrangedByRules(mine);
    logic->setCutPoker(info);

    ASSERT_TRUE(pumpUntil([&] { return sceneHas("onReadySave(1)"); }));
    EXPECT_TRUE(server.logHas("seat 0 submitted")) << "the server did not take the logic's arrangement";
    EXPECT_FALSE(server.logHas("refused"));
    Trandeck::Ans_Result result;
    ASSERT_TRUE(result.ParseFromString(scene.saves.back().data));
    int sum = 0;
    for (const auto& r : result.resultinfo()) sum += r.totalwin();
    EXPECT_EQ(result.resultinfo_size(), 4);
    // What some seats win the others lose, so the four totals cancel out and nothing is taken from
    // them for a fee.
    EXPECT_EQ(sum, 0);
    std::vector<int> settled;
    for (const auto& p : result.poker())
        if (p.userid() == kMe) settled.insert(settled.end(), p.pockers().begin(), p.pockers().end());
    // The comparison depends on order: the rows settled for the player, joined one after another,
    // must equal the flat list submitted. A hand rearranged by the server would hold the same
    // eight cards and still fail.
    EXPECT_EQ(settled, info.cards);
    // Chat goes round the table; leaving ends the table for the scene.
    table.sendChatMessage("Hello table");
    // The sender hears its own message back, shown at view seat 0, its own place.
    ASSERT_TRUE(pumpUntil([&] { return sceneHas("StartShowChat(0,Hello table)"); }));
    table.reqLeaveTable();
    ASSERT_TRUE(pumpUntil([&] { return sceneHas("onReadySave(2)"); }));

    int cutOvers = 0;
    for (const auto& c : scene.calls) cutOvers += c.rfind("onUserCutOver(", 0) == 0 ? 1 : 0;
    // One call for each of the four seats; a seat left out or reported twice changes the count.
    // The prefix includes the bracket so that a longer method name is not counted.
    EXPECT_EQ(cutOvers, 4);
    for (const auto& s : sink.seen) EXPECT_EQ(s.rfind("error", 0), std::string::npos) << s;
}

}  // namespace
