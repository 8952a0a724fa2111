// GameManager: the login flow, the server choice and the connection results.
#include "core/config/GameInfoSave.h"
#include "core/manager/GameEvents.h"
#include "core/manager/GameManager.h"
#include "core/util/Util.h"
#include "core/web/RecommondServer.h"
#include "engine/Log.h"

namespace {
// Picks a game server, connects, logs the account in and then does what m_startMode asks for. init
// and startGame request a recommendation, onRecommondServer turns it into m_curShard, and
// startAttempt opens the connection and records its attempt number. handleConnect then sends the
// login and onLoginRet completes it; both drop results that do not match m_curShard and m_attempt.
// reqMatchApply joins the same path without a recommendation. A failed connection moves on through
// retryNextServer or ends in EVENT_NET_CLOSE.
const char* const WEB_KEY_PREFIX = "com.quillop.mobile.";
}

void GameManager::init(int gameId, PlatUserInfo* account) {
    eng::log("GameManager:%s enter", "init");
    if (!account) {
        eng::log("init without an account");
        return;
    }
    // Set before the recommendation is requested, because onRecommondServer and onLoginRet branch
    // on it.
    m_startMode = MODE_LOGIN;
    m_gameId = gameId;
    m_webKey = WEB_KEY_PREFIX + int2decimal(gameId);
    // What the manager keeps of one player must not reach the next one.
    if (m_platUser.userId != -1 && m_platUser.userId != account->userId) resetUserCaches();
    // Copied only after the check above, which needs the previous player's id for its comparison.
    m_platUser = *account;
    GameInfoSave::instance()->setNickName(m_platUser.userId, m_platUser.accountName);
    GameInfoSave::instance()->setHeadIndex(m_platUser.userId, m_platUser.icon);
    // A missing configuration gives an empty list and so takes the same exit as one without
    // servers.
    m_shards = g_pGameConfig ? g_pGameConfig->getServerShards() : std::vector<ServerShard>();
    if (m_shards.empty()) {
        eng::log("no game server configured");
        fireEvent(0, EVENT_GAME_CONFIG, false);
        return;
    }
    reqRecommondServer();
}

// The pointer refers into m_shards and lasts only until that vector changes, as it does in init.
// Callers here copy the shard into m_curShard.
const ServerShard* GameManager::findShard(int serverId) const {
    for (const ServerShard& shard : m_shards)
        if (shard.serverid == serverId) return &shard;
    return nullptr;
}

void GameManager::startNetwork() {
    if (!m_serverManager.isStarted()) m_serverManager.startNetwork();
}

void GameManager::connectServer() {
    // The debug address replaces host and port but not the server id, so results and replies still
    // match m_curShard.
    if (g_pGameConfig && g_pGameConfig->isDebug()) {
        m_curShard.serverip = g_pGameConfig->getDebugIp();
        m_curShard.serverport = g_pGameConfig->getDebugPort();
    }
    eng::log("connect server %d %s:%d", m_curShard.serverid, m_curShard.serverip.c_str(), m_curShard.serverport);
    startAttempt(m_curShard.serverip, m_curShard.serverport);
}

// Needs m_curShard to be set already, since the connection is registered under its id. The attempt
// number taken here is what handleConnect and onLoginRet compare against later.
void GameManager::startAttempt(const std::string& host, int port) {
    m_serverManager.addGameServer(m_curShard.serverid, m_gameId, host, port, true, this);
    m_curServer = m_serverManager.getGameServer(m_curShard.serverid, m_gameId);
    m_attempt = m_curServer ? m_curServer->connectAttempt() : 0;
    // A new attempt has not logged in yet. Until handleConnect has sent the login, a late reply to
    // an earlier one is ignored.
    m_loginAwaited = false;
    startNetwork();
}

// The request object is created once and reused. Callback, base and key are set on each call, so a
// key changed by init is picked up.
void GameManager::reqRecommondServer() {
    if (!m_recommendReq) m_recommendReq = new RecommondServer();
    m_recommendReq->setWebCallBack(this);
    m_recommendReq->setWebBase(g_pGameConfig ? g_pGameConfig->getRecommondUrl() : std::string(), m_webKey);
    m_recommendReq->reqRecommondServer(m_gameId);
}

void GameManager::connectRandomShard() {
    const int count = static_cast<int>(m_shards.size());
    if (count == 0) return;
    int index = static_cast<int>(random(0, count));
    // Keeps the index inside the list whatever random returns: with 3 shards, both 3 and -1 become
    // 2.
    if (index < 0 || index >= count) index = count - 1;
    m_curShard = m_shards[static_cast<size_t>(index)];
    connectServer();
}

