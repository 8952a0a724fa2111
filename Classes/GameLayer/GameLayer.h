#pragma once
// The table scene (scene 100) and the logic's scene interface. While it is
// in the scene the per-frame pump and the logic's drain run; results and
// the way back to the hall that the logic hands over wait for the scene's
// own per-frame step. Its own hand, the other seats' fans, the deal and the
// clock are its children for its whole life. Main thread only.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Classes/GameInter.h"
#include "core/manager/GameRecords.h"
#include "core/ui/SceneTypes.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/common/ScreenLoader.h"

namespace eng {
class ActionInterval;
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class CGameLogic;
class ChatShowLayer;
class CompairLayer;
class DN_ScoreChange;
class GameOverLayer;
class PockerItem;
class DN_clock;
class QDealPokerAnim;
class QLHoldPokerLayer;
class QLOherShowHoldPokerManager;
class QLOtherHoldPokerManagerLayer;
class UserInfoLayer;

class GameLayer : public BaseLayer,
                  public GameInter,
                  public eng::LayoutMemberAssigner,
                  public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(GameLayer)
    GameLayer();
    ~GameLayer() override;
    bool init() override;

    // The scene-100 pictures of the screen table and preLoad.
    static ScenePreload getPreLoad();
    // The scene from "ccb/DN_newGame.ccbi", or null.
    static eng::Node* preLoad();
    // A loader library with the table's own layout classes ("Clock",
    // "ScoreChange", the comparison's and the result panel's).
    static eng::NodeLoaderLibrary* newLoaderLibrary();
    // The scene's layout read with T (GameLayer or derived) as "GameLayer".
    template <class T>
    static eng::Node* readScene() {
        return readScreen<T>("GameLayer", layoutFile(), newLoaderLibrary());
    }
    static std::string layoutFile();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyBack() override;
    void onGameEvent(int key, int eventId, void* data) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    // The options panel and the help layer.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;

    // GameInter.
    void initData() override;
    void SetGameState(int state) override { m_gameState = state; }
    void onGameStart() override;
    void ShowHoldPoker(bool show) override;
    void PlaySendPokerAnim(std::vector<PlayerPoker> dealt) override;
    void SetHoldPoker(char* cards, int count, int viewSeat, bool flag) override;
    // Kind 1: a serialised result, shown when none is showing; kind 2: back
    // to the hall. After an exit request the scene leaves at once instead.
    void onReadySave(MoveAction action) override;

    // The result road: a queued result to the comparison and the panel.
    void gameOver(const Trandeck::Ans_Result& result);
    virtual void onCompairendCallBack(eng::Node* sender);
    virtual void onNextCallBack(eng::Ref* sender);

    // The deal's end: the hands are laid out and the arranging opens.
    virtual void SendPokerAminEnd(eng::Node* sender);
    // The own hand's drop callback (row arranging).
    void OnClickOutPoker(eng::Node* sender);
    void showCutLayer(bool show);

    void CleanAllInfo();
    void setAllVisiableFalse();
    void initFontName();
    void initSoundStauts();
    void moveOptionLayer(float duration, float x);
    void setTipsSelect(bool open);
    // A frame animation of "<name>.plist"; missing frames keep their time.
    static eng::ActionInterval* createFrameAnimation(const std::string& name, float frameTime, int count, int repeat);

    // The own player watches: a seat outside 0 to 3, or standing.
    bool isLooker() const;
    // isLooker() as it was at this hand's deal (true before any deal).
    bool isHandLooker() const { return m_handLooker; }
    int getGameState() const { return m_gameState; }
    bool isOptionOpen() const { return m_optionOpen; }
    int getLatestCoin() const { return m_latestCoin; }
    const std::deque<std::string>& getNotices() const { return m_notices; }
    const std::vector<PlayerPoker>& getDealt() const { return m_dealt; }
    const std::vector<int>& getHand() const { return m_hand; }

    void setExitRequested(bool on) { m_exitRequested = on; }
    bool isShowingResult() const { return m_showingResult; }
    void setShowingResult(bool on) { m_showingResult = on; }
    size_t pendingMoves() const { return m_moves.size(); }

