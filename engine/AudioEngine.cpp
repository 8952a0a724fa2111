/*
 * Keeps the playback state of music and effects and logs the operations asked for instead of
 * producing sound. Play, stop, preload and volume setters take the instance's mutex, update what
 * state they touch and pass an AudioCall to record; the queries lock and read without logging. A
 * separate file-level mutex covers only the creation and destruction of the single instance.
 */
#include "engine/AudioEngine.h"

#include <memory>

namespace eng {
namespace {

std::mutex g_instanceMutex;
std::unique_ptr<AudioEngine> g_instance;

// Brings a volume into 0..1: 1.7 gives 1 and -0.2 gives 0. The test is written as a negated >=
// because every comparison with NaN is false; a plain v < 0 would let NaN through.
float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

AudioCall call(const char* op, const std::string& path = std::string(), bool loop = false, unsigned id = 0,
               float value = 0) {
    AudioCall c;
    c.op = op;
    c.path = path;
    c.loop = loop;
    c.id = id;
    c.value = value;
    return c;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {  // any thread
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance.reset(new AudioEngine());
    return g_instance.get();
}

// Pointers obtained from getInstance dangle after this. The next getInstance builds a fresh
// engine, with an empty call list and ids starting at 1 again.
void AudioEngine::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_instance.reset();
}

// The caller must already hold m_mutex. It is not recursive, so locking it again here would hang
// or worse.
void AudioEngine::record(AudioCall c) {
    // Bounded: a long run keeps only the latest calls.
    if (m_calls.size() >= kMaxRecordedCalls) m_calls.pop_front();
    m_calls.push_back(std::move(c));
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record(call("preloadBackgroundMusic", path));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_music = path;
    m_musicPlaying = true;
    m_musicPaused = false;
    record(call("playBackgroundMusic", path, loop));
}

// The track name survives a plain stop and is cleared only with releaseData. The log carries that
// flag in value, as 1 or 0.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPlaying = false;
    m_musicPaused = false;
    if (releaseData) m_music.clear();
    record(call("stopBackgroundMusic", std::string(), false, 0, releaseData ? 1.0f : 0.0f));
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pausing with no music playing leaves the flag alone, yet the call is still logged.
    if (m_musicPlaying) m_musicPaused = true;
    record(call("pauseBackgroundMusic"));
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPaused = false;
    record(call("resumeBackgroundMusic"));
}

bool AudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicPlaying && !m_musicPaused;
}

std::string AudioEngine::currentBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_music;
}

void AudioEngine::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record(call("preloadEffect", path));
}

void AudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    record(call("unloadEffect", path));
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Taken under the lock, so two threads cannot get the same id.
    unsigned id = m_nextId++;
    m_effects.insert(id);
    record(call("playEffect", path, loop, id));
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown or already stopped id erases nothing, but is logged all the same.
    m_effects.erase(id);
    record(call("stopEffect", std::string(), false, id));
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effects.clear();
    record(call("stopAllEffects"));
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effects.count(id) != 0;
}

float AudioEngine::getBackgroundMusicVolume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicVolume;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicVolume = clampVolume(volume);
    // Logs the clamped volume, not the argument: a request for 1.5 appears as 1.
    record(call("setBackgroundMusicVolume", std::string(), false, 0, m_musicVolume));
}

float AudioEngine::getEffectsVolume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effectsVolume;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effectsVolume = clampVolume(volume);
    record(call("setEffectsVolume", std::string(), false, 0, m_effectsVolume));
}

std::vector<AudioCall> AudioEngine::calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so the caller can walk it while other threads go on recording.
    return std::vector<AudioCall>(m_calls.begin(), m_calls.end());
}

void AudioEngine::clearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

}  // namespace eng