// In login mode it connects to the first usable recommendation, or else to a random shard. In
// start-game mode it either enters the scene on the present connection or moves to the recommended
// shard first. In another mode, such as a match sign-up begun meanwhile, it connects nowhere.
void GameManager::onRecommondServer(bool ok, std::vector<SenceServer> servers) {
    eng::log("GameManager:%s enter ok:%d", "onRecommondServer", ok ? 1 : 0);
    m_retryIndex = 0;
    // Only startGame's scene survives. A leftover scene would let handleConnect retry along a list
    // that does not belong to this login.
    if (m_startMode != MODE_START_GAME) m_targetScene = -1;
    // A failed query leaves the earlier recommendations in place.
    if (ok) m_recommended = servers;

    if (m_startMode == MODE_LOGIN) {
        if (ok) {
            for (const SenceServer& entry : m_recommended) {
                if (entry.serverIds.empty()) continue;
                // Only the first id of each entry is tried here; the later ones are left to
                // retryNextServer. If entry A starts with an unknown id 5 and entry B with a known
                // id 8, the login goes to 8 and takes B's scene.
                if (const ServerShard* shard = findShard(entry.serverIds.front())) {
                    m_targetScene = entry.senceId;
                    m_curShard = *shard;
                    connectServer();
                    return;
                }
            }
        }
        connectRandomShard();  // no usable recommendation
        return;
    }
    if (m_startMode != MODE_START_GAME) return;
    if (!ok) {
        // Without a recommendation the present connection is used as it is.
        enterTargetScene();
        return;
    }
    const SenceServer* entry = nullptr;
    for (const SenceServer& e : m_recommended)
        if (e.senceId == m_targetScene) {
            entry = &e;
            break;
        }
    const int wanted = entry && !entry->serverIds.empty() ? entry->serverIds.front() : 0;
    const ServerShard* shard = entry ? findShard(wanted) : nullptr;
    // Staying put avoids a needless new login: if the scene recommends server 8 and 8 is already
    // current, the enter request goes out at once.
    if (!shard || wanted == m_curShard.serverid) {
        enterTargetScene();
        return;
    }
    // Another shard: connect there; the enter request follows its login.
    m_curShard = *shard;
    startAttempt(shard->serverip, shard->serverport);
}

// Connection thread: the result goes to the main thread's pump.
void GameManager::onConnectAttempt(int serverId, unsigned attempt, bool ok) {
    eng::log("connect result %s", ok ? "success" : "false");
    // The main thread takes its results from the same vector.
    Lock lock(m_connectMutex);
    m_connectResults.push_back(ConnectResult{serverId, attempt, ok});
}

// Without its number the result is taken as the connection's newest attempt.
void GameManager::onConnect(int serverId, bool ok) {
    GameServer* server = m_serverManager.getGameServer(serverId, m_gameId);
    onConnectAttempt(serverId, server ? server->connectAttempt() : 0, ok);
}

void GameManager::handleConnect(const ConnectResult& result) {
    // Per attempt: a re-target of the same connection supersedes its
    // earlier attempt as much as a choice of another server does.
    if (result.serverId != m_curShard.serverid || result.attempt != m_attempt) {
        eng::log("connect result of server %d (attempt %u) ignored: the attempt was superseded", result.serverId,
                 result.attempt);
        return;
    }
    if (result.ok) {
        // Replies are awaited only if accountLogin returns 1. Otherwise onLoginRet would discard
        // whatever arrives for this attempt.
        if (GameServer* server = m_serverManager.getGameServer(result.serverId, m_gameId))
            m_loginAwaited = server->accountLogin(0, m_platUser, "pf") == 1;
        return;
    }
    // A target scene of -1 marks a connection outside any recommendation, such as a random shard
    // or a match server. Its failure is reported at once.
    if (m_targetScene >= 0 && retryNextServer()) return;
    pushManagerMsg(ManagerMessage::none(EVENT_NET_CLOSE, result.serverId));
}

// Walks the target scene's server ids, m_retryIndex being the one last tried. With ids 7, 9, 12
// and index 0, a failure of 7 starts the search at 9; if 9 is not a configured shard, 12 is tried
// and the index becomes 2. A further failure finds nothing at 3 and returns false.
bool GameManager::retryNextServer() {
    const int next = m_retryIndex < 0 ? 0 : m_retryIndex + 1;
    m_retryIndex = next;
    for (const SenceServer& entry : m_recommended) {
        if (entry.senceId != m_targetScene) continue;
        for (size_t i = static_cast<size_t>(next); i < entry.serverIds.size(); ++i) {
            if (const ServerShard* shard = findShard(entry.serverIds[i])) {
                m_retryIndex = static_cast<int>(i);
                m_curShard = *shard;
                connectServer();
                return true;
            }
        }
    }
    return false;
}

// Network thread.
void GameManager::onNetClose(int serverId) {
    eng::log("GameManager:%s enter server:%d", "onNetClose", serverId);
    // Queued and not fired, since events are to reach the screens on the main thread.
    pushManagerMsg(ManagerMessage::none(EVENT_NET_CLOSE, serverId));
}

