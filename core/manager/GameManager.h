#pragma once
// The client's one manager of the game service: chooses a game server,
// connects and logs in, keeps what the screens ask for, turns server replies
// into UI events and owns the table proxy and the server connections.
//
// Threads: every operation runs on the main thread except onConnect (the
// connection thread) and onNetClose (the network thread); those two only
// append to a locked queue that the per-frame pump drains.
#include <deque>
#include <string>
#include <vector>

#include "core/config/GameConfig.h"
#include "core/manager/GameEventProducer.h"
#include "core/manager/GameRecords.h"
#include "core/manager/GameServerManager.h"
#include "core/manager/IGameManager.h"
#include "core/manager/IGameServerEvent.h"
#include "core/manager/ManagerMessage.h"
#include "core/manager/PlatUserInfo.h"
#include "core/manager/Table.h"
#include "core/util/MyMutex.h"
#include "core/web/IWeb.h"

class IGame;
class ModifyUserInfo;
class ReqGameConfig;
class RecommondServer;
class ActiveConfig;

class GameManager : public IGameServerEvent, public IWeb, public IGameManager, public GameEventProducer {
public:
    // What a successful login leads to.
    enum StartMode { MODE_LOGIN = 0, MODE_START_GAME = 1, MODE_MATCH = 2 };

    GameManager();
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // ---- login flow
    void init(int gameId, PlatUserInfo* account);
    void connectServer();
    void reqRecommondServer();
    void regGame(IGame* game);
    // The per-frame pump: connection results, at most one queued event, then
    // one received message per server connection.
    void onGameUpdate();
    void pushManagerMsg(ManagerMessage msg);  // any thread

    // ---- IGameServerEvent
    void onLoginRet(int param, int serverId, LoginRet ret) override;
    void onUserGameInfo(int serverId, UserInfo info) override;
    void onTableList(int serverId, TableList list) override;
    void onPushDialogBox(int serverId, PushMsg msg) override;
    void onConnect(int serverId, bool ok) override;  // connection thread
    void onConnectAttempt(int serverId, unsigned attempt, bool ok) override;  // connection thread
    void onNetClose(int serverId) override;          // network thread
    void onNewGive(int serverId, NewUserAward award) override;
    void onBankruptcyProtect(int serverId, int remain) override;
    void onError(int serverId, int errorCode, const std::string& errorMsg) override;
    void onAchieveList(int serverId, AchieveList list) override;
    void onAchieveComplete(int serverId, AchieveComplete complete) override;
    void onScenePlayerNum(int serverId, ScenePlayerNum nums) override;
    void onKeepLogin(int serverId, KeepLogin keep) override;
    void onNotifyMsg(NotifyStru notify) override;
    void onKeepLoginGet(int serverId, int coins) override;
    void onEnterTable(EnterTable table) override;
    void onQueryGameTask(int param, QueryMyTask task) override;
    void onFinishTask(FinishMyTask task) override;
    void onQueryTimeGift(int param, TimeGiftBQuery query) override;
    void onGetTimeGift(int param, TimeGiftGiving giving) override;
    void onKicked(NormalReturn ret) override;
    void onMailCount(GameMailCountMsg count) override;
    void onMailList(GameMailList list) override;
    void onDelMail(NormalReturn ret) override;
    void on7DayQuery(NewSevenQuery query) override;
    void onGet7Day(NewSevenGive give) override;
    void onSearchTable(SearchTable table) override;
    void onMyFare(int fare) override;
    void onApllyFare(NormalReturn ret) override;
    void onRemainFare(SearchGameRemainFare fares) override;
    void onRankFare(StarFareRet ret) override;
    void onPointRank(RankList list) override;
    void onCoinRank(RankList list) override;
    void onMyRank(SelfRank rank) override;
    void onTodayStar(TodayStar star) override;
    void onAchieveRank(AchieveRankList list) override;
    void onMatchApply(NormalReturn ret) override;
    void onMatchCancle(NormalReturn ret) override;
    void onMatchExit(NormalReturn ret) override;
    void onMatchApplyInfo(MyApplyMatchInfo info) override;
    void onMatchStart(MatchStart start) override;
    void onMatchUserInfo(UserMatchInfoStru info) override;
    void onMatchPlayerList(MatchPlayerList list) override;
    void onMatchMyResult(MyMatchResult result) override;
    void onMatchResult(MatchResultList list) override;
    void onMatchInfo(MatchInfoStru info) override;
    void onMatchCfg(MatchCfgArr cfg) override;
    void onMatchCurInfo(UserCurMatch cur) override;
    void onMatchTurnRemain(TurnRemain remain) override;
    void onPropList(PropItemList list) override;
    void onUseProp(UsePropItem use) override;
    void onSaleProp(PropSaleItem sale) override;
    void onPropUpdate(PropUpdateItem update) override;
    void onPropEffect(PropItemEffectList list) override;
    void onBuyProp(PropBuyItem buy) override;
    void onSearchProp(HadBoughtItems items) override;
    void onTimeLimitGoods(ReqTimeLimitGoodsList list) override;
    void onTimeLimitGoods(GetTimeLimitGoodsList list) override;

