#pragma once
// The table scene (scene 100) and the logic's scene interface. While it is
// in the scene the per-frame pump and the logic's drain run; results and
// the way back to the hall that the logic hands over wait for the scene's
// own per-frame step. Its own hand, the other seats' fans, the deal and the
// clock are its children for its whole life. Main thread only.
#include <deque>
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
class CompairLayer;
class DN_ScoreChange;
class GameOverLayer;
class DN_clock;
class QDealPokerAnim;
class QLHoldPokerLayer;
class QLOherShowHoldPokerManager;
class QLOtherHoldPokerManagerLayer;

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
    void onUserCutOver(int seat, int type) override;
    void gameOver(const Trandeck::Ans_Result& result);
    virtual void onCompairendCallBack(eng::Node* sender);
    virtual void onNextCallBack(eng::Ref* sender);
    void displayCoinNickName();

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

    static constexpr int kMoveResult = 1;
    static constexpr int kMoveBackToHall = 2;

    // Layout members (each checked before use).
    eng::RefPtr<DN_clock> m_clock;
    eng::RefPtr<DN_ScoreChange> m_scoreChange;
    eng::RefPtr<eng::Layer> m_allPlayer;
    eng::RefPtr<eng::Layer> m_pNextTurnLayer;
    eng::RefPtr<eng::Label> m_time;
    eng::RefPtr<eng::Label> m_paiShun;
    eng::RefPtr<eng::Sprite> m_win;
    eng::RefPtr<eng::MenuItem> m_pMenuItemTimeOpen;
    eng::RefPtr<eng::Layer> m_pChatShowLayer;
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
    void onHintClick(eng::Ref* sender);
    void onCleanClick(eng::Ref* sender);
    void onCutClick(eng::Ref* sender);
    void onTipsClick(eng::Ref* sender);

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
};
