/*
 * Stores the game id first, so getGameId() already answers during the manager's init.
 */
#include "core/manager/GameSDK.h"

void GameSDK::init(int gameId, PlatUserInfo* account) {
    m_gameId = gameId;
    m_manager.init(gameId, account);
}
