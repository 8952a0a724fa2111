/*
 * Checks the player settings in GameInfoSave and how GameSoundEff obeys them. Settings are stored
 * through eng::UserDefault, so a test can drop that instance to force a read from disk, or ask it
 * for the exact key used. Sound tests play nothing to listen to: they compare the calls recorded
 * by the audio engine. The two meet in the plat music setting, which decides whether playback
 * requests reach the engine.
 */
#include <string>

#include "Fixture.h"
#include "core/config/GameInfoSave.h"
#include "core/config/GameSoundEff.h"
#include "engine/AudioEngine.h"

namespace {

using Settings = ConfigFixture;

TEST_F(Settings, DefaultsWhenNeverWritten) {
    GameInfoSave* s = GameInfoSave::instance();
    EXPECT_TRUE(s->getGameShock());
    EXPECT_FALSE(s->getGameElec());
    EXPECT_TRUE(s->getVoice());
    EXPECT_TRUE(s->getPlatMusic());
    EXPECT_TRUE(logged("get plat music :1"));
    EXPECT_EQ(s->getHeadIndex(1025), 0);
    EXPECT_TRUE(s->isMan(1025));
    EXPECT_EQ(s->getNickName(1025), "");
    // A key that was never written returns the default passed by the caller.
    EXPECT_FLOAT_EQ(s->getFloatForKey("BGMusicVol", 0.5f), 0.5f);
}

TEST_F(Settings, PersistAcrossReload) {
    GameInfoSave* s = GameInfoSave::instance();
    s->setGameShock(false);
    s->setGameElec(true);
    s->setVoice(false);
    s->setPlatMusic(false);
    EXPECT_TRUE(logged("set plat music :0"));
    s->setHeadIndex(1025, 4);
    s->setMan(1025, false);
    s->setNickName(1025, "Ann \xe4\xb8\xad");
    s->setIntegerForKey("game_scene_id", 12);
    s->setFloatForKey("EffectsVol", 0.25f);
    s->setDoubleForKey("d", 2.5);
    // These characters have a meaning in XML, so they must come back unchanged after being saved
    // and read.
    s->setStringForKey("secretshop_s", "x<y>&z");
    s->setBoolForKey("AutoSee", false);

    eng::UserDefault::destroyInstance();  // the next read comes from the file

    EXPECT_FALSE(s->getGameShock());
    EXPECT_TRUE(s->getGameElec());
    EXPECT_FALSE(s->getVoice());
    EXPECT_FALSE(s->getPlatMusic());
    EXPECT_EQ(s->getHeadIndex(1025), 4);
    EXPECT_FALSE(s->isMan(1025));
    EXPECT_EQ(s->getNickName(1025), "Ann \xe4\xb8\xad");
    EXPECT_EQ(s->getIntegerForKey("game_scene_id", 0), 12);
    EXPECT_FLOAT_EQ(s->getFloatForKey("EffectsVol", 0.5f), 0.25f);
    EXPECT_DOUBLE_EQ(s->getDoubleForKey("d", 0), 2.5);
    EXPECT_EQ(s->getStringForKey("secretshop_s", ""), "x<y>&z");
    EXPECT_FALSE(s->getBoolForKey("AutoSee", true));
    // Reads the stored key directly, which fixes its form: the name followed by the user id.
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("headindex1025", -1), 4);
}

TEST_F(Settings, PerUserKeysUseCutUserId) {
    GameInfoSave* s = GameInfoSave::instance();
    // Only the first eight digits of the id go into the key, so 123456789 is stored under
    // 12345678, and 123456780 reads the same entry.
    s->setHeadIndex(123456789, 3);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("headindex12345678", -1), 3);
    EXPECT_EQ(s->getHeadIndex(123456780), 3);  // same cut key
    s->setNickName(7, "n");
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("nick7"), "n");
}

class Sound : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // The engine is shared by all tests in the process. Stopping is itself a recorded call, so
        // the record is cleared last.
        audio()->stopAllEffects();
        audio()->stopBackgroundMusic(true);
        audio()->clearCalls();
    }
    eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
    std::vector<std::string> ops() {
        std::vector<std::string> out;
        for (const auto& c : audio()->calls()) out.push_back(c.op + ":" + c.path);
        return out;
    }
};

TEST_F(Sound, PlaysRegisteredEffectsAndMusic) {
    GameSoundEff* snd = GameSoundEff::Instance();
    snd->setSoundEff(3, "sound/click.ogg");
    snd->playSoundEff(3);
    snd->playSoundEff(3, true);
    snd->playBgMusic("sound/bg.ogg", true);
    EXPECT_TRUE(snd->isPlayingBgMusic());
    auto calls = audio()->calls();
    // Two effects and one piece of music make four calls, because registering a sound already
    // preloads it.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "preloadEffect");
    EXPECT_EQ(calls[1].op, "playEffect");
    EXPECT_EQ(calls[1].path, "sound/click.ogg");
    EXPECT_FALSE(calls[1].loop);
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].op, "playBackgroundMusic");
    EXPECT_TRUE(calls[3].loop);

    snd->setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(snd->getEffectsVolume(), 0.25f);
}

TEST_F(Sound, UnregisteredIdPlaysNothing) {
    GameSoundEff* snd = GameSoundEff::Instance();
    // No test here registers 9999. That matters because GameSoundEff is one shared instance.
    snd->playSoundEff(9999);
    EXPECT_TRUE(audio()->calls().empty());
    EXPECT_EQ(snd->soundFile(9999), "");
}

TEST_F(Sound, PlatMusicOffGatesPlayback) {
    GameSoundEff* snd = GameSoundEff::Instance();
    snd->setSoundEff(4, "sound/win.ogg");
    snd->playBgMusic("sound/bg.ogg", true);
    GameInfoSave::instance()->setPlatMusic(false);
    // Drops the calls made while music was still on, so the list below covers only the muted
    // state.
    audio()->clearCalls();

    snd->playSoundEff(4);
    snd->playBgMusic("sound/other.ogg", false);
    snd->resumeBgMusic();
    EXPECT_TRUE(ops().empty());

    // Pausing and stopping still get through while the setting is off; only starting and resuming
    // are held back.
    snd->parseBgMusic();
    snd->stopBgMusic(true);
    EXPECT_EQ(ops(), (std::vector<std::string>{"pauseBackgroundMusic:", "stopBackgroundMusic:"}));

    GameInfoSave::instance()->setPlatMusic(true);
    audio()->clearCalls();
    // The effect registered earlier plays again without being set anew, so the setting mutes it
    // but doesn't unregister it.
    snd->playSoundEff(4);
    EXPECT_EQ(ops(), (std::vector<std::string>{"playEffect:sound/win.ogg"}));
}

}  // namespace
