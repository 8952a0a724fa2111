#pragma once
// What the screens and the table game may ask of the game service (main
// thread). Requests go to the current game-server connection and send
// nothing when there is none; their answers come back as UI events
// (GameEvents.h). Getters return copies of what the manager last received.
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"

class IGameManager {
public:
    virtual void reqMailCount() {}                        // 130
    virtual void reqMailContent(int /*typeId*/) {}        // 131: 0 system, 1 coin
    virtual void reqDelMail(int* /*ids*/, int /*count*/) {}  // 132
    virtual void reqContinueLogin() {}                    // 100010: seven-day gift query
    virtual void reqRank() {}                             // 100022, 100023, 100024
    virtual void reqAchieveList() {}                      // 120
    virtual void reqAchieveRank(int /*userId*/) {}        // 100024
    virtual void reqJinRiZhiXing() {}                     // 100021: today's stars
    virtual void reqMyRank() {}                           // 100020

    virtual TableList getTableList() = 0;
    virtual UserInfo getUserInfo() = 0;
    virtual EnterTable getEnterTableInfo() = 0;
    virtual std::vector<RankMsg> getPointRank() = 0;
    virtual std::vector<RankMsg> getCoinRank() = 0;
    virtual std::vector<AchieveRankMsg> getAchieveRank() = 0;
    virtual SelfRank getSelfRank() = 0;
    virtual TodayStar getMRZX() = 0;
    virtual NewSevenQuery getContinueLogin() = 0;
    virtual int getPcbhRemain() = 0;
    virtual std::string getRegPwd() = 0;  // always empty
    virtual std::vector<AchieveItem> getAchieveList() = 0;
    virtual AchieveComplete getAchieveCom() = 0;
    virtual KeepLogin getKeepLoginInfo() = 0;
    virtual ScenePlayerNum getScenePlayerNum() = 0;
    virtual NewSevenGive getNewSevenGive() = 0;
    virtual int getUserId() = 0;  // -1 before the platform login
    virtual LoginRet getLoginRet() = 0;

    // Enters a table of the scene, on the scene's recommended server
    // (event 106), or fires 108 when it cannot.
    virtual void startGame(int sceneId) = 0;
    virtual void reqOnline() = 0;  // 216: players per scene
    // Empty texts are left unchanged; answer 205 per accepted value, or 204.
    virtual void reqModifyUserInfo(std::string nickName, std::string gender, std::string icon) = 0;
    virtual void reqKeepLoginAward() = 0;  // 312: attendance status
    virtual void getKeepLoginAward() = 0;  // 313: take the attendance award

    virtual void reqPcbh(int /*check*/) {}                             // 119: bankruptcy aid
    virtual void reqSearchTable(int /*tableId*/) {}                    // 215
    virtual void reqMyFare() {}                                        // 100001
    virtual void reqApllyFare(std::string /*ukey*/, int /*number*/) {}  // 100002
    virtual void reqGameRemainFare() {}                                // 100003
    virtual void reqStarFare(int /*type*/) {}                          // 100004: 1 money, 2 coin
    // Downloads the game configuration unless it is loaded; answer 208.
    virtual void reqConfigInfo(std::string /*channel*/, std::string /*version*/) {}
    virtual void reqNewer7Day() {}                                     // 100011 for today's row
    // Signs up, on the match's own server when that is another one; answer
    // 500, or 108 when it cannot be sent.
    virtual void reqMatchApply(int /*matchId*/) {}
    virtual void reqMatchCancle(int /*matchId*/) {}                    // 200002
    virtual void reqMatchExit(int /*matchId*/) {}                      // 200003
    virtual void reqMatchApplyInfo() {}                                // 200004
    virtual void reqMatchUserInfo(int /*matchId*/) {}                  // 200006
    virtual void reqMatchPlayers(int /*matchId*/, int /*startIndex*/) {}  // 200007
    virtual void reqMatchInfo(int /*matchId*/) {}                      // 200010
    virtual void reqMatchCfg() {}                                      // 200011
    virtual void reqPropList() {}                                      // 108
    virtual void reqUseProp(int /*itemId*/) {}                         // 109
    virtual void reqSaleProp(int /*itemId*/) {}                        // 110
    virtual void reqPropEffect() {}                                    // 112
    virtual void reqBuyProp(int /*itemId*/, int /*count*/) {}          // 113
    virtual void reqMoneyBuyProp() {}                                  // 114
    virtual void reqQuTimeLimitProp() {}                               // 140
    virtual void reqGetTimeLimitProp(int /*ticket*/) {}                // 141
    // The activity configuration; answer 210, or 209.
    virtual void reqActiveConf(std::string /*channel*/, int /*version*/) {}
    virtual void reqTableList(int /*unused*/, int /*sceneId*/) {}      // 201
    virtual void reqEnterRoom(int /*sceneId*/, int /*roomId*/, int /*tableId*/) {}  // 200, seat -1

protected:
    ~IGameManager() = default;
};