    QLHoldPokerLayer* getHoldPokerLayer() const { return m_holdPoker; }
    QLOtherHoldPokerManagerLayer* getOtherHoldPoker() const { return m_otherHoldPoker; }
    QDealPokerAnim* getDealAnim() const { return m_dealAnim; }

    // Seats, players and the hand's edges (GameLayerSeats.cpp).
    void getTableInfo(Trandeck::Ans_OnEnterGame& snapshot) override;
    void setUserInfo(std::vector<PlayerInfo> seated, std::vector<PlayerInfo> lookers) override;
    void SetPlayerInfo(int viewSeat, PlayerInfo& info) override;
    void onSelfSitDown(PlayerInfo info) override;
    void onSelfStandup(PlayerInfo info) override;
    void onPlayerState(PlayerGeneralAction action) override;
    void ClearPlayerInfo(int viewSeat) override;
    // The seat heads' free-seat tap; sender is the seat-head layer.
    void onUserSitCallBack(eng::Node* sender);
    void displayCoinNickName();
    void showVipLevel();
    void displayGameInfo();
    // The pay offer of a goods record of the configuration (GameLayerTasks.cpp).
    virtual void onPay(int goodId, int count, const std::string& tips);
    // OK and Cancel of the higher-table dialog.
    void OnSelfGotoHighRoom(eng::Ref* sender);
    void onSelfChangeHighCancel(eng::Ref* sender);
    int getMySeatId() const { return m_mySeatId; }
    int getRequestedSeat() const { return m_requestedSeat; }
    // The scene's one dialog (now the higher-table offer) while it is the
    // scene's child, else null: a dialog that closed itself is gone.
    AlertDialogLayer* getDialog() const;
    static constexpr int kHighTableDialogTag = 135;
    static constexpr int kHighTableDialogZ = 100;

    // ---- Menus and the way out (GameLayerMenus.cpp) ----
    // Shuts the options panel at once when it is open.
    void CloseOption();
    void OnExitTableCallBack(eng::Ref* sender);
    void OnChangeTableCallBack(eng::Ref* sender);
    void OnStandupCallBack(eng::Ref* sender);
    static constexpr int kConfirmDialogTag = 104;
    static constexpr int kLeaveDialogZ = 602;
    static constexpr int kChangeDialogZ = 601;
    static constexpr int kOptionsTag = 102;
    static constexpr int kOptionsZ = 620;

    static constexpr int kMoveResult = 1;
    static constexpr int kMoveBackToHall = 2;

    // ---- Row arranging (GameLayerCut.cpp), hints and suggestions (GameLayerTips.cpp) ----
    // Rows 0, 1, 2 (the player's rows 1 to 3) hold 2, 3 and 3 cards.
    static constexpr int kRowCapacity[3] = {2, 3, 3};
    static constexpr int kRowFirstSlot[3] = {0, 2, 5};
    // The suggestion panels are children of the arranging panel tagged 345 to 349.
    static constexpr int kFirstGroupTag = 345;
    static constexpr int kGroupCount = 5;

