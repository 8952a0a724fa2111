#pragma once
// The owner's sink of one game-server connection: one callback per reply
// kind, with records copied from the reply (never the protocol message).
// Every operation has an empty default. onConnect runs on the connection
// thread, onNetClose on the network thread, every other one on the main
// thread. Records arrive by value: the receiver owns its copy.
#include <string>

#include "core/manager/GameRecords.h"

class IGameServerEvent {
public:
    virtual ~IGameServerEvent() {}
    virtual void onLoginRet(int /*param*/, int /*serverId*/, LoginRet /*ret*/) {}  // 100
    virtual void onUserGameInfo(int /*serverId*/, UserInfo /*info*/) {}  // 102
    virtual void onTableList(int /*serverId*/, TableList /*list*/) {}  // 201
    virtual void onPushDialogBox(int /*serverId*/, PushMsg /*msg*/) {}  // 107
    virtual void onConnect(int /*serverId*/, bool /*ok*/) {}  // connection thread: the connect attempt ended
    // connection thread: as onConnect, with the number of the attempt that
    // ended (GameServer::connectAttempt); by default passed to onConnect.
    virtual void onConnectAttempt(int serverId, unsigned /*attempt*/, bool ok) { onConnect(serverId, ok); }
    virtual void onNetClose(int /*serverId*/) {}  // network thread: connection broke or heartbeat timed out
    virtual void onNewGive(int /*serverId*/, NewUserAward /*award*/) {}  // 106
    virtual void onBankruptcyProtect(int /*serverId*/, int /*remain*/) {}  // 119
    virtual void onError(int /*serverId*/, int /*errorCode*/, const std::string& /*errorMsg*/) {}  // error reply (header kind 3) of any command
    virtual void onAchieveList(int /*serverId*/, AchieveList /*list*/) {}  // 120
    virtual void onAchieveComplete(int /*serverId*/, AchieveComplete /*complete*/) {}  // 121
    virtual void onScenePlayerNum(int /*serverId*/, ScenePlayerNum /*nums*/) {}  // 216
    virtual void onKeepLogin(int /*serverId*/, KeepLogin /*keep*/) {}  // 312
    virtual void onNotifyMsg(NotifyStru /*notify*/) {}  // 308
    virtual void onKeepLoginGet(int /*serverId*/, int /*coins*/) {}  // 313
    virtual void onEnterTable(EnterTable /*table*/) {}  // 200
    virtual void onQueryGameTask(int /*param*/, QueryMyTask /*task*/) {}  // 115
    virtual void onFinishTask(FinishMyTask /*task*/) {}  // 116
    virtual void onQueryTimeGift(int /*param*/, TimeGiftBQuery /*query*/) {}  // 118
    virtual void onGetTimeGift(int /*param*/, TimeGiftGiving /*giving*/) {}  // 117
    virtual void onKicked(NormalReturn /*ret*/) {}  // 303
    virtual void onMailCount(GameMailCountMsg /*count*/) {}  // 130
    virtual void onMailList(GameMailList /*list*/) {}  // 131
    virtual void onDelMail(NormalReturn /*ret*/) {}  // 132
    virtual void on7DayQuery(NewSevenQuery /*query*/) {}  // 100010
    virtual void onGet7Day(NewSevenGive /*give*/) {}  // 100011
    virtual void onSearchTable(SearchTable /*table*/) {}  // 215
    virtual void onMyFare(int /*fare*/) {}  // 100001
    virtual void onApllyFare(NormalReturn /*ret*/) {}  // 100002
    virtual void onRemainFare(SearchGameRemainFare /*fares*/) {}  // 100003
    virtual void onRankFare(StarFareRet /*ret*/) {}  // 100004
    virtual void onPointRank(RankList /*list*/) {}  // 100023
    virtual void onCoinRank(RankList /*list*/) {}  // 100022
    virtual void onMyRank(SelfRank /*rank*/) {}  // 100020
    virtual void onTodayStar(TodayStar /*star*/) {}  // 100021
    virtual void onAchieveRank(AchieveRankList /*list*/) {}  // 100024
    virtual void onMatchApply(NormalReturn /*ret*/) {}  // 200001
    virtual void onMatchCancle(NormalReturn /*ret*/) {}  // 200002
    virtual void onMatchExit(NormalReturn /*ret*/) {}  // 200003
    virtual void onMatchApplyInfo(MyApplyMatchInfo /*info*/) {}  // 200004
    virtual void onMatchStart(MatchStart /*start*/) {}  // 200005
    virtual void onMatchUserInfo(UserMatchInfoStru /*info*/) {}  // 200006
    virtual void onMatchPlayerList(MatchPlayerList /*list*/) {}  // 200007
    virtual void onMatchMyResult(MyMatchResult /*result*/) {}  // 200008
    virtual void onMatchResult(MatchResultList /*list*/) {}  // 200009
    virtual void onMatchInfo(MatchInfoStru /*info*/) {}  // 200010
    virtual void onMatchCfg(MatchCfgArr /*cfg*/) {}  // 200011
    virtual void onMatchCurInfo(UserCurMatch /*cur*/) {}  // 200012
    virtual void onMatchTurnRemain(TurnRemain /*remain*/) {}  // 200013
    virtual void onPropList(PropItemList /*list*/) {}  // 108
    virtual void onUseProp(UsePropItem /*use*/) {}  // 109
    virtual void onSaleProp(PropSaleItem /*sale*/) {}  // 110
    virtual void onPropUpdate(PropUpdateItem /*update*/) {}  // 111
    virtual void onPropEffect(PropItemEffectList /*list*/) {}  // 112
    virtual void onBuyProp(PropBuyItem /*buy*/) {}  // 113
    virtual void onSearchProp(HadBoughtItems /*items*/) {}  // 114
    virtual void onTimeLimitGoods(ReqTimeLimitGoodsList /*list*/) {}  // 140
    virtual void onTimeLimitGoods(GetTimeLimitGoodsList /*list*/) {}  // 141
};