    // ---- IWeb
    void onModifyRet(int ret, std::string text) override;
    void onGameConfigFailed() override;
    void onGameConfig(std::string text) override;
    void onRecommondServer(bool ok, std::vector<SenceServer> servers) override;
    void onActiveConfigFailed() override;
    void onActiveConfig(ActiveConfigList list) override;

    // ---- IGameManager
    void startGame(int sceneId) override;
    void reqOnline() override;
    void reqTableList(int unused, int sceneId) override;
    void reqEnterRoom(int sceneId, int roomId, int tableId) override;
    void reqMailCount() override;
    void reqMailContent(int typeId) override;
    void reqDelMail(int* ids, int count) override;
    void reqContinueLogin() override;
    void reqRank() override;
    void reqJinRiZhiXing() override;
    void reqMyRank() override;
    void reqGameTask(int param);  // the table proxy sends these itself
    void getTimeGift(int param);
    void reqTimeGift(int param);
    void reqModifyUserInfo(std::string nickName, std::string gender, std::string icon) override;
    void reqKeepLoginAward() override;
    void getKeepLoginAward() override;
    void reqPcbh(int check) override;
    void reqSearchTable(int tableId) override;
    void reqMyFare() override;
    void reqApllyFare(std::string ukey, int number) override;
    void reqGameRemainFare() override;
    void reqStarFare(int type) override;
    void reqConfigInfo(std::string channel, std::string version) override;
    void reqNewer7Day() override;
    void reqAchieveList() override;
    void reqAchieveRank(int userId) override;
    void reqMatchApply(int matchId) override;
    void reqMatchCancle(int matchId) override;
    void reqMatchExit(int matchId) override;
    void reqMatchApplyInfo() override;
    void reqMatchUserInfo(int matchId) override;
    void reqMatchPlayers(int matchId, int startIndex) override;
    void reqMatchInfo(int matchId) override;
    void reqMatchCfg() override;
    void reqPropList() override;
    void reqUseProp(int itemId) override;
    void reqSaleProp(int itemId) override;
    void reqPropEffect() override;
    void reqBuyProp(int itemId, int count) override;
    void reqMoneyBuyProp() override;
    void reqQuTimeLimitProp() override;
    void reqGetTimeLimitProp(int ticket) override;
    void reqActiveConf(std::string channel, int version) override;

    TableList getTableList() override { return m_tableList; }
    UserInfo getUserInfo() override { return m_userInfo; }
    EnterTable getEnterTableInfo() override { return m_enteredTable; }
    std::vector<RankMsg> getPointRank() override { return m_pointRank.ranks; }
    std::vector<RankMsg> getCoinRank() override { return m_coinRank.ranks; }
    std::vector<AchieveRankMsg> getAchieveRank() override { return m_achieveRank.ranks; }
    SelfRank getSelfRank() override { return m_selfRank; }
    TodayStar getMRZX() override { return m_todayStar; }
    NewSevenQuery getContinueLogin() override;
    int getPcbhRemain() override { return m_pcbhRemain; }
    std::string getRegPwd() override { return std::string(); }
    std::vector<AchieveItem> getAchieveList() override { return m_achieveList.items; }
    AchieveComplete getAchieveCom() override { return m_achieveCom; }
    KeepLogin getKeepLoginInfo() override { return m_keepLogin; }
    ScenePlayerNum getScenePlayerNum() override { return m_scenePlayerNum; }
    NewSevenGive getNewSevenGive() override { return m_newSevenGive; }
    int getUserId() override { return m_platUser.userId; }
    LoginRet getLoginRet() override { return m_loginRet; }