    // Rebuilds the placed cards from the rows; row buttons and left cards follow.
    void onShowPockerItem();
    void CleanPockerItem(int first, int count);
    void onLeftCards();
    void setFirst(bool open);
    void setSecond(bool open);
    void setThird(bool open);
    void cleanAllPocker();
    // Highlights row 0, 1 or 2; any other value none.
    void onSetSelectPocker(int row);
    // The click callback of a placed card: it goes back to the hand.
    void onPockerClick(eng::Node* sender);
    // A seat has finished arranging: marked on the comparison layer, its
    // backs go; the own special hand empties the panel.
    void onUserCutOver(int seat, int type) override;
    void onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker snapshot) override;
    // The pick callback of a suggestion panel.
    void onPokerGroupSelect(eng::Node* sender);
    void onPockerTips();
    void resetTips();
    void showTips(int n);
    void setTipsBgPot(int n);
    void setTipsBgText(int n);

    const std::vector<int>& getLeftCards() const { return m_leftCards; }
    const std::vector<int>& getRow(int row) const { return m_rows[row]; }
    PockerItem* getPlacedItem(int slot) const;
    eng::Sprite* getSlotSprite(int slot) const;
    // The hint patterns of button k (0 single, 1 pair, 2 straight, 3 flush,
    // 4 straight flush, 5 three of a kind) and the index its next press takes.
    const std::vector<std::vector<int>>& getTipPatterns(int k) const { return m_tipPatterns[k]; }
    int getTipCounter(int k) const { return m_tipCounters[k]; }
    const Trandeck::Ans_SeatCutPoker& getSavedPatterns() const { return m_savedPatterns; }
    eng::Label* getTipsText() const { return m_tipsText; }
    const eng::Point& getTipsBgHome() const { return m_tipsBgHome; }

    // ---- Chat (GameLayerChat.cpp) ----
    // A received text or face of a seat id, shown above the seat.
    void StartShowChat(int seat, std::string text) override;
    void ShowExp(int seat, int face) override;
    // The chat panel's hidden command: the seat heads show player ids.
    void onChatCombineCallBack(eng::Node* sender);
    static constexpr int kChatPanelTag = 101;
    static constexpr int kChatPanelZ = 628;

    // Layout members (each checked before use).
    eng::RefPtr<DN_clock> m_clock;
    eng::RefPtr<DN_ScoreChange> m_scoreChange;
    eng::RefPtr<UserInfoLayer> m_allPlayer;
    eng::RefPtr<eng::Layer> m_pNextTurnLayer;
    eng::RefPtr<eng::Label> m_time;
    eng::RefPtr<eng::Label> m_paiShun;
    eng::RefPtr<eng::Sprite> m_win;
    eng::RefPtr<eng::MenuItem> m_pMenuItemTimeOpen;
    eng::RefPtr<ChatShowLayer> m_pChatShowLayer;
    eng::RefPtr<eng::Sprite> m_pTaskCoinOut;
    eng::RefPtr<eng::Layer> m_pCastLayer;
    eng::RefPtr<eng::LayerColor> m_pColorLayer;
    eng::RefPtr<eng::Label> m_pPlayerCoins;
    eng::RefPtr<eng::Label> m_pSysTimeLabel;
    eng::RefPtr<eng::Label> m_pPlayerNickNameLabel;
    eng::RefPtr<eng::Label> m_fate;
    eng::RefPtr<eng::Label> m_fate1;
    eng::RefPtr<eng::Label> m_LabelSceneName;
    eng::RefPtr<eng::Label> m_LabelWait;
    eng::RefPtr<eng::Node> m_pTaskNode;
    eng::RefPtr<eng::Sprite> m_pSpTimeClose;
    eng::RefPtr<eng::Sprite> m_pSpriteVIP;
    eng::RefPtr<eng::Layer> m_pCutPockerLayer;
    eng::RefPtr<eng::Layer> m_pgameInfoLayer;
    eng::RefPtr<eng::Menu> m_pMenuAct;
    eng::RefPtr<eng::Sprite> m_pCutPockerBg;
    eng::RefPtr<eng::Layer> m_Overlayer;
    eng::RefPtr<eng::Sprite> m_pPocker[8];
    eng::RefPtr<eng::MenuItem> m_pCleanItem[3];
    eng::RefPtr<eng::MenuItem> m_pCut[3];
    eng::RefPtr<eng::MenuItem> m_pBtnOkItem;
    eng::RefPtr<eng::Label> m_pBtnokText;
    eng::RefPtr<eng::MenuItem> m_singleMenuitem;
    eng::RefPtr<eng::MenuItem> m_pDuiziMenuitem;
    eng::RefPtr<eng::MenuItem> m_pShunziMenuitem;
    eng::RefPtr<eng::MenuItem> m_pTonghuaMenuitem;
    eng::RefPtr<eng::MenuItem> m_pTonghuashunMenuitem;
    eng::RefPtr<eng::MenuItem> m_pSanzhangMenuitem;
    eng::RefPtr<CompairLayer> m_pPockerLayer;
    eng::RefPtr<GameOverLayer> m_GameOverLayer;
    eng::RefPtr<eng::Layer> m_GameOptionLayer;
    eng::RefPtr<eng::Scale9Sprite> m_GameOption;
    eng::RefPtr<eng::Menu> m_pOptionMenu;
    eng::RefPtr<eng::Sprite> m_tipsnormal;
    eng::RefPtr<eng::Sprite> m_tipsselect;
    eng::RefPtr<eng::Label> m_pBtnText[3];
    int m_rowShown[3] = {-1, -1, -1};  // what setRowOpen last showed: 1 open, 0 clean, -1 nothing yet
    eng::RefPtr<eng::Node> m_pPokerTypeNode;
    eng::RefPtr<eng::Menu> m_pCutMenu;
    eng::RefPtr<eng::Sprite> m_pPockerSelect[3];
    eng::RefPtr<eng::Layer> TipsLayer;
    eng::RefPtr<eng::Scale9Sprite> TipsLayerBg;
    eng::RefPtr<eng::Menu> m_pTipsMenu;
    eng::RefPtr<eng::Scale9Sprite> m_pTipsBg;
    eng::RefPtr<eng::Sprite> m_pMoreCoinsLight;

