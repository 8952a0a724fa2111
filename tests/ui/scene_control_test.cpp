// Scene control: switching after preloading, history, back debounce and the
// failure paths, driven through the engine's director and texture cache.
#include <string>
#include <vector>

#include "core/ui/LoadImages.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "ui_fixture.h"

namespace {

// A screen layer that counts its live instances and how often each id was built.
class IdLayer : public eng::Layer {
public:
    // Goes up in make() and down in the destructor, so after a change it tells whether replaced
    // layers were really released.
    static int alive;
    // Ids in the order they were built, repeats included. It shows whether a dropped change ever
    // got as far as its layer.
    static std::vector<int> built;
    ~IdLayer() override { --alive; }
    static IdLayer* make(int id) {
        IdLayer* l = eng::createAndInit<IdLayer>([](IdLayer* p) { return p->init(); });
        if (l) {
            ++alive;
            built.push_back(id);
            // The tag carries the id, which is how shownLayer() tells the screens apart.
            l->setTag(id);
        }
        return l;
    }
};
int IdLayer::alive = 0;
std::vector<int> IdLayer::built;

// A creator takes no arguments, so the id has to be fixed as a template argument.
template <int Id>
eng::Node* makeLayer() {
    return IdLayer::make(Id);
}
// Plays a creator that runs but yields no layer, as opposed to a null creator.
eng::Node* makeNothing() { return nullptr; }

// Layer 3 whose construction asks for layer 5 (a change made while 3 is built).
eng::Node* makeLayerThatMovesOn() {
    // Asked for before layer 3 is made, so layer 3 is finished for a change that has already been
    // overtaken.
    SceneControl::instance()->changeScene({SCENE_REPLACE, 5, ACTION_NONE});
    return IdLayer::make(3);
}

// The tag of the layer shown (inside a transition too), or -1.
int shownLayer() {
    eng::Node* screen = et::shownScreen();
    // No registered id is negative, so -1 cannot be taken for a layer.
    return screen ? screen->getTag() : -1;
}

class SceneControlTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The counters are static and outlive a test. They are cleared after the base SetUp and
        // before any layer is built.
        IdLayer::alive = 0;
        IdLayer::built.clear();
        sc = SceneControl::instance();
        // These ids have no pictures to wait for. Ids 3 and 5 are left out so that tests can
        // register them with pictures or special creators.
        for (int id : {0, 1, 2, 4}) sc->registScene(id, {{}, creatorOf(id)});
    }
    // Turns an id known at run time into one of the template instances. Anything outside 0 to 4
    // gives layer 5.
    static LayerCreator creatorOf(int id) {
        switch (id) {
        case 0: return makeLayer<0>;
        case 1: return makeLayer<1>;
        case 2: return makeLayer<2>;
        case 3: return makeLayer<3>;
        case 4: return makeLayer<4>;
        default: return makeLayer<5>;
        }
    }
    void go(int id, int type = SCENE_REPLACE) {
        sc->changeScene({type, id, ACTION_NONE});
        et::frame();  // a replace takes effect at the frame's scene-change point
    }
    // Runs 0, then replaces through the rest.
    void visit(const std::vector<int>& ids) {
        // The first change has to be a run, since there is no scene to replace yet.
        go(ids.front(), SCENE_RUN);
        for (size_t i = 1; i < ids.size(); ++i) go(ids[i]);
    }
    SceneControl* sc = nullptr;
};

TEST_F(SceneControlTest, FirstRunWithoutPicturesSwitchesInsideTheCall) {
    // No frame is run before the checks, so the switch must be complete when the call returns.
    sc->changeScene({SCENE_RUN, 0, ACTION_NONE});
    EXPECT_EQ(shownLayer(), 0);
    EXPECT_EQ(sc->getCurrentLayer(), 0);
    EXPECT_EQ(sc->getStores(), std::vector<int>({0}));
}

TEST_F(SceneControlTest, CachedPicturesSwitchInsideTheCallAndUncachedOnesAfterTheirLoad) {
    putPng("a.png", 4, 4);
    putPng("b.png", 4, 4);
    sc->registScene(3, {{"a.png", "b.png"}, makeLayer<3>});
    go(0, SCENE_RUN);

    sc->changeScene({SCENE_REPLACE, 3, ACTION_NONE});
    EXPECT_EQ(shownLayer(), 0) << "pictures not in yet";
    // The change waits for both pictures. Only when the loads are drained does layer 3 appear.
    ASSERT_TRUE(drainLoads());
    EXPECT_EQ(shownLayer(), 3);

    // Leaves layer 3 first, because a change to the current id does nothing.
    go(0);
    ASSERT_EQ(shownLayer(), 0);
    // One frame is enough this time. No load is drained, so the test would fail if the change
    // waited for one.
    sc->changeScene({SCENE_REPLACE, 3, ACTION_NONE});  // both pictures cached now
    et::frame();
    EXPECT_EQ(shownLayer(), 3);
}

