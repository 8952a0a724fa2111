#pragma once
// Sound effects by sound id and background music, silent while the saved
// setting "plat_music" is off. Main thread only.
#include <map>
#include <string>

namespace eng {
class AudioEngine;
}

class GameSoundEff {
public:
    static GameSoundEff* Instance();

    // Registers (or replaces) the file of a sound id and preloads it.
    void setSoundEff(int soundId, std::string file);
    // An unregistered id plays nothing.
    void playSoundEff(int soundId, bool loop);
    void playSoundEff(int soundId) { playSoundEff(soundId, false); }
    void playBgMusic(std::string file, bool loop);
    void parseBgMusic();  // pauses
    void resumeBgMusic();
    void stopBgMusic(bool releaseData);
    void stopSoundEff(int effectId);
    void stopAllSoundEff();
    bool isPlayingBgMusic();
    float getBackgroundMusicVolume();
    float getEffectsVolume();
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    void loadSound(std::string file);
    void setPlayBgMusic(bool on) { m_music = on; }
    void setPlaySound(bool on) { m_effect = on; }

    // The registered file of a sound id; empty when none.
    std::string soundFile(int soundId) const;

private:
    GameSoundEff();
    ~GameSoundEff();
    eng::AudioEngine* engine() const;

    bool m_music = true;
    bool m_effect = true;
    bool m_hasEngine = false;
    std::map<int, std::string> m_sounds;
};
