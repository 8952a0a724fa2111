/*
 * Plays hand results through the table scene on a clock that moves in 10 ms steps. ResultTest
 * brings the shell to the table and picks out its comparison and panel; begin() then sets time
 * zero, and run() steps the frames and notes each sound effect with its time since then. Call
 * begin() before reading times, since they are all measured from it. ResultBuilder assembles the
 * protobuf result piece by piece, and a test passes it to the table directly or, through move(),
 * by the scene's queue.
 */
#pragma once
// The table scene in the running shell, with a result builder, a recorder
// of the comparison's sounds by time and a reader of the signed numbers the
// result pictures show.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/CompairItemLayer.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/GameOverItemLayer.h"
#include "Classes/GameLayer/GameOverLayer.h"
#include "Trandeck.pb.h"
#include "core/config/GameSoundEff.h"
#include "core/manager/GameSDK.h"
#include "core/manager/IGame.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "tests/app/app_fixture.h"

// Sound ids the comparison plays.
const int kSoundIds[] = {2, 3, 4, 5, 16, 17, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117};

// Counts the end callbacks it gets and when (microseconds after start()).
class EndSink : public eng::Node {
public:
    ENG_CREATE_FUNC(EndSink)
    void onEnd(eng::Node* n) {
        // Relative to start, which begin() sets when it is given this sink.
        times.push_back(eng::Clock::nowMicros() - start);
        from = n;
    }
    int64_t start = 0;
    std::vector<int64_t> times;
    eng::Node* from = nullptr;
};

class ResultTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        installScreens();
        launch();
        ASSERT_TRUE(showsScreen("InitLayer"));
        SceneControl::instance()->changeScene({SCENE_REPLACE, 100, ACTION_RIGHT});
        ASSERT_TRUE(showsScreen("GameLayer"));
        et::advance(0.4f);
        table = et::shownScreenAs<GameLayer>();
        ASSERT_NE(table, nullptr);
        compair = table->m_pPockerLayer;
        panel = table->m_GameOverLayer;
        ASSERT_NE(compair, nullptr);
        ASSERT_NE(panel, nullptr);
        for (int id : kSoundIds) GameSoundEff::Instance()->setSoundEff(id, "snd/" + std::to_string(id) + ".mp3");
        // Hands out 0, 1, 2 and so on, so each test sees the same sequence of choices.
        CompairItemLayer::setRandomSource([this] { return m_random++; });
    }
    void TearDown() override {
        // The source captures this fixture, so it has to go before the fixture does.
        CompairItemLayer::setRandomSource(nullptr);
        AppTest::TearDown();
    }
    CGameLogic* logic() { return g_game.getGameLogic(); }
    int myUserId() { return g_lobby.getGameSDK()->getGameManager()->getUserId(); }
    // A player at the table; the own player when userId is myUserId().
    void seat(int seatId, int userId, const std::string& nick = "", const std::string& head = "") {
        PlayerInfo p;
        p.seatId = seatId;
        p.userId = userId;
        p.nickName = nick;
        p.headUrl = head;
        logic()->addPlayer(p);
    }

    // The comparison's end goes to a sink in place of the scene.
    EndSink* sinkTheEnd() {
        // The table owns the sink as its child. Since the scene no longer hears of the end, what
        // it would do after a comparison does not happen in tests that use this.
        EndSink* sink = EndSink::create();
        table->addChild(sink);
        compair->setCallBack(sink, eng::SEL_CallFuncN(&EndSink::onEnd));
        return sink;
    }
    // Steps in 10 ms frames, recording each sound id with its time.
    void run(int64_t micros) {
        // Takes up sounds made before the first frame, so they get the present time and not that
        // of the frame after.
        collectSounds();
        // A time that is not a multiple of 10 ms is rounded up: 15000 runs two frames.
        for (int64_t t = 0; t < micros; t += 10000) {
            ASSERT_TRUE(et::advanceMicros(10000, 10000));
            collectSounds();
        }
    }
    void collectSounds() {
        for (const eng::AudioCall& c : eng::AudioEngine::getInstance()->calls()) {
            if (c.op != "playEffect") continue;
            // SetUp() names the files after their ids, so "snd/107.mp3" yields 107: atoi stops at
            // the dot.
            size_t slash = c.path.rfind('/');
            sounds.push_back({std::atoi(c.path.c_str() + slash + 1), eng::Clock::nowMicros() - start});
        }
        // Without this the next frame would record the same calls again.
        eng::AudioEngine::getInstance()->clearCalls();
    }
    // The own player seated at seat, then standing up: he watches with his
    // old seat still his own seat id.
    void watchFrom(int seatId) {
        PlayerInfo me;
        me.seatId = seatId;
        me.userId = myUserId();
        logic()->onPlayerEnter(true, me);
        run(50000);  // the logic remembers the own seat as it hands the entry over
        logic()->onActionResult(TABLE_ACTION_STANDUP, 0, "");
        run(50000);
        logic()->removePlayer(myUserId());
        ASSERT_EQ(logic()->getMySeatid(), seatId);
        ASSERT_EQ(logic()->getMyState(), 2);
        ASSERT_TRUE(table->isLooker());
    }
    // Starts the clock of sounds and ends.
    void begin(EndSink* sink = nullptr) {
        // Throws away sounds from the setup; otherwise the next run() would record them at time
        // zero.
        eng::AudioEngine::getInstance()->clearCalls();
        sounds.clear();
        start = eng::Clock::nowMicros();
        if (sink) sink->start = start;
    }
    std::vector<int64_t> soundTimes(int id) const {
        std::vector<int64_t> t;
        for (const auto& s : sounds)
            if (s.first == id) t.push_back(s.second);
        return t;
    }

    // The signed number a node shows, read from its pictures ("" empty).
    static std::string shownNumber(eng::Node* node) {
        // The pictures hang one level down, under the number's own node, and not directly under
        // the given one.
        if (!node || node->getChildren().empty()) return "";
        std::string text;
        for (eng::Node* n : node->getChildren().front()->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(n);
            std::string file = sprite ? sprite->getPictureFile() : "";
            // The value stands between the last underscore and the dot. 10 is the plus sign and 11
            // the minus; a digit from the losing set gets an L, so -125 reads "-L1L2L5".
            size_t us = file.rfind('_'), dot = file.rfind('.');
            bool lose = file.find("result_lose_") != std::string::npos;
            int d = std::atoi(file.substr(us + 1, dot - us - 1).c_str());
            text += d == 10 ? "+" : d == 11 ? "-" : (lose ? "L" : "") + std::to_string(d);
        }
        return text;
    }

    std::vector<std::pair<int, int64_t>> sounds;
    int64_t start = 0;
    GameLayer* table = nullptr;
    CompairLayer* compair = nullptr;
    GameOverLayer* panel = nullptr;
    int m_random = 0;
};

