#pragma once
// The table scene's interface: the table game's logic drives the scene
// through these 42 operations. Every body is empty; a scene overrides only
// what it shows. Calls come on the main thread with no lock of the logic
// held, so an implementation may call the logic back.
#include <string>
#include <vector>

#include "Classes/GameLogicRecords.h"
#include "Trandeck.pb.h"
#include "core/manager/GameRecords.h"

namespace eng {
class Ref;
}

class GameInter {
public:
    virtual void onUserInfo(UserInfo) {}
    virtual void onTask(QueryMyTask) {}
    virtual void onFinishTask(FinishMyTask) {}
    virtual void onTimegiftQuery(TimeGiftBQuery) {}
    virtual void onTimegiftGive(TimeGiftGiving) {}
    virtual void onPushDialogMsg(PushMsg) {}
    virtual void onPushCast(PushMsg) {}
    virtual void onChatMsg(int, std::string) {}
    // Another player's event: kind 6 entered with a seat or sat down, kind 7
    // left or stood up.
    virtual void onPlayerState(PlayerGeneralAction) {}
    virtual void setBanker(int) {}
    virtual void onCurSpeek(int) {}
    virtual void onSelfSitDown(PlayerInfo) {}
    virtual void onSelfStandup(PlayerInfo) {}
    virtual void onGameStart() {}
    virtual void onBackRegion(int, std::string) {}
    virtual void onSelfLeave() {}
    virtual void onKicked(int) {}
    // The table snapshot, valid during the call.
    virtual void getTableInfo(Trandeck::Ans_OnEnterGame&) {}
    // Seated players and lookers.
    virtual void setUserInfo(std::vector<PlayerInfo>, std::vector<PlayerInfo>) {}
    virtual void startQiangZhuang() {}
    // Fares, coins, task name, description.
    virtual void onSetpaixingTask(int, int, std::string, std::string) {}
    // Fares, coins.
    virtual void onFinishPaixingTask(int, int) {}
    virtual void onActiveComplete(int) {}
    // View seat and record, valid during the call.
    virtual void SetPlayerInfo(int, PlayerInfo&) {}
    virtual void initData() {}
    virtual void SetGameState(int) {}
    virtual void onReadyNotic(int, int) {}
    // Sender's seat (not the view seat) and text.
    virtual void StartShowChat(int, std::string) {}
    // Sender's seat and face number.
    virtual void ShowExp(int, int) {}
    virtual void InitGameLayer() {}
    // View seat of a player who left.
    virtual void ClearPlayerInfo(int) {}
    virtual void onReadySave(MoveAction) {}
    virtual void ShowCallPoker(bool) {}
    virtual void ShowHoldPoker(bool) {}
    virtual void PlaySendPokerAnim(std::vector<PlayerPoker>) {}
    virtual void ShowDisplayPoker(bool) {}
    // The finished animation's sender.
    virtual void SendPokerAminEnd1(eng::Ref*) {}
    virtual void PlayCallPokerAnim(char*) {}
    virtual void SetHoldPoker(char*, int, int, bool) {}
    // Seat that finished arranging, and -1.
    virtual void onUserCutOver(int, int) {}
    virtual void onNotiCutPocker(Trandeck::SeatPokerPattern) {}
    virtual void onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker) {}

protected:
    ~GameInter() = default;
};
