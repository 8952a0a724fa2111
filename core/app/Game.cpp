/*
 * Builds the long-lived objects of the application and wires them together. initGame creates the
 * bridge, SDK, logic, configuration and language objects, passes the signing keys on, lends bridge
 * and SDK to g_lobby, joins the logic to the SDK, and then asks for scene 0. The order matters,
 * since later steps use the earlier objects without testing them for null.
 */
#include "core/app/Game.h"

#include <utility>

#include "Classes/CGameLogic.h"
#include "core/app/Lobby.h"
#include "core/app/ScreenTable.h"
#include "core/config/GameConfig.h"
#include "core/config/LangUtil.h"
#include "core/manager/GameSDK.h"
#include "core/platform/GamePlatAndroid.h"
#include "core/res/GameResDown.h"
#include "core/web/ModifyUserInfo.h"
#include "core/ui/SceneControl.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

Game g_game;

namespace {

// Sound id to file under the game's resource folder.
const std::pair<int, const char*> kSoundFiles[] = {
    {0, "sound/btn.mp3"},           {1, "sound/cutpocker.mp3"},     {2, "sound/compair.mp3"},
    {3, "sound/shoot.mp3"},         {4, "sound/allshoot.mp3"},      {5, "sound/send.mp3"},
    {9, "sound/msg.mp3"},           {10, "sound/shock.mp3"},        {11, "sound/finish_task.mp3"},
    {12, "sound/bet.mp3"},          {13, "sound/compair_win.mp3"},  {14, "sound/compair_fail.mp3"},
    {15, "sound/clap.mp3"},         {16, "sound/shootsound.mp3"},   {17, "sound/ball.mp3"},
    {51, "sound/normal_1.mp3"},     {52, "sound/normal_2.mp3"},     {53, "sound/normal_3.mp3"},
    {54, "sound/normal_4.mp3"},     {55, "sound/normal_5.mp3"},     {56, "sound/normal_6.mp3"},
    {57, "sound/normal_7.mp3"},     {58, "sound/normal_8.mp3"},     {107, "sound/pocker_7.mp3"},
    {108, "sound/pocker_8.mp3"},    {109, "sound/pocker_9.mp3"},    {110, "sound/pocker_10.mp3"},
    {111, "sound/pocker_11.mp3"},   {112, "sound/pocker_12.mp3"},   {113, "sound/pocker_13.mp3"},
    {114, "sound/pocker_14.mp3"},   {115, "sound/pocker_15.mp3"},   {116, "sound/pocker_16.mp3"},
    {117, "sound/pocker_17.mp3"},
};

}  // namespace

Game::~Game() { reset(); }

// Each pointer is nulled once let go, so a second call, such as the destructor's after a test's
// own reset, does nothing. The logic goes through release() rather than delete.
void Game::reset() {
    delete m_gamePlat;
    m_gamePlat = nullptr;
    delete m_gameSDK;
    m_gameSDK = nullptr;
    if (m_gameLogic) m_gameLogic->release();
    m_gameLogic = nullptr;
    m_sounds.clear();
}

void Game::setGamePlat(BaseGamePlat* plat) {
    // Without this test, passing the current bridge again would delete it and then keep the
    // dangling pointer.
    if (plat == m_gamePlat) return;
    delete m_gamePlat;
    m_gamePlat = plat;
}

void Game::initGame() {
    // A bridge handed in through setGamePlat is kept; the Android one is only the default.
    if (!m_gamePlat) m_gamePlat = new GamePlatAndroid();

    // Only a bridge of game type 1 is asked for a resource path, which then becomes the sole entry
    // passed to setSearchPaths.
    if (m_gamePlat->getGameType() == 1) {
        std::string path = m_gamePlat->doAction(kResPathAction, "");
        ENG_LOG("the search path is :%s", path.c_str());
        eng::FileUtils::getInstance()->setSearchPaths({path});
    }

    if (!m_gameSDK) m_gameSDK = new GameSDK();
    if (!m_gameLogic) m_gameLogic = new CGameLogic();
    // Must come before the signing keys and initSound, which read the configuration. reset()
    // leaves these two globals alone, so a later initGame reuses them.
    if (!g_pGameConfig) g_pGameConfig = new GameConfig();
    if (!g_pLangUtil) g_pLangUtil = new LangUtil();

    // Signing keys are settings of the packaged configuration, never built in.
    m_gamePlat->setSignKey(g_pGameConfig->getSignKey("link"));
    ModifyUserInfo::setSignKey(g_pGameConfig->getSignKey("profile"));

    g_lobby.setGamePlat(m_gamePlat);
    g_lobby.setGameSDK(m_gameSDK);
    m_gameSDK->regGame(m_gameLogic);
    // The logic's own user and head pictures come from the manager and the hall.
    GameSDK* sdk = m_gameSDK;
    // The user id is looked up when the lambda runs, not captured here.
    m_gameLogic->setUserIdSource([sdk] { return sdk->getGameManager()->getUserId(); });
    m_gameLogic->setHeadPathSource([](int index) { return g_lobby.getHeadPath(index); });

    initSound();
    // This copies the map, so calling initSound again later does not change the hall's table.
    g_lobby.m_sounds = m_sounds;

    SceneChange start;
    start.type = SCENE_RUN;
    start.layerId = 0;
    start.action = ACTION_NONE;
    SceneControl::instance()->changeScene(start);
    SceneControl::instance()->registScene(kTableScene, ScreenTable::preloadOf(kTableScene));
}

void Game::initSound() {
    std::string folder = GameResDown::getResPath(g_pGameConfig ? g_pGameConfig->getGameID() : 0);
    m_sounds.clear();
    // Prefixes each file with the resource folder: id 107 becomes folder + "sound/pocker_7.mp3".
    for (const auto& entry : kSoundFiles) m_sounds[entry.first] = folder + entry.second;
}