// Accepts one reply for the current attempt, keeps it and continues by start mode. Only a plain
// login sends the opening requests and reports success; the other two modes go straight to their
// scene or sign-up.
void GameManager::onLoginRet(int /*param*/, int serverId, LoginRet ret) {
    if (serverId != m_curShard.serverid) {
        // A reply of an attempt that a later choice replaced: that connection
        // goes once its dispatch is over.
        eng::log("login reply of server %d ignored: the attempt was superseded", serverId);
        m_closeAfterUpdate.push_back(serverId);
        return;
    }
    GameServer* replying = m_serverManager.getGameServer(serverId, m_gameId);
    if (!m_loginAwaited || !replying || replying->dispatchAttempt() != m_attempt) {
        // The same connection, but an earlier attempt's reply, or one the
        // current login did not ask for.
        eng::log("login reply of server %d ignored: not the current attempt's", serverId);
        return;
    }
    // Cleared at once, so a second reply to the same login fails the check above.
    m_loginAwaited = false;
    m_loginRet = ret;
    eng::log("login retcode:%d", ret.ret);
    if (!g_pGameConfig) {
        // Nothing can follow the login: the screens hear of it.
        eng::log("error:the game config is null");
        fireEvent(serverId, EVENT_CONFIG_ERROR);
        return;
    }
    if (ret.ret != 0) {
        // A refused login leaves the other connections alone, because the clean-up below is not
        // reached.
        fireEvent(serverId, EVENT_LOGIN_RESULT, ret.ret);
        return;
    }
    // The connection that replied is the one kept.
    m_serverManager.delGameServerExcept(serverId, m_gameId);
    // Fetched again, so m_curServer does not keep pointing to one of the connections just removed.
    m_curServer = m_serverManager.getGameServer(serverId, m_gameId);
    if (m_curServer) {
        m_curServer->setTableEvent(&m_table);
        m_curServer->reqSceneCount();
        m_table.setUserId(getUserId());
        m_table.setGameServer(m_curServer);
    }
    if (m_startMode == MODE_START_GAME) {
        enterTargetScene();
        return;
    }
    if (m_startMode == MODE_MATCH) {
        sendMatchApply(m_pendingMatchId);
        return;
    }
    sendOpeningRequests();
    fireEvent(serverId, EVENT_LOGIN_RESULT, 0);
}

// Reads g_pGameConfig without a check; onLoginRet has already returned if it is null.
void GameManager::sendOpeningRequests() {
    if (!m_curServer) return;
    for (const RegionInfo& region : g_pGameConfig->getRegionInfos())
        m_curServer->reqTableList(0, m_gameId, region.senceid);
    reqPcbh(0);
    reqAchieveList();
    reqContinueLogin();
    reqRank();
    reqJinRiZhiXing();
    reqMyRank();
    reqKeepLoginAward();
    reqMatchCfg();
    reqPropList();
}

void GameManager::enterTargetScene() {
    // Only a return of 1 counts as sent. Otherwise the screens get EVENT_NET_CLOSE, so that they
    // do not wait for a table.
    if (m_curServer && m_curServer->reqEnterTable(0, -1, -1, -1, m_targetScene) == 1) return;
    eng::log("enter request for scene %d not sent", m_targetScene);
    pushManagerMsg(ManagerMessage::none(EVENT_NET_CLOSE, m_curShard.serverid));
}

void GameManager::sendMatchApply(int matchId) {
    if (m_curServer && m_curServer->reqMatchApply(matchId) == 1) return;
    eng::log("match sign-up %d not sent", matchId);
    pushManagerMsg(ManagerMessage::none(EVENT_NET_CLOSE, m_curShard.serverid));
}

// Mode and scene must be set before the request, since onRecommondServer reads both to choose
// between entering here and changing server.
void GameManager::startGame(int sceneId) {
    eng::log("GameManager:%s enter scene:%d", "startGame", sceneId);
    m_startMode = MODE_START_GAME;
    m_targetScene = sceneId;
    reqRecommondServer();
}

void GameManager::reqMatchApply(int matchId) {
    m_startMode = MODE_MATCH;
    bool found = false;
    int wanted = 0;
    for (const MatchCfgStruct& cfg : m_matchCfgs)
        if (cfg.matchId == matchId) {
            found = true;
            wanted = cfg.serverId;
        }
    // Changes server only if the match is configured, names another server and that server is a
    // known shard. With server 3 current, a match on 3 or on an unknown server is applied for
    // right here.
    const ServerShard* shard = found && wanted != m_curShard.serverid ? findShard(wanted) : nullptr;
    if (!shard) {
        sendMatchApply(matchId);
        return;
    }
    // The sign-up has to wait for the new login; onLoginRet sends it with this id.
    m_pendingMatchId = matchId;
    m_curShard = *shard;
    // Its failure is not retried along an earlier recommendation.
    m_targetScene = -1;
    m_retryIndex = -1;
    connectServer();
}
