// The options popup: the saved state it opens with, its switches and
// sliders with their couplings, and how it closes.
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "HallFixture.h"
#include "core/config/GameInfoSave.h"
#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"
#include "engine/Label.h"
#include "lobbylayer/gameset/OptionLayer.h"

namespace {

// Gives each test its own temporary folder as the engine's writable path, so the popup saves its
// settings there and not among the user's files.
class OptionTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        char tmpl[] = "/tmp/qc_options_XXXXXX";
        // mkdtemp writes the final name over the six X's, so the template has to be a writable
        // array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        eng::FileUtils::getInstance()->setWritablePath(dir + "/");
    }
    void TearDown() override {
        HallTest::TearDown();
        ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    // Adds the popup to the host under tag 103, by which the closing test looks it up, and runs
    // one frame before the caller reads or touches it.
    OptionLayer* open() {
        OptionLayer* o = OptionLayer::read();
        host->addChild(o, 100, 103);
        et::frame();
        return o;
    }
    static GameInfoSave* save() { return GameInfoSave::instance(); }
    std::string dir;
};

// What the popup shows and what is saved and applied.
struct State {
    // The field order is a contract: stateOf and the case table both fill this struct by position,
    // so a new field needs the same place in both.
    bool shake, saving, automatic;
    float musicSlider, effectSlider;
    float musicSaved, effectSaved;
    float musicVolume, effectVolume;
};

// Takes one snapshot from three places that must agree: the widgets, the saved settings and the
// audio engine. The default of -1 is no volume a case expects, so a key nobody wrote fails the
// comparison; the first run's .5 therefore shows that the popup saves its starting volumes.
State stateOf(OptionLayer* o) {
    GameInfoSave* s = GameInfoSave::instance();
    eng::AudioEngine* a = eng::AudioEngine::getInstance();
    return {o->isShackOn(),
            o->isElectricOn(),
            o->isAutoOn(),
            o->getMusicSlider()->getValue(),
            o->getEffectSlider()->getValue(),
            s->getFloatForKey("BGMusicVol", -1),
            s->getFloatForKey("EffectsVol", -1),
            a->getBackgroundMusicVolume(),
            a->getEffectsVolume()};
}