    // ---- for the shell and the tests
    Table& getTable() { return m_table; }
    GameServerManager& getServerManager() { return m_serverManager; }
    GameServer* getCurServer() const { return m_curServer; }
    ServerShard getCurShard() const { return m_curShard; }
    int getStartMode() const { return m_startMode; }
    int getTargetScene() const { return m_targetScene; }
    bool isConfigLoaded() const { return m_configLoaded; }

private:
    struct ConnectResult {
        int serverId;
        unsigned attempt;
        bool ok;
    };

    // Connects to m_curShard at the address given and makes that attempt
    // the current one: only its result and its login reply count.
    void startAttempt(const std::string& host, int port);

    // The connection thread's report, taken on the main thread.
    void handleConnect(const ConnectResult& result);
    // The next configured server of the target scene after the one tried
    // last; false when none is left.
    bool retryNextServer();
    const ServerShard* findShard(int serverId) const;
    // One configured shard at random; its failure is not retried.
    void connectRandomShard();
    void startNetwork();
    void sendOpeningRequests();
    // Sends the enter-table request of the target scene, or queues 108.
    void enterTargetScene();
    void sendMatchApply(int matchId);
    void resetUserCaches();
    void releaseWebRequests();
    void fireQueued(ManagerMessage& msg);

    // Declared before the server manager: the connections and their threads
    // go first, so nothing can call into the table or push into the queues
    // once they are gone.
    Table m_table;
    mutable MyMutex m_queueMutex;
    std::deque<ManagerMessage> m_queue;
    mutable MyMutex m_connectMutex;
    std::vector<ConnectResult> m_connectResults;

    int m_gameId = 0;
    std::string m_webKey;
    PlatUserInfo m_platUser;
    std::vector<ServerShard> m_shards;
    GameServerManager m_serverManager;
    GameServer* m_curServer = nullptr;
    std::vector<int> m_closeAfterUpdate;  // superseded connections, closed after the frame's deliveries
    unsigned m_attempt = 0;       // the current attempt's number on m_curShard's connection
    bool m_loginAwaited = false;  // its login went out and has no reply yet
    // Web requests: created on first use, kept, released at teardown.
    ModifyUserInfo* m_modifyReq = nullptr;
    ReqGameConfig* m_configReq = nullptr;
    RecommondServer* m_recommendReq = nullptr;
    ActiveConfig* m_activeReq = nullptr;

    std::vector<NewSevenDay> m_sevenDays;
    bool m_sevenDaysDone = true;
    SelfRank m_selfRank;
    RankList m_coinRank;
    RankList m_pointRank;
    AchieveRankList m_achieveRank;
    TodayStar m_todayStar;
    ServerShard m_curShard;
    ScenePlayerNum m_scenePlayerNum;
    NewSevenGive m_newSevenGive;
    std::vector<SenceServer> m_recommended;
    int m_retryIndex = -1;
    UserInfo m_userInfo;
    TableList m_tableList;
    EnterTable m_enteredTable;
    LoginRet m_loginRet;
    int m_pcbhRemain = 0;
    AchieveList m_achieveList;
    AchieveComplete m_achieveCom;
    KeepLogin m_keepLogin;
    bool m_configLoaded = false;
    int m_startMode = MODE_LOGIN;
    int m_targetScene = -1;
    int m_pendingMatchId = 0;
    std::vector<MatchCfgStruct> m_matchCfgs;
    PropItemList m_props;
};
