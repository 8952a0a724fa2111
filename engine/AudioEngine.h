#pragma once
// Audio engine. There is no sound device here: the backend records every
// call, with its arguments, in a list that tests read and clear (the list
// keeps the latest kMaxRecordedCalls, so a long run does not grow it).
//
// State kept: background music playing / paused, the running effect ids and
// both volumes (clamped to 0..1). Music and effects never end by themselves;
// they run until stopped. Effect ids start at 1 and are never reused.
// Any thread (one mutex).
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace eng {

struct AudioCall {
    std::string op;    // the operation's name, e.g. "playEffect"
    std::string path;  // file, when the operation has one
    bool loop = false;
    unsigned id = 0;   // effect id (play returns it, stop names it)
    float value = 0;   // volume
    bool operator==(const AudioCall& o) const {
        return op == o.op && path == o.path && loop == o.loop && id == o.id && value == o.value;
    }
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void destroyInstance();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    std::string currentBackgroundMusic();

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id);

    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);

    // The recording backend: the last kMaxRecordedCalls calls, oldest first.
    static constexpr size_t kMaxRecordedCalls = 1024;
    std::vector<AudioCall> calls();
    void clearCalls();

private:
    AudioEngine() = default;
    void record(AudioCall call);  // under lock

    std::mutex m_mutex;
    std::deque<AudioCall> m_calls;
    std::string m_music;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    std::set<unsigned> m_effects;
    unsigned m_nextId = 1;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace eng