TEST_F(OptionTest, SavedStateAndActionsGiveFacesKeysAndVolumes) {
    using Action = std::function<void(OptionLayer*)>;
    // Finds the button by its handler name and sends a real tap. The ASSERT leaves only the inner
    // lambda, so the case goes on to its state checks after a failed tap.
    auto tap = [](const char* handler) {
        return [handler](OptionLayer* o) { ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(o, handler))); };
    };
    auto music = [](float v) { return [v](OptionLayer* o) { o->getMusicSlider()->setValue(v); }; };
    auto effects = [](float v) { return [v](OptionLayer* o) { o->getEffectSlider()->setValue(v); }; };
    // savedSaving is stored before the popup opens, while shockSaved and savingSaved are the flags
    // expected in the settings after the actions.
    struct Case {
        const char* name;
        bool savedSaving;
        std::vector<Action> actions;
        State expect;
        bool shockSaved, savingSaved;
    };
    // Saving and shaking exclude each other. Turning saving on clears shake and puts both volumes
    // at 0; turning it off brings both back to .5, even after effects stood at .3, and leaves
    // shake off. While saving, a slider at .005 keeps the mode, but .01 ends it: the music slider
    // then shows .5 while .01 is what is saved and played.
    const Case cases[] = {
        {"first run", false, {}, {true, false, true, .5f, .5f, .5f, .5f, .5f, .5f}, true, false},
        {"saving on at opening", true, {}, {false, true, true, 0, 0, 0, 0, 0, 0}, false, true},
        {"saving on with shake on", false, {tap("onElectricClick")}, {false, true, true, 0, 0, 0, 0, 0, 0}, false, true},
        {"saving on, then off", false, {effects(.3f), tap("onElectricClick"), tap("onElectricClick")},
         {false, false, true, .5f, .5f, .5f, .5f, .5f, .5f}, false, false},
        {"shake on while saving", true, {tap("onShackClick")}, {true, false, true, .5f, .5f, .5f, .5f, .5f, .5f},
         true, false},
        {"slider at 0.005 while saving", true, {music(.005f)},
         {false, true, true, .005f, 0, .005f, 0, .005f, 0}, false, true},
        {"slider at 0.01 while saving", true, {music(.01f)},
         {false, false, true, .5f, .5f, .01f, .5f, .01f, .5f}, false, false},
        {"slider while not saving", false, {effects(.3f)}, {true, false, true, .5f, .3f, .5f, .3f, .5f, .3f}, true,
         false},
        {"auto off", false, {tap("onAutoClick")}, {true, false, false, .5f, .5f, .5f, .5f, .5f, .5f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The popup of the case before has written these keys, so they go first; otherwise "first
        // run" would hold for one order of the table only.
        for (const char* key : {"BGMusicVol", "EffectsVol", "game_shock", "game_elec", "AutoSee"})
            eng::UserDefault::getInstance()->deleteValueForKey(key);
        // This has to come before open(), since the case is about the state the popup finds when
        // it opens.
        if (c.savedSaving) save()->setGameElec(true);
        OptionLayer* o = open();
        for (const Action& a : c.actions) a(o);
        const State s = stateOf(o);
        EXPECT_EQ(s.shake, c.expect.shake);
        EXPECT_EQ(s.saving, c.expect.saving);
        EXPECT_EQ(s.automatic, c.expect.automatic);
        EXPECT_FLOAT_EQ(s.musicSlider, c.expect.musicSlider);
        EXPECT_FLOAT_EQ(s.effectSlider, c.expect.effectSlider);
        EXPECT_FLOAT_EQ(s.musicSaved, c.expect.musicSaved);
        EXPECT_FLOAT_EQ(s.effectSaved, c.expect.effectSaved);
        EXPECT_FLOAT_EQ(s.musicVolume, c.expect.musicVolume);
        EXPECT_FLOAT_EQ(s.effectVolume, c.expect.effectVolume);
        EXPECT_EQ(save()->getGameShock(), c.shockSaved);
        EXPECT_EQ(save()->getGameElec(), c.savingSaved);
        EXPECT_EQ(save()->getBoolForKey("AutoSee", true), c.expect.automatic);
        host->removeChild(o, true);
    }
}

TEST_F(OptionTest, CaptionsAndSlidersHaveTheirPlaces) {
    OptionLayer* o = open();
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        // The member name and the language key share the number, so caption 3 is m_pStaticLab3
        // with OPTION_STR_STATICLAB3. The check for text below keeps two equal empty strings from
        // passing.
        auto* l = dynamic_cast<eng::Label*>(et::findByMemberName(o, "m_pStaticLab" + n));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getString(), g_pLangUtil->getStr("OPTION_STR_STATICLAB" + n));
        EXPECT_FALSE(l->getString().empty());
    }
    EXPECT_FLOAT_EQ(o->getMusicSlider()->getPosition().x, 0.582f * 960);
    EXPECT_FLOAT_EQ(o->getMusicSlider()->getPosition().y, et::findByMemberName(o, "m_musicPic")->getPosition().y);
    EXPECT_FLOAT_EQ(o->getEffectSlider()->getPosition().y, et::findByMemberName(o, "m_effectPic")->getPosition().y);
}

TEST_F(OptionTest, OnlyATouchOutsideTheBackgroundClosesItAndChangesNothing) {
    eng::MenuItem* below = buttonBelow();
    OptionLayer* o = open();
    o->getEffectSlider()->setValue(.7f);
    et::tap(eng::Point(480, 288));  // the background
    ASSERT_TRUE(et::tapNode(o->getMusicSlider()));
    EXPECT_EQ(host->getChildByTag(103), o);
    // One tap proves two things: the button lies outside the background, so the popup takes the
    // touch from it, leaving ok at 0, and closes on that same touch.
    EXPECT_FALSE(et::tapNode(below)) << "nothing below takes a touch";
    EXPECT_EQ(host->ok, 0);
    EXPECT_EQ(host->getChildByTag(103), nullptr) << "that touch was outside";
    // Read after the popup has gone, so closing neither dropped nor reset the value the slider
    // saved.
    EXPECT_FLOAT_EQ(save()->getFloatForKey("EffectsVol", -1), .7f);
    EXPECT_FALSE(et::pressBack()) << "it does not take the back key";
}

}  // namespace
