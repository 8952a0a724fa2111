#include "core/manager/GameManager.h"

GameManager::GameManager() {
    m_table.setServerManager(&m_serverManager);
    m_serverManager.setLoginFirst(true);
}

// The server manager goes before the table and the queues (declared before
// it): it stops the network thread and every connect attempt, whose entry
// points touch only the queues, so nothing pushes into them once they go.
// Web replies still in flight are dropped.
GameManager::~GameManager() { releaseWebRequests(); }

void GameManager::regGame(IGame* game) { m_table.regGame(game); }

// ---- the queue and the pump

void GameManager::pushManagerMsg(ManagerMessage msg) {
    Lock lock(m_queueMutex);
    m_queue.push_back(std::move(msg));
}

void GameManager::fireQueued(ManagerMessage& msg) {
    switch (msg.kind) {
        case ManagerMessage::KIND_INT:
            fireEvent(msg.key, msg.eventId, *static_cast<int*>(msg.data));
            break;
        case ManagerMessage::KIND_BOOL:
            fireEvent(msg.key, msg.eventId, *static_cast<bool*>(msg.data));
            break;
        case ManagerMessage::KIND_TEXT:
            fireEvent(msg.key, msg.eventId,
                      static_cast<void*>(const_cast<char*>(static_cast<std::string*>(msg.data)->c_str())));
            break;
        default:
            fireEvent(msg.key, msg.eventId, msg.data);
            break;
    }
}

void GameManager::onGameUpdate() {
    std::vector<ConnectResult> results;  // no allocation in a frame without any
    {
        Lock lock(m_connectMutex);
        results.swap(m_connectResults);
    }
    for (const ConnectResult& r : results) handleConnect(r);

    {
        bool have = false;
        ManagerMessage msg;
        {
            Lock lock(m_queueMutex);
            if (!m_queue.empty()) {
                msg = std::move(m_queue.front());
                m_queue.pop_front();
                have = true;
            }
        }
        if (have) fireQueued(msg);
    }  // the entry's data is released here, after the fan-out
    m_serverManager.onGameServerUpdate();
    std::vector<int> closing;
    closing.swap(m_closeAfterUpdate);
    for (int serverId : closing)
        if (serverId != m_curShard.serverid)  // unless chosen again meanwhile
            m_serverManager.delGameServer(serverId, m_gameId);
}

void GameManager::resetUserCaches() {
    m_sevenDays.clear();
    m_sevenDaysDone = true;
    m_selfRank = SelfRank();
    m_coinRank = RankList();
    m_pointRank = RankList();
    m_achieveRank = AchieveRankList();
    m_todayStar = TodayStar();
    m_scenePlayerNum = ScenePlayerNum();
    m_newSevenGive = NewSevenGive();
    m_userInfo = UserInfo();
    m_tableList = TableList();
    m_enteredTable = EnterTable();
    m_loginRet = LoginRet();
    m_pcbhRemain = 0;
    m_achieveList = AchieveList();
    m_achieveCom = AchieveComplete();
    m_keepLogin = KeepLogin();
    m_matchCfgs.clear();
    m_props = PropItemList();
}
