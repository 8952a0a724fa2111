/*
 * Forwards typed reads and writes to the engine's user defaults and puts fixed key names and
 * default values on top. The named settings and the per-user values go through the generic ForKey
 * methods, which fetch the store on each call, so no value is cached here and a read asks the
 * store again. Per-user values differ from the global ones only in their key, which userKey
 * builds.
 */
#include "core/config/GameInfoSave.h"

#include "core/util/Util.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {
eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
}  // namespace

// Created on first use and held by a plain pointer, so it is not destroyed at exit and stays
// usable while other static objects are torn down.
GameInfoSave* GameInfoSave::instance() {
    static GameInfoSave* s_instance = new GameInfoSave();
    return s_instance;
}

// Joins prefix and id with no separator: "nick" and user 42 give "nick" followed directly by the
// text for 42. Changing a prefix would orphan the values already saved under it.
std::string GameInfoSave::userKey(const char* prefix, int userId) { return prefix + int2string(userId); }

void GameInfoSave::setIntegerForKey(const char* key, int value) {
    store()->setIntegerForKey(key, value);
}

int GameInfoSave::getIntegerForKey(const char* key, int defaultValue) {
    return store()->getIntegerForKey(key, defaultValue);
}

void GameInfoSave::setBoolForKey(const char* key, bool value) {
    store()->setBoolForKey(key, value);
}

bool GameInfoSave::getBoolForKey(const char* key, bool defaultValue) {
    return store()->getBoolForKey(key, defaultValue);
}

void GameInfoSave::setStringForKey(const char* key, std::string value) {
    store()->setStringForKey(key, value);
}

std::string GameInfoSave::getStringForKey(const char* key, std::string defaultValue) {
    return store()->getStringForKey(key, defaultValue);
}

void GameInfoSave::setFloatForKey(const char* key, float value) {
    store()->setFloatForKey(key, value);
}

float GameInfoSave::getFloatForKey(const char* key, float defaultValue) {
    return store()->getFloatForKey(key, defaultValue);
}

void GameInfoSave::setDoubleForKey(const char* key, double value) {
    store()->setDoubleForKey(key, value);
}

double GameInfoSave::getDoubleForKey(const char* key, double defaultValue) {
    return store()->getDoubleForKey(key, defaultValue);
}

void GameInfoSave::setGameShock(bool on) { setBoolForKey("game_shock", on); }
// Defaults are supplied at reading time and not written back. Shock, voice and music start on,
// while game_elec starts off.
bool GameInfoSave::getGameShock() { return getBoolForKey("game_shock", true); }
void GameInfoSave::setGameElec(bool on) { setBoolForKey("game_elec", on); }
bool GameInfoSave::getGameElec() { return getBoolForKey("game_elec", false); }
void GameInfoSave::setVoice(bool on) { setBoolForKey("game_voice", on); }
bool GameInfoSave::getVoice() { return getBoolForKey("game_voice", true); }

// Only stores the flag. Music already playing goes on until someone pauses or stops it, because
// GameSoundEff looks at the setting when it is asked to play or resume.
void GameInfoSave::setPlatMusic(bool on) {
    eng::log("set plat music :%d", on ? 1 : 0);
    setBoolForKey("plat_music", on);
}

bool GameInfoSave::getPlatMusic() {
    bool on = getBoolForKey("plat_music", true);
    eng::log("get plat music :%d", on ? 1 : 0);
    return on;
}

// The key string is a temporary, but it lives until the end of the full expression, so the c_str
// pointer is valid for the whole call.
void GameInfoSave::setHeadIndex(int userId, int index) { setIntegerForKey(userKey("headindex", userId).c_str(), index); }
int GameInfoSave::getHeadIndex(int userId) { return getIntegerForKey(userKey("headindex", userId).c_str(), 0); }
void GameInfoSave::setMan(int userId, bool male) { setBoolForKey(userKey("gender", userId).c_str(), male); }
// A user with nothing saved is reported as male, the default given here.
bool GameInfoSave::isMan(int userId) { return getBoolForKey(userKey("gender", userId).c_str(), true); }

void GameInfoSave::setNickName(int userId, std::string nick) {
    setStringForKey(userKey("nick", userId).c_str(), nick);
}

std::string GameInfoSave::getNickName(int userId) { return getStringForKey(userKey("nick", userId).c_str(), ""); }
