#pragma once
// Typed access to the saved settings (the engine's user defaults); a write
// reaches the file at once, or at the end of the director frame it is made
// in. Main thread only.
#include <string>

class GameInfoSave {
public:
    static GameInfoSave* instance();

    void setGameShock(bool on);
    bool getGameShock();
    void setGameElec(bool on);
    bool getGameElec();
    void setVoice(bool on);
    bool getVoice();
    void setPlatMusic(bool on);
    bool getPlatMusic();

    // Per-user keys: prefix + the user id as int2string renders it.
    void setHeadIndex(int userId, int index);
    int getHeadIndex(int userId);
    void setMan(int userId, bool male);
    bool isMan(int userId);
    void setNickName(int userId, std::string nick);
    std::string getNickName(int userId);

    void setIntegerForKey(const char* key, int value);
    int getIntegerForKey(const char* key, int defaultValue);
    void setBoolForKey(const char* key, bool value);
    bool getBoolForKey(const char* key, bool defaultValue);
    void setStringForKey(const char* key, std::string value);
    std::string getStringForKey(const char* key, std::string defaultValue);
    void setFloatForKey(const char* key, float value);
    float getFloatForKey(const char* key, float defaultValue);
    void setDoubleForKey(const char* key, double value);
    double getDoubleForKey(const char* key, double defaultValue);

    static std::string userKey(const char* prefix, int userId);

private:
    GameInfoSave() = default;
};
