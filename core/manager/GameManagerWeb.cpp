// GameManager: the web requests (configuration, profile change, activities).
#include "core/manager/GameEvents.h"
#include "core/manager/GameManager.h"
#include "engine/Log.h"

// Until the web services are wired in, each request reports its failure.
void GameManager::reqConfigInfo(std::string /*channel*/, std::string /*version*/) {
    eng::log("GameManager:%s enter", "reqConfigInfo");
    if (m_configLoaded) {
        eng::log("the config info is exist");
        fireEvent(0, EVENT_GAME_CONFIG, true);
        return;
    }
    eng::log("no configuration service");
    pushManagerMsg(ManagerMessage::ofBool(EVENT_GAME_CONFIG, 0, false));
}

void GameManager::reqModifyUserInfo(std::string /*nickName*/, std::string /*gender*/, std::string /*icon*/) {
    eng::log("no profile service");
    pushManagerMsg(ManagerMessage::ofText(EVENT_MODIFY_FAILED, 0, std::string()));
}

void GameManager::reqActiveConf(std::string /*channel*/, int /*version*/) {
    eng::log("no activity service");
    pushManagerMsg(ManagerMessage::none(EVENT_ACTIVE_CONFIG_FAILED, 0));
}