protected:
    // A queued result (a serialised Trandeck::Ans_Result) starts its
    // comparison; false when it does not parse.
    bool takeResult(const std::string& data);
    void backToHall();

    // Handlers bound from the layout; the table's menus, tasks, chat, rows
    // and hints fill them in.
    void onChangeTableClick(eng::Ref* sender);
    void onStandUpClick(eng::Ref* sender);
    void onChatMsgClick(eng::Ref* sender);
    void OnGiftOpen(eng::Ref* sender);
    void onDuiJuClick(eng::Ref* sender);
    void OnExitTable(eng::Ref* sender);
    void onGameSetClick(eng::Ref* sender);
    void onMyBack(eng::Ref* sender);
    void onMoreCoins(eng::Ref* sender);
    void onClickCutPocker(eng::Ref* sender);

    // Row arranging and hints: the layout's handlers.
    void onCut0(eng::Ref* sender);
    void onCut1(eng::Ref* sender);
    void onCut2(eng::Ref* sender);
    void onClean0(eng::Ref* sender);
    void onClean1(eng::Ref* sender);
    void onClean2(eng::Ref* sender);
    void onSingleClick(eng::Ref* sender);
    void onDuiziClick(eng::Ref* sender);
    void onShunziClick(eng::Ref* sender);
    void onTonghuaClick(eng::Ref* sender);
    void onTonghuashunClick(eng::Ref* sender);
    void onSanzhangClick(eng::Ref* sender);
    void onTips(eng::Ref* sender);
    void onTips1(eng::Ref* sender);
    void onTips2(eng::Ref* sender);
    void onTips3(eng::Ref* sender);
    void onTips4(eng::Ref* sender);
    void onTips5(eng::Ref* sender);
    void onTips6(eng::Ref* sender);
    void onTips7(eng::Ref* sender);
    void onTips8(eng::Ref* sender);
    void onTips9(eng::Ref* sender);
    void onTips10(eng::Ref* sender);
    void onTips11(eng::Ref* sender);

    // Deferred screen work of the events.
    void updataUserInfo(float dt);
    void TastReq(float dt);
    void TastFinish(float dt);
    void GiftReq(float dt);
    void GiftGet(float dt);
    void updateTime(float dt);
    void updateGiftTime(float dt);
    void updateGonggao(float dt);