TEST_F(SceneControlTest, APictureThatFailsToLoadStillCompletesTheChange) {
    putPng("ok.png", 4, 4);
    // The missing picture comes first in the list. Its failure has to count as finished, or the
    // change would wait for ever.
    sc->registScene(3, {{"missing.png", "ok.png"}, makeLayer<3>});
    go(0, SCENE_RUN);
    sc->changeScene({SCENE_REPLACE, 3, ACTION_NONE});
    ASSERT_TRUE(drainLoads());
    EXPECT_EQ(shownLayer(), 3);
}

TEST_F(SceneControlTest, ASupersededChangeIsDroppedAndTheLaterOneShown) {
    putPng("three.png", 4, 4);
    putPng("five.png", 4, 4);
    sc->registScene(3, {{"three.png"}, makeLayer<3>});
    sc->registScene(5, {{"five.png"}, makeLayer<5>});
    go(0, SCENE_RUN);
    sc->changeScene({SCENE_REPLACE, 3, ACTION_NONE});
    // Comes while the picture of layer 3 is still loading, so that load finishes for a change no
    // longer wanted.
    sc->changeScene({SCENE_REPLACE, 5, ACTION_NONE});
    ASSERT_TRUE(drainLoads());
    EXPECT_EQ(shownLayer(), 5);
    EXPECT_EQ(IdLayer::built, std::vector<int>({0, 5})) << "layer 3 is never built";
    // An id enters the history when the change is asked for, not when it is shown. That is why 3
    // is listed although it was never built.
    EXPECT_EQ(sc->getStores(), std::vector<int>({0, 3, 5}));
}

TEST_F(SceneControlTest, ALayerBuiltForASupersededChangeIsReleased) {
    sc->registScene(3, {{}, makeLayerThatMovesOn});
    sc->registScene(5, {{}, makeLayer<5>});
    go(0, SCENE_RUN);
    sc->changeScene({SCENE_REPLACE, 3, ACTION_NONE});
    // The first frame can build layer 3, which asks for 5 on the way. The second gives the
    // replacement its turn.
    et::frame();
    et::frame();
    EXPECT_EQ(shownLayer(), 5);
    EXPECT_EQ(sc->getCurrentLayer(), 5);
    EXPECT_EQ(IdLayer::alive, 1) << "only layer 5 lives: 0 was replaced, 3 superseded";
}

