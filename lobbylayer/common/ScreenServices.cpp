/*
 * Looks up the bridge and the configuration afresh on each call and turns a missing one into an
 * empty text, so callers of the two text helpers need no null check.
 */
#include "lobbylayer/common/ScreenServices.h"

#include "core/app/Lobby.h"
#include "core/config/GameConfig.h"
#include "core/platform/BaseGamePlat.h"

BaseGamePlat* screenPlat() { return g_lobby.getGamePlat(); }

std::string platAction(int actionId, const std::string& text) {
    BaseGamePlat* plat = screenPlat();
    return plat ? plat->doAction(static_cast<platActionID>(actionId), text) : std::string();
}

std::string webUrl(const std::string& key) { return g_pGameConfig ? g_pGameConfig->getWebUrl(key) : std::string(); }