// Builds a hand's result.
struct ResultBuilder {
    Trandeck::Ans_Result r;
    // Seat -1 says that nobody shot all the others. The part is thus present in each result, and
    // shootAll() overwrites it.
    ResultBuilder() {
        r.mutable_shootallseatid()->set_userid(0);
        r.mutable_shootallseatid()->set_seatid(-1);
    }
    // Adds one row of one seat. A full hand needs three calls per seat, with types 1 to 3.
    ResultBuilder& row(int seat, int userId, int type, std::vector<int> cards, int points) {
        Trandeck::PokerResult* p = r.add_poker();
        p->set_userid(userId);
        p->set_seatid(seat);
        for (int c : cards) p->add_pockers(c);
        p->set_winpoint(points);
        p->set_type(type);
        return *this;
    }
    // Each call adds another shooter, with pairs of target seat and points.
    ResultBuilder& shot(int shooter, int userId, std::vector<std::pair<int, int>> targets) {
        Trandeck::ShootResult* s = r.add_shoot();
        s->set_userid(userId);
        s->set_seatid(shooter);
        for (auto& t : targets) {
            Trandeck::ShootInfo* i = s->add_shoot();
            i->set_shootseatid(t.first);
            i->set_winpoint(t.second);
        }
        return *this;
    }
    // There is one such part in a result, so call this once: a second call would replace the
    // shooter but add to the targets.
    ResultBuilder& shootAll(int shooter, int userId, std::vector<std::pair<int, int>> targets) {
        Trandeck::ShootResult* s = r.mutable_shootallseatid();
        s->set_userid(userId);
        s->set_seatid(shooter);
        for (auto& t : targets) {
            Trandeck::ShootInfo* i = s->add_shoot();
            i->set_shootseatid(t.first);
            i->set_winpoint(t.second);
        }
        return *this;
    }
    // payers pairs a seat with the points it gives to the holder of the special hand, written as
    // positive numbers.
    ResultBuilder& special(int seat, int type, std::vector<int> cards, std::vector<std::pair<int, int>> payers) {
        Trandeck::SpeciaPokeType* s = r.add_speciainfo();
        s->set_seatid(seat);
        s->set_type(type);
        for (int c : cards) s->add_pockers(c);
        for (auto& p : payers) {
            Trandeck::SpeciaWinPoints* w = s->add_id();
            w->set_seatid(p.first);
            w->set_winpoint(p.second);
        }
        return *this;
    }
    // The panel fills its lines in the order of these calls, not by seat number.
    ResultBuilder& total(int seat, int userId, int total) {
        Trandeck::ResultSeatInfo* i = r.add_resultinfo();
        i->set_seatid(seat);
        i->set_userid(userId);
        i->set_totalwin(total);
        return *this;
    }
    MoveAction move() const {
        MoveAction m;
        m.kind = GameLayer::kMoveResult;
        // Serialized because the scene parses a queued result itself when its turn comes.
        m.data = r.SerializeAsString();
        return m;
    }
};
