#pragma once
// The hall's main screen (scene 2): the player panel, clock, online and mail
// counts, the announcement bar, the play types and the scene or table lists
// that start a scene, and the way to the side screens and the options. The
// offers, gifts and the match sign-up hook in through the operations marked
// below, which do nothing yet. Main thread only.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"
#include "core/ui/SceneTypes.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/AlertFirstPayLayer.h"
#include "lobbylayer/common/AlertQuitLayer.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/region/JinBiaoScreen.h"

class SenceItemLayer;
class TableItem;


class TableLayer : public BaseLayer,
                   public eng::LayoutSelectorResolver,
                   public eng::LayoutMemberAssigner,
                   public eng::ScrollViewDelegate {
public:
    ENG_CREATE_FUNC(TableLayer)
    ~TableLayer() override;
    // The picture "Hall/table/table.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/Table.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;
    void onGameEvent(int key, int eventId, void* data) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Layout handlers.
    void onMyCenterClick(eng::Ref* sender);
    void onMoreCoins(eng::Ref* sender);
    void onMyFare(eng::Ref* sender);
    void onShopClick(eng::Ref* sender);
    void onMyBack(eng::Ref* sender);
    void onRankClick(eng::Ref* sender);
    void onSettingClick(eng::Ref* sender);
    void onReturnClick(eng::Ref* sender);
    void onActClick(eng::Ref* sender);
    void onHelpClick(eng::Ref* sender);
    void onMoreGame(eng::Ref* sender);
    void onMsgHistoryClick(eng::Ref* sender);
    void onType1Click(eng::Ref* sender);
    void onType2Click(eng::Ref* sender);
    void onType3Click(eng::Ref* sender);
    void onJinBiaoPlayClick(eng::Ref* sender);

    // Tiles.
    void onSelectClick(eng::Ref* tile);
    void onSenceClick(eng::Ref* tile);
    void onLaisClick(eng::Ref* tile);

    void onQuickStart(int sceneId);
    void initSenceList(int type);
    void initTableList(int type);
    // The regions of a play type; false when a single one was started at
    // once, else the play-type tiles are hidden for the list.
    bool openPlayType(int type, std::vector<RegionInfo>& regions);
    void showTableErrorCode(int code);

    // Digits of a value, least significant first; a negative value is 0.
    static std::vector<int> getNumbers(int value);

    bool isTopLevel() const { return m_topLevel; }
    int getPlayTypeCount() const { return m_playTypeCount; }
    eng::ScrollView* getListView() const { return m_listView; }
    const std::map<int, SenceItemLayer*>& getSceneTiles() const { return m_sceneTiles; }
    const std::map<int, TableItem*>& getTableTiles() const { return m_tableTiles; }
    const std::deque<std::string>& getGongGaoHistory() const { return m_history; }
    size_t gongGaoQueueSize() const { return m_gongGaoQueue.size(); }
    eng::Label* getGongGaoLabel() const { return m_gongGaoLabel; }
    int getPageIndex() const { return m_pageIndex; }

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = 100;
    static constexpr int kListPriority = -129;
    static constexpr int kTableTilePriority = 10;
    static constexpr int kOptionTag = 103;
    static constexpr int kHistoryTag = 106;
    static constexpr int kPopupZ = 100;
    static constexpr int kListZ = 10;
    static constexpr size_t kHistoryMax = 30;

protected:
    void updateUserInfo(float dt);
    void updateTime(float dt);
    void updateGongGao(float dt);
    void onSenceFare(float dt);
    void onShowMailCount(float dt);
    void onMailCount(int total);
    void onScenePlayerNum(const ScenePlayerNum& counts);
    void initGongGao();
    void showGongGao();
    void endGongGao();
    void initPlayType();
    void initSenceItem();
    void showVipLevel();
    void showMoreGame();
    void showMoreCoins();

    // Offers, gifts and the match (filled by the hall offers).
    void onKeepLoginInfo(float dt);
    void onNewerSevenGive(float dt);
    void onNewerGive(float dt);
    void onKickshow(float dt);
    void protectEnter();
    void vipEnter();
    void openQuitOffer();
    void onFirstPayClose(eng::Ref* popup);
    void onKeepLoginAward(int amount);
    void onFareCount();
    void onMatchEvent(int eventId, void* data);

public:
    // ---- offers, gifts and the match sign-up
    void onFirstPay(eng::Ref* dialog);
    void onSecretShop(eng::Ref* dialog);
    void onProtectDialog(eng::Ref* dialog);
    void OnVip(eng::Ref* dialog);
    void onFreeCoinClick(eng::Ref* dialog);
    void onYouHuiDialogOK(eng::Ref* dialog);
    void removeQuitBack(eng::Ref* popup);
    void onJinBiaoBaoMingcallBack(eng::Ref* screen);
    void onJinBiaoCanclecallBack(eng::Ref* screen);
    // The server's day number, from the login's server time and the local clock.
    static long serverDayNow();
    AlertFirstPayLayer* getFirstPay() const { return m_firstPay.get(); }
    AlertQuitLayer* getQuitPopup() const { return m_quitPopup.get(); }
    JinBiaoScreen* getMatchScreen() const { return m_matchScreen.get(); }
    bool isKeepLoginAward() const { return m_keepLoginAward; }

    static constexpr int kDialogTag = 102;
    static constexpr int kQuitTag = 104;
    static constexpr int kNewGiveTag = 105;
    static constexpr int kSecretShopTag = 107;
    static constexpr int kSevenDaysTag = 1001;
    static constexpr int kLoginRewardTag = 1002;
    static constexpr int kMatchId = 10;

protected:
    void loadMatchCfg(float dt);
    void applyMatch(float dt);
    void cancleMatch(float dt);
    void waitMatchStart(float dt);
    void matchInfoReq(float dt);
    void updateJinBiaoNum(const MatchInfoStru& info);
    void initMatchTips();
    // Closes the sign-up screen unless the player waits; true when it was open.
    bool closeMatchScreen();
    void firstPayShrunk(eng::Node* popup);
    void openLoginPanel(const KeepLogin& keep);

private:
    // Lays the tiles out two a row in a new holder and shows it as the list view.
    void showList(const std::vector<eng::Node*>& tiles, const std::vector<eng::Size>& sizes);
    void removeListView();
    SenceItemLayer* makeSceneTile(const TableConfig& config);
    void gongGaoEnded(eng::Node* label);

    eng::RefPtr<eng::Layer> m_pRegionLayer;
    eng::RefPtr<eng::Label> m_pLabNickname;
    eng::RefPtr<eng::Label> m_pLabTime;
    eng::RefPtr<eng::Node> m_pRegionCount;
    eng::RefPtr<eng::Node> m_pCoin;
    eng::RefPtr<eng::Sprite> m_pHead;
    eng::RefPtr<eng::Layer> m_pMailLayer;
    eng::RefPtr<eng::Label> m_pMailCount;
    eng::RefPtr<eng::Layer> m_pCastLayer;
    eng::RefPtr<eng::Sprite> m_pSpriteMoreGame;
    eng::RefPtr<eng::Sprite> m_pSpriteLight;
    eng::RefPtr<eng::Sprite> m_pMoreCoinsLight;
    eng::RefPtr<eng::Sprite> m_pSpriteVIP;
    eng::RefPtr<eng::Sprite> m_pAliveBg;
    eng::RefPtr<eng::Layer> m_pPlayTypeLayer;
    eng::RefPtr<eng::Layer> m_pAutoPlayType;
    eng::RefPtr<eng::Node> m_pDidUdaFlag;

    bool m_topLevel = true;
    int m_playTypeCount = 0;
    eng::ScrollView* m_listView = nullptr;  // a child while shown
    std::map<int, SenceItemLayer*> m_sceneTiles;  // in the list view
    std::map<int, TableItem*> m_tableTiles;
    float m_pageWidthBase = 0;
    int m_pageIndex = 0;
    eng::Point m_dragLayerStart;
    eng::Point m_dragTouchStart;
    bool m_dragging = false;
    std::vector<SceneRemainFare> m_sceneFares;
    std::vector<GameMailCount> m_mailCounts;
    int m_mailTotal = 0;
    std::deque<std::string> m_gongGaoQueue;
    std::deque<std::string> m_history;
    eng::ScrollView* m_gongGaoView = nullptr;  // children
    eng::Layer* m_gongGaoHolder = nullptr;
    eng::Label* m_gongGaoLabel = nullptr;
    bool m_gongGaoIdle = true;
    // Held only while open.
    eng::RefPtr<AlertFirstPayLayer> m_firstPay;

    // ---- offers, gifts and the match sign-up
    bool m_firstPayShrinking = false;
    eng::RefPtr<AlertQuitLayer> m_quitPopup;
    bool m_keepLoginAward = false;
    eng::RefPtr<JinBiaoScreen> m_matchScreen;
    std::vector<MatchCfgStruct> m_matchCfgs;
    std::vector<std::string> m_matchTips;
    bool m_matchPending = false;
};