TEST_F(SceneControlTest, HistoryBackAndRevisit) {
    visit({0, 1, 2, 4});
    ASSERT_EQ(sc->getStores(), std::vector<int>({0, 1, 2, 4}));

    sc->popScene(SCENE_REPLACE, ACTION_LEFT);
    // Half a second outlasts the 0.3 s transition, so the slide is over when the screen is read.
    et::advance(0.5f);
    EXPECT_EQ(sc->getStores(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(shownLayer(), 2);

    go(1);
    // An id already in the history moves to the end instead of being listed twice: 0, 1, 2 becomes
    // 0, 2, 1.
    EXPECT_EQ(sc->getStores(), std::vector<int>({0, 2, 1}));
    EXPECT_EQ(shownLayer(), 1);
}

TEST_F(SceneControlTest, BackWithOneEntryEmptiesTheHistoryAndKeepsTheScreen) {
    go(0, SCENE_RUN);
    et::LogCapture log;
    sc->popScene(SCENE_REPLACE, ACTION_LEFT);
    et::frame();
    EXPECT_TRUE(log.contains("m_scenceStores.size() <= 0"));
    // The only entry is taken off before the log line, and with nothing to go back to the screen
    // stays.
    EXPECT_TRUE(sc->getStores().empty());
    EXPECT_EQ(shownLayer(), 0);
}

TEST_F(SceneControlTest, BackIsIgnoredWithin400Ms) {
    struct Case {
        int64_t gapMs;
        bool secondActs;
    };
    // The limit itself still counts as too soon: a second back after 400 ms is dropped, one after
    // 401 ms acts.
    for (Case c : {Case{300, false}, Case{400, false}, Case{401, true}}) {
        SCOPED_TRACE(c.gapMs);
        // A new instance brings an empty history and no earlier back to measure from. It knows no
        // scenes either, so they are registered again.
        SceneControl::destroyInstance();
        sc = SceneControl::instance();
        for (int id : {0, 1, 2, 4}) sc->registScene(id, {{}, creatorOf(id)});
        et::reset();
        visit({0, 1, 2, 4});

        sc->popScene(SCENE_REPLACE, ACTION_NONE);
        // The clock takes microseconds, so a gap of 300 ms is passed as 300000.
        eng::Clock::advance(c.gapMs * 1000);
        sc->popScene(SCENE_REPLACE, ACTION_NONE);
        et::frame();
        // Four entries drop to three with the first back. If the second acts, two are left and
        // layer 1 is on top; if not, layer 2 stays.
        EXPECT_EQ(sc->getStores().size(), c.secondActs ? 2u : 3u);
        EXPECT_EQ(shownLayer(), c.secondActs ? 1 : 2);
    }
}

TEST_F(SceneControlTest, AChangeToTheCurrentOrAnUnregisteredIdDoesNothing) {
    visit({0, 1});
    // 1 is the current screen, while 7 and 101 were never registered. All three must leave the id,
    // history and screen untouched.
    for (int id : {1, 7, 101}) {
        SCOPED_TRACE(id);
        go(id);
        EXPECT_EQ(sc->getCurrentLayer(), 1);
        EXPECT_EQ(sc->getStores(), std::vector<int>({0, 1}));
        EXPECT_EQ(shownLayer(), 1);
    }
    EXPECT_EQ(IdLayer::built, std::vector<int>({0, 1}));
}

// Global because the failure handler is a plain function and cannot reach the fixture.
std::vector<int> g_failed;
void recordFailure(int layerId) { g_failed.push_back(layerId); }

TEST_F(SceneControlTest, ALayerThatCannotBeBuiltRestoresTheCurrentIdAndHistory) {
    // Both ways to get no layer are tried: no creator at all, and one that returns null.
    for (LayerCreator creator : {LayerCreator(nullptr), LayerCreator(makeNothing)}) {
        g_failed.clear();
        sc->registScene(3, {{}, creator});
        sc->setFailureHandler(recordFailure);
        visit({0, 1});
        et::LogCapture log;
        go(3);
        EXPECT_TRUE(log.contains("push scene error : the pLayer is null"));
        EXPECT_EQ(g_failed, std::vector<int>({3}));
        EXPECT_EQ(sc->getCurrentLayer(), 1);
        // The history had taken in 3 when the change was asked for, so the failure has to remove
        // it again.
        EXPECT_EQ(sc->getStores(), std::vector<int>({0, 1}));
        EXPECT_EQ(shownLayer(), 1);

        // The id is not stuck as current: once it can be built, a change to it works.
        sc->registScene(3, {{}, makeLayer<3>});
        go(3);
        EXPECT_EQ(shownLayer(), 3);
        // The next round starts with visit({0, 1}), which needs an empty history and no current
        // screen.
        SceneControl::destroyInstance();
        sc = SceneControl::instance();
        for (int id : {0, 1, 2, 4}) sc->registScene(id, {{}, creatorOf(id)});
        et::reset();
    }
}

TEST_F(SceneControlTest, WithoutAConfigurationNothingSwitches) {
    delete g_pGameConfig;
    // changeScene looks for a null configuration, so deleting the object alone would leave a
    // dangling pointer.
    g_pGameConfig = nullptr;
    et::LogCapture log;
    sc->changeScene({SCENE_RUN, 0, ACTION_NONE});
    EXPECT_TRUE(log.contains("error:the game config is null"));
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(SceneControlTest, TransitionsByAction) {
    eng::Scene* s = eng::Scene::create();
    EXPECT_NE(dynamic_cast<eng::TransitionMoveInL*>(sc->getTransition(s, ACTION_LEFT)), nullptr);
    EXPECT_NE(dynamic_cast<eng::TransitionMoveInR*>(sc->getTransition(s, ACTION_RIGHT)), nullptr);
    EXPECT_NE(dynamic_cast<eng::TransitionMoveInT*>(sc->getTransition(s, ACTION_TOP)), nullptr);
    EXPECT_NE(dynamic_cast<eng::TransitionMoveInB*>(sc->getTransition(s, ACTION_BOTTOM)), nullptr);
    // An action outside the four directions gives back the scene itself, without a transition
    // around it.
    for (int action : {0, 5}) EXPECT_EQ(sc->getTransition(s, static_cast<SceneAction>(action)), s);
    auto* t = dynamic_cast<eng::TransitionScene*>(sc->getTransition(s, ACTION_RIGHT));
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->getDuration(), 0.3f);
    // Without a scene there is nothing to wrap, so the result is null even for a valid direction.
    EXPECT_EQ(sc->getTransition(nullptr, ACTION_LEFT), nullptr);
}

}  // namespace