private:
    void handStart(bool takeFee);
    void showWaitNextTurn(bool show);
    void clearOtherBacks();
    void unhandled(const char* what);

    QLHoldPokerLayer* m_holdPoker = nullptr;                // child
    QLOtherHoldPokerManagerLayer* m_otherHoldPoker = nullptr;  // child
    QLOherShowHoldPokerManager* m_emptyHolder = nullptr;    // child
    QDealPokerAnim* m_dealAnim = nullptr;                   // child
    eng::RefPtr<eng::Label> m_tipsText;

    int m_gameState = 0;
    std::deque<MoveAction> m_moves;
    bool m_showingResult = false;
    bool m_droppingResults = false;
    bool m_exitRequested = false;
    bool m_optionOpen = false;
    bool m_optionDragging = false;
    bool m_handLooker = true;
    eng::Point m_dragStart;
    eng::Point m_tipsBgHome;

    std::vector<int> m_hand;
    std::vector<int> m_leftCards;
    std::vector<PlayerPoker> m_dealt;

    int m_latestCoin = 0;
    std::deque<std::string> m_notices;
    QueryMyTask m_task;
    FinishMyTask m_taskFinish;
    TimeGiftBQuery m_giftQuery;
    TimeGiftGiving m_giftGiving;

    // ---- Row arranging, hints and suggestions ----
    void cutRow(int row);
    void cleanRow(int row);
    void setRowOpen(int row, bool open);
    void refreshHand();
    void emptyArrangement();
    void removeGroups();
    void onHintPress(int k);
    std::vector<int> m_rows[3];
    std::map<int, eng::Sprite*> m_slotMap;    // bound members
    std::map<int, PockerItem*> m_placed;      // children of m_pCutPockerLayer
    std::vector<std::vector<int>> m_tipPatterns[6];
    int m_tipCounters[6] = {0, 0, 0, 0, 0, 0};
    Trandeck::Ans_SeatCutPoker m_savedPatterns;

    // Seats, players and the hand's edges (GameLayerSeats.cpp).
    // A kind-2 record: the higher-table offer (reason 4) or the hall.
    void ownPlayerLeft();
    // After a confirmed leave: back to the previous scene.
    void leaveAfterExit();
    int m_mySeatId = -1;
    int m_requestedSeat = -1;
    int m_timerCoin = 0;  // the count of the event that armed the 1 s timer
    DialogSlot m_dialog{this};  // the scene's one dialog (tags 104 and 135)
    // The scene's dialog replaced by a fresh one at z and tag (null: none read).
    AlertDialogLayer* openDialog(int z, int tag);

    // Menus: the confirmation dialog of leave, change and stand up; between
    // hands ok runs at once.
    void confirm(int z, int type, eng::SEL_MenuHandler ok, const std::string& key);
    static int ownCoin();

    // ---- Tasks, the time gift, the banner and pay offers (GameLayerTasks.cpp) ----
public:
    // The table task: its description waits for the banner; its result.
    void onSetpaixingTask(int fares, int coins, std::string name, std::string desc) override;
    void onFinishPaixingTask(int fares, int coins) override;
    void initGonggao();
    void initGiftNode();
    void setPtCoinOut();
    void showMoreCoins();
    void showGongGao();
    void showTask();
    void endTask(float duration);
    void showTaskLight();
    int getGiftSeconds() const { return m_giftSeconds; }
    bool hasPendingTask() const { return m_taskPending; }
    const std::string& getPendingTask() const { return m_taskText; }
    bool isBannerBusy() const { return m_bannerBusy; }
    bool isTaskBannerShown() const { return m_taskShown; }
    bool isTaskLightArmed() const { return m_taskLightArmed; }
    eng::Label* getGonggaoLabel() const { return m_gonggaoLabel; }
    eng::Node* getTaskBanner() const { return m_taskBanner; }
    eng::Label* getTaskLabel() const { return m_taskLabel; }
    eng::Node* getGiftNode() const { return m_giftNode; }
    static constexpr int kGiftNodeZ = 630;
    static constexpr int kGiftFlightTag = 610;

private:
    void forgetTask();
    void showGiftClock(bool counting);
    int m_giftSeconds = 0;
    std::string m_taskText;
    bool m_taskPending = false;
    bool m_bannerBusy = false;
    bool m_taskShown = false;
    bool m_taskLightArmed = false;
    eng::Point m_taskNodeHome;
    eng::Node* m_giftNode = nullptr;          // child
    eng::Node* m_castView = nullptr;          // child: the banner window
    eng::Label* m_gonggaoLabel = nullptr;     // in the banner window
    eng::Node* m_taskBanner = nullptr;        // in the banner window
    eng::Label* m_taskLabel = nullptr;        // in the task banner

    // The deal's hints, worked out in the frame after the deal's (the
    // panel they serve opens at the deal's end, which makes sure of them).
private:
    void tipsAfterDeal(float dt);
    void dueTips();
    bool m_tipsDue = false;
};
