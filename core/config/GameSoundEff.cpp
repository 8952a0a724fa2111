/*
 * Plays effects by number and background music by file name through the engine's audio object.
 * Files are registered and preloaded with setSoundEff, then started with playSoundEff. Starting a
 * sound needs an engine, the matching in-memory flag and the saved "plat_music" setting. Pausing
 * and stopping need only the engine, so sound can still be silenced after the setting is turned
 * off.
 */
#include "core/config/GameSoundEff.h"

#include "core/config/GameInfoSave.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"

GameSoundEff* GameSoundEff::Instance() {
    static GameSoundEff* s_instance = new GameSoundEff();
    return s_instance;
}

// Whether audio exists is decided once, here. If the engine returned null, engine() gives null for
// the life of this object and the playback calls do nothing.
GameSoundEff::GameSoundEff() : m_hasEngine(eng::AudioEngine::getInstance() != nullptr) {}

GameSoundEff::~GameSoundEff() {
    if (eng::AudioEngine* e = engine()) {
        // Playback is stopped before the instance is destroyed, as e must not be used afterwards.
        e->stopAllEffects();
        e->stopBackgroundMusic(true);
        eng::AudioEngine::destroyInstance();
    }
}

// Asks for the instance anew each time instead of keeping a pointer.
eng::AudioEngine* GameSoundEff::engine() const { return m_hasEngine ? eng::AudioEngine::getInstance() : nullptr; }

void GameSoundEff::setSoundEff(int soundId, std::string file) {
    // Registration and preloading do not depend on the mute flags, so a sound is ready if playing
    // is enabled later.
    m_sounds[soundId] = file;
    loadSound(file);
}

void GameSoundEff::playSoundEff(int soundId, bool loop) {
    eng::log("play sound music");
    // The lookup comes before the mute checks, so an unknown id is logged even while sound is off.
    auto it = m_sounds.find(soundId);
    if (it == m_sounds.end()) {
        eng::log("sound id %d not registered", soundId);
        return;
    }
    eng::AudioEngine* e = engine();
    // The saved setting is read at each call, so a change applies from the next effect on.
    if (e && m_effect && GameInfoSave::instance()->getPlatMusic()) e->playEffect(it->second, loop);
}

void GameSoundEff::playBgMusic(std::string file, bool loop) {
    eng::log("play bg music");
    eng::AudioEngine* e = engine();
    if (e && m_music && GameInfoSave::instance()->getPlatMusic()) e->playBackgroundMusic(file, loop);
}

void GameSoundEff::parseBgMusic() {
    if (eng::AudioEngine* e = engine()) e->pauseBackgroundMusic();
}

void GameSoundEff::resumeBgMusic() {
    eng::AudioEngine* e = engine();
    // Checks the saved setting again, so music paused while it was on does not come back after it
    // was switched off.
    if (e && GameInfoSave::instance()->getPlatMusic()) e->resumeBackgroundMusic();
}

void GameSoundEff::stopBgMusic(bool releaseData) {
    if (eng::AudioEngine* e = engine()) e->stopBackgroundMusic(releaseData);
}

void GameSoundEff::stopSoundEff(int effectId) {
    if (eng::AudioEngine* e = engine()) e->stopEffect(static_cast<unsigned>(effectId));
}

void GameSoundEff::stopAllSoundEff() {
    if (eng::AudioEngine* e = engine()) e->stopAllEffects();
}

bool GameSoundEff::isPlayingBgMusic() {
    eng::AudioEngine* e = engine();
    return e && e->isBackgroundMusicPlaying();
}

float GameSoundEff::getBackgroundMusicVolume() {
    eng::AudioEngine* e = engine();
    // Without an engine the volume reads as 0.
    return e ? e->getBackgroundMusicVolume() : 0.0f;
}

float GameSoundEff::getEffectsVolume() {
    eng::AudioEngine* e = engine();
    return e ? e->getEffectsVolume() : 0.0f;
}

void GameSoundEff::setBackgroundMusicVolume(float volume) {
    if (eng::AudioEngine* e = engine()) e->setBackgroundMusicVolume(volume);
}

void GameSoundEff::setEffectsVolume(float volume) {
    if (eng::AudioEngine* e = engine()) e->setEffectsVolume(volume);
}

void GameSoundEff::loadSound(std::string file) {
    if (eng::AudioEngine* e = engine()) e->preloadEffect(file);
}

std::string GameSoundEff::soundFile(int soundId) const {
    // Uses find because the subscript operator would add an empty entry for an unknown id.
    auto it = m_sounds.find(soundId);
    return it != m_sounds.end() ? it->second : std::string();
}
