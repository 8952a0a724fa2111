/*
 * Runs the table scene: it builds the hand, the other seats' cards and the deal animation in code,
 * binds the remaining parts from the layout, and connects them to the game logic while the scene
 * is shown. Game events are copied into members and handled a little later. Records of the hand go
 * into a queue that update empties in order, pausing while a result is on show. CleanAllInfo stops
 * a hand under way and blocks new records; onExit undoes what onEnter has registered and
 * scheduled.
 */
#include "Classes/GameLayer/GameLayer.h"

#include "Classes/CGameLogic.h"
#include "Classes/GConfig.h"
#include "Classes/GameLayer/ChatShowLayer.h"
#include "Classes/GameLayer/CompairItemLayer.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/DN_ScoreChange.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/GameOverItemLayer.h"
#include "Classes/GameLayer/GameOverLayer.h"
#include "Classes/GameLayer/QDealPokerAnim.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLOherShowHoldPokerManager.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/UserHeadItem.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "core/app/ScreenTable.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/config/GameSoundEff.h"
#include "core/config/LangUtil.h"
#include "core/manager/GameSDK.h"
#include "core/manager/ITable.h"
#include "core/platform/BaseGamePlat.h"
#include "core/res/GameResDown.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/FrameAnimation.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace {

constexpr int kPlatShowTable = 30;  // platform action: the table scene is shown ("1") or left ("0")
// Above the info and option layers, which initData puts at 500, and below TipsLayer at 621.
constexpr int kHandZ = 600;
constexpr int kHoldersZ = 20;
// Below the card holders, so dealt cards pass under them.
constexpr int kDealZ = 10;

std::string fontName() { return g_pLangUtil ? g_pLangUtil->getStr("HD_STR_FONT") : std::string(); }

}  // namespace

// Registers with the logic before the scene is entered; onEnter does so again, because onExit
// withdraws it.
GameLayer::GameLayer() {
    if (CGameLogic* logic = g_game.getGameLogic()) logic->setGameInter(this);
}

GameLayer::~GameLayer() {
    CGameLogic* logic = g_game.getGameLogic();
    // Another scene may have registered by now, and clearing the pointer without this test would
    // cut that one off.
    if (logic && logic->getGameInter() == this) logic->setGameInter(nullptr);
}

// Builds the parts that don't come from the layout. Without the own hand the scene can't work, so
// init fails, and later code such as CleanAllInfo uses m_holdPoker without a test.
bool GameLayer::init() {
    if (!BaseLayer::init()) return false;
    m_holdPoker = QLHoldPokerLayer::create(eng::Point(0, 0), eng::Point(0, 0));
    if (!m_holdPoker) return false;
    m_holdPoker->setHoldPoker(nullptr, 0);
    // Of the two selectors just the second is set, so the hand reports to OnClickOutPoker alone.
    m_holdPoker->setTarget(this, nullptr, eng::SEL_CallFuncN(&GameLayer::OnClickOutPoker));
    addChild(m_holdPoker, kHandZ);
    m_otherHoldPoker = QLOtherHoldPokerManagerLayer::create();
    addChild(m_otherHoldPoker, kHoldersZ);
    m_emptyHolder = QLOherShowHoldPokerManager::create();
    addChild(m_emptyHolder, kHoldersZ);
    m_dealAnim = QDealPokerAnim::create();
    addChild(m_dealAnim, kDealZ);
    m_optionOpen = false;
    return true;
}

// Tells the scene change which pictures to load ahead and which function then builds the scene.
ScenePreload GameLayer::getPreLoad() {
    ENG_LOG("%s enter", "getPreLoad");
    ScenePreload preload;
    preload.pictures = ScreenTable::picturesOf(100);
    preload.creator = &GameLayer::preLoad;
    return preload;
}

// Maps class names in the layout file to loaders. The reader can't build a custom node whose name
// is not registered here, and the name must match the layout's, not the C++ class: "CompairItem"
// stands for CompairItemLayer.
eng::NodeLoaderLibrary* GameLayer::newLoaderLibrary() {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("Clock", DN_clockLoader::loader());
    lib->registerNodeLoader("ScoreChange", DN_ScoreChangeLoader::loader());
    lib->registerNodeLoader("UserInfoLayer", UserInfoLayerLoader::loader());
    lib->registerNodeLoader("UserHeadItem", UserHeadItemLoader::loader());
    // The comparison and the result panel.
    lib->registerNodeLoader("CompairLayer", CompairLayerLoader::loader());
    lib->registerNodeLoader("CompairItem", CompairItemLoader::loader());
    lib->registerNodeLoader("GameOverLayer", GameOverLayerLoader::loader());
    lib->registerNodeLoader("GameOverItem", GameOverItemLoader::loader());
    // The chat bubbles.
    lib->registerNodeLoader("ChatShowLayer", ChatShowLayerLoader::loader());
    lib->registerNodeLoader("ChatShowItemLayer", ChatShowItemLayerLoader::loader());
    return lib;
}

std::string GameLayer::layoutFile() { return g_strCcb + "DN_newGame.ccbi"; }

eng::Node* GameLayer::preLoad() { return readScene<GameLayer>(); }

// Brings the scene to its starting state on each entry: requests first, then the data and texts,
// then the logic and the timers. What is registered or scheduled here has its counterpart in
// onExit, so keep the two in step.
void GameLayer::onEnter() {
    BaseLayer::onEnter();
    g_lobby.setUpdateGameSDK(true);
    setTouchEnabled(true);
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(kPlatShowTable, "1");
    if (m_pCutPockerLayer) m_pCutPockerLayer->setVisible(false);
    CGameLogic* logic = g_game.getGameLogic();
    // A missing logic gives a null table, so one test covers both.
    if (ITable* table = logic ? logic->getTable() : nullptr) {
        table->reqTimeGift();
        table->reqGameTask();
    }
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->getGameManager()->reqMyFare();
    // Created once and kept for later entries.
    if (!g_pGameInfoConfig) g_pGameInfoConfig = new GConfig();
    initGonggao();
    initData();
    initFontName();
    initGiftNode();
    showVipLevel();
    if (logic) {
        // Comes after initData, so the parts are reset before the logic's loop is switched on.
        logic->setGameInter(this);
        logic->SetLoop(true);
    }
    // Called by hand once, because the schedule fires for the first time after 60 s.
    updateTime(0);
    schedule(schedule_selector(GameLayer::updateTime), 60.f);
    schedule(schedule_selector(GameLayer::updateGiftTime), 1.f);
    schedule(schedule_selector(GameLayer::updateGonggao), 1.f);
    initSoundStauts();
    setPtCoinOut();
    showMoreCoins();
    // Starts the per-frame update, which takes the records from m_moves.
    scheduleUpdate();
}

void GameLayer::onExit() {
    setTouchEnabled(false);
    // A touch under way is not delivered any more: its drag ends here.
    if (m_optionDragging) {
        // The flag is cleared before the panel is moved, so the drag counts as over and can't go
        // on at the next entry.
        m_optionDragging = false;
        moveOptionLayer(0, 0);
    }
    if (CGameLogic* logic = g_game.getGameLogic()) {
        // Withdraws just this scene; a scene entered in the meantime keeps its registration.
        if (logic->getGameInter() == this) logic->setGameInter(nullptr);
        logic->SetLoop(false);
    }
    unschedule(schedule_selector(GameLayer::updateTime));
    unschedule(schedule_selector(GameLayer::updateGiftTime));
    unschedule(schedule_selector(GameLayer::updateGonggao));
    unscheduleUpdate();
    GameSoundEff::Instance()->stopBgMusic(false);
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(kPlatShowTable, "0");
    BaseLayer::onExit();
}

// Called by the layout reader for each named node. A member the layout doesn't contain stays null,
// which is why the other methods test these pointers before use. The result is false for a name
// that no line matches.
bool GameLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_clock", DN_clock*, m_clock);
    BIND_MEMBER(this, "m_scoreChange", DN_ScoreChange*, m_scoreChange);
    BIND_MEMBER(this, "m_allPlayer", UserInfoLayer*, m_allPlayer);
    BIND_MEMBER(this, "m_pNextTurnLayer", eng::Layer*, m_pNextTurnLayer);
    BIND_MEMBER(this, "m_time", eng::Label*, m_time);
    BIND_MEMBER(this, "m_paiShun", eng::Label*, m_paiShun);
    BIND_MEMBER(this, "m_win", eng::Sprite*, m_win);
    BIND_MEMBER(this, "m_pMenuItemTimeOpen", eng::MenuItem*, m_pMenuItemTimeOpen);
    BIND_MEMBER(this, "m_pChatShowLayer", ChatShowLayer*, m_pChatShowLayer);
    BIND_MEMBER(this, "m_pTaskCoinOut", eng::Sprite*, m_pTaskCoinOut);
    BIND_MEMBER(this, "m_pCastLayer", eng::Layer*, m_pCastLayer);
    BIND_MEMBER(this, "m_pColorLayer", eng::LayerColor*, m_pColorLayer);
    BIND_MEMBER(this, "m_pPlayerCoins", eng::Label*, m_pPlayerCoins);
    BIND_MEMBER(this, "m_pSysTimeLabel", eng::Label*, m_pSysTimeLabel);
    BIND_MEMBER(this, "m_pPlayerNickNameLabel", eng::Label*, m_pPlayerNickNameLabel);
    BIND_MEMBER(this, "m_fate", eng::Label*, m_fate);
    BIND_MEMBER(this, "m_fate1", eng::Label*, m_fate1);
    BIND_MEMBER(this, "m_LabelSceneName", eng::Label*, m_LabelSceneName);
    BIND_MEMBER(this, "m_LabelWait", eng::Label*, m_LabelWait);
    BIND_MEMBER(this, "m_pTaskNode", eng::Node*, m_pTaskNode);
    BIND_MEMBER(this, "m_pSpTimeClose", eng::Sprite*, m_pSpTimeClose);
    BIND_MEMBER(this, "m_pSpriteVIP", eng::Sprite*, m_pSpriteVIP);
    BIND_MEMBER(this, "m_pCutPockerLayer", eng::Layer*, m_pCutPockerLayer);
    BIND_MEMBER(this, "m_pgameInfoLayer", eng::Layer*, m_pgameInfoLayer);
    BIND_MEMBER(this, "m_pMenuAct", eng::Menu*, m_pMenuAct);
    BIND_MEMBER(this, "m_pCutPockerBg", eng::Sprite*, m_pCutPockerBg);
    BIND_MEMBER(this, "m_Overlayer", eng::Layer*, m_Overlayer);
    // Numbered layout names fill an array by index: "m_pPocker3" goes to m_pPocker[3]. A new
    // element needs its own line here.
    BIND_MEMBER(this, "m_pPocker0", eng::Sprite*, m_pPocker[0]);
    BIND_MEMBER(this, "m_pPocker1", eng::Sprite*, m_pPocker[1]);
    BIND_MEMBER(this, "m_pPocker2", eng::Sprite*, m_pPocker[2]);
    BIND_MEMBER(this, "m_pPocker3", eng::Sprite*, m_pPocker[3]);
    BIND_MEMBER(this, "m_pPocker4", eng::Sprite*, m_pPocker[4]);
    BIND_MEMBER(this, "m_pPocker5", eng::Sprite*, m_pPocker[5]);
    BIND_MEMBER(this, "m_pPocker6", eng::Sprite*, m_pPocker[6]);
    BIND_MEMBER(this, "m_pPocker7", eng::Sprite*, m_pPocker[7]);
    BIND_MEMBER(this, "m_pCleanItem0", eng::MenuItem*, m_pCleanItem[0]);
    BIND_MEMBER(this, "m_pCleanItem1", eng::MenuItem*, m_pCleanItem[1]);
    BIND_MEMBER(this, "m_pCleanItem2", eng::MenuItem*, m_pCleanItem[2]);
    BIND_MEMBER(this, "m_pCut0", eng::MenuItem*, m_pCut[0]);
    BIND_MEMBER(this, "m_pCut1", eng::MenuItem*, m_pCut[1]);
    BIND_MEMBER(this, "m_pCut2", eng::MenuItem*, m_pCut[2]);
    BIND_MEMBER(this, "m_pBtnOkItem", eng::MenuItem*, m_pBtnOkItem);
    BIND_MEMBER(this, "m_pBtnokText", eng::Label*, m_pBtnokText);
    BIND_MEMBER(this, "m_singleMenuitem", eng::MenuItem*, m_singleMenuitem);
    BIND_MEMBER(this, "m_pDuiziMenuitem", eng::MenuItem*, m_pDuiziMenuitem);
    BIND_MEMBER(this, "m_pShunziMenuitem", eng::MenuItem*, m_pShunziMenuitem);
    BIND_MEMBER(this, "m_pTonghuaMenuitem", eng::MenuItem*, m_pTonghuaMenuitem);
    BIND_MEMBER(this, "m_pTonghuashunMenuitem", eng::MenuItem*, m_pTonghuashunMenuitem);
    BIND_MEMBER(this, "m_pSanzhangMenuitem", eng::MenuItem*, m_pSanzhangMenuitem);
    BIND_MEMBER(this, "m_pPockerLayer", CompairLayer*, m_pPockerLayer);
    BIND_MEMBER(this, "m_GameOverLayer", GameOverLayer*, m_GameOverLayer);
    BIND_MEMBER(this, "m_GameOptionLayer", eng::Layer*, m_GameOptionLayer);
    BIND_MEMBER(this, "m_GameOption", eng::Scale9Sprite*, m_GameOption);
    BIND_MEMBER(this, "m_pOptionMenu", eng::Menu*, m_pOptionMenu);
    BIND_MEMBER(this, "m_tipsnormal", eng::Sprite*, m_tipsnormal);
    BIND_MEMBER(this, "m_tipsselect", eng::Sprite*, m_tipsselect);
    BIND_MEMBER(this, "m_pBtnText0", eng::Label*, m_pBtnText[0]);
    BIND_MEMBER(this, "m_pBtnText1", eng::Label*, m_pBtnText[1]);
    BIND_MEMBER(this, "m_pBtnText2", eng::Label*, m_pBtnText[2]);
    BIND_MEMBER(this, "m_pPokerTypeNode", eng::Node*, m_pPokerTypeNode);
    BIND_MEMBER(this, "m_pCutMenu", eng::Menu*, m_pCutMenu);
    BIND_MEMBER(this, "m_pPockerSelect0", eng::Sprite*, m_pPockerSelect[0]);
    BIND_MEMBER(this, "m_pPockerSelect1", eng::Sprite*, m_pPockerSelect[1]);
    BIND_MEMBER(this, "m_pPockerSelect2", eng::Sprite*, m_pPockerSelect[2]);
    BIND_MEMBER(this, "TipsLayer", eng::Layer*, TipsLayer);
    BIND_MEMBER(this, "TipsLayerBg", eng::Scale9Sprite*, TipsLayerBg);
    BIND_MEMBER(this, "m_pTipsMenu", eng::Menu*, m_pTipsMenu);
    BIND_MEMBER(this, "m_pTipsBg", eng::Scale9Sprite*, m_pTipsBg);
    BIND_MEMBER(this, "m_pMoreCoinsLight", eng::Sprite*, m_pMoreCoinsLight);
    return false;
}

// Connects the button names in the layout to methods. Some differ, as "panshuClick" calls
// onDuiJuClick, so renaming a method doesn't change the layout but renaming a layout entry needs a
// change here. An unknown name gives null.
eng::SEL_MenuHandler GameLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onChangeTableClick", GameLayer::onChangeTableClick);
    BIND_MENU_HANDLER(this, "onStandUpClick", GameLayer::onStandUpClick);
    BIND_MENU_HANDLER(this, "chatClick", GameLayer::onChatMsgClick);
    BIND_MENU_HANDLER(this, "getMoneyClick", GameLayer::OnGiftOpen);
    BIND_MENU_HANDLER(this, "panshuClick", GameLayer::onDuiJuClick);
    BIND_MENU_HANDLER(this, "gameBackClick", GameLayer::OnExitTable);
    BIND_MENU_HANDLER(this, "voiceCtlClick", GameLayer::onGameSetClick);
    BIND_MENU_HANDLER(this, "onBagClick", GameLayer::onMyBack);
    BIND_MENU_HANDLER(this, "onMoreCoinClick", GameLayer::onMoreCoins);
    BIND_MENU_HANDLER(this, "onClickCutPocker", GameLayer::onClickCutPocker);
    BIND_MENU_HANDLER(this, "onSingleClick", GameLayer::onSingleClick);
    BIND_MENU_HANDLER(this, "onDuiziClick", GameLayer::onDuiziClick);
    BIND_MENU_HANDLER(this, "onShunziClick", GameLayer::onShunziClick);
    BIND_MENU_HANDLER(this, "onTonghuaClick", GameLayer::onTonghuaClick);
    BIND_MENU_HANDLER(this, "onTonghuashunClick", GameLayer::onTonghuashunClick);
    BIND_MENU_HANDLER(this, "onSanzhangClick", GameLayer::onSanzhangClick);
    BIND_MENU_HANDLER(this, "onClean0", GameLayer::onClean0);
    BIND_MENU_HANDLER(this, "onClean1", GameLayer::onClean1);
    BIND_MENU_HANDLER(this, "onClean2", GameLayer::onClean2);
    BIND_MENU_HANDLER(this, "onCut0", GameLayer::onCut0);
    BIND_MENU_HANDLER(this, "onCut1", GameLayer::onCut1);
    BIND_MENU_HANDLER(this, "onCut2", GameLayer::onCut2);
    BIND_MENU_HANDLER(this, "onTips", GameLayer::onTips);
    BIND_MENU_HANDLER(this, "onTips1", GameLayer::onTips1);
    BIND_MENU_HANDLER(this, "onTips2", GameLayer::onTips2);
    BIND_MENU_HANDLER(this, "onTips3", GameLayer::onTips3);
    BIND_MENU_HANDLER(this, "onTips4", GameLayer::onTips4);
    BIND_MENU_HANDLER(this, "onTips5", GameLayer::onTips5);
    BIND_MENU_HANDLER(this, "onTips6", GameLayer::onTips6);
    BIND_MENU_HANDLER(this, "onTips7", GameLayer::onTips7);
    BIND_MENU_HANDLER(this, "onTips8", GameLayer::onTips8);
    BIND_MENU_HANDLER(this, "onTips9", GameLayer::onTips9);
    BIND_MENU_HANDLER(this, "onTips10", GameLayer::onTips10);
    BIND_MENU_HANDLER(this, "onTips11", GameLayer::onTips11);
    return nullptr;
}

// Resets the layout's parts and ties their callbacks to this scene. It runs on each entry, after
// the members are bound, so steps that add something must allow for a repeat.
void GameLayer::initData() {
    if (m_pTipsBg) {
        m_tipsBgHome = m_pTipsBg->getPosition();
        // A repeated entry would otherwise put a second label on top of the old one.
        if (m_tipsText) m_tipsText->removeFromParent();
        m_tipsText = eng::Label::create("", "", 16, eng::Size(150, 70), eng::TextHAlignment::CENTER,
                                        eng::TextVAlignment::CENTER);
        m_tipsText->setAnchorPoint(eng::Point(0, 0));
        m_tipsText->setPosition(0, 0);
        m_tipsText->setColor(eng::Color3B(255, 255, 255));
        m_pTipsBg->addChild(m_tipsText, 20);
        m_tipsText->setVisible(true);
    }
    if (TipsLayer) TipsLayer->setVisible(false);
    // -1 stands for no selected card.
    onSetSelectPocker(-1);
    if (m_paiShun) m_paiShun->setString("");
    if (m_pgameInfoLayer) m_pgameInfoLayer->setZOrder(500);
    // Must lie above the hand at 600, or the cards would cover the tips.
    if (TipsLayer) TipsLayer->setZOrder(621);
    setTipsSelect(false);
    if (m_Overlayer) m_Overlayer->setVisible(false);
    if (m_GameOptionLayer) {
        m_GameOptionLayer->setZOrder(500);
        m_optionOpen = false;
        m_GameOptionLayer->setVisible(false);
        float w = m_GameOption ? m_GameOption->getContentSize().width : 0.f;
        // Parks the closed panel just outside the left edge: a panel 300 wide goes to x -300.
        m_GameOptionLayer->setPosition(-w, 0);
        if (m_tipsselect) m_tipsselect->setZOrder(500);
        if (m_tipsnormal) m_tipsnormal->setZOrder(500);
    }
    CGameLogic* logic = g_game.getGameLogic();
    if (m_allPlayer) m_allPlayer->setCallBack(this, eng::SEL_CallFuncN(&GameLayer::onUserSitCallBack));
    // Fills just the slots that have no entry yet, so a repeated entry keeps the existing ones.
    for (int slot = 0; slot < 8; ++slot)
        if (!m_slotMap.count(slot)) m_slotMap[slot] = m_pPocker[slot];
    // Called by the comparison as its last step, after shots, shoot-all and special hands.
    if (m_pPockerLayer) m_pPockerLayer->setCallBack(this, eng::SEL_CallFuncN(&GameLayer::onCompairendCallBack));
    if (m_GameOverLayer)
        m_GameOverLayer->setCallBack(this, menu_selector(GameLayer::onNextCallBack), menu_selector(GameLayer::OnExitTable));
    cleanAllPocker();
    m_latestCoin = 0;
    // Drops a coin update still waiting from event 103, as the coin value it would use was just
    // set to 0.
    unschedule(schedule_selector(GameLayer::updataUserInfo));
    m_taskLightArmed = true;
    if (m_allPlayer && logic && logic->getSeeID()) m_allPlayer->setSeeID();
    // DN_ScoreChange doesn't move its labels without a logic.
    if (m_scoreChange) m_scoreChange->setGameLogic(logic);
    if (g_pGameConfig && m_LabelSceneName && logic) {
        // Without a table or a config for its scene the label keeps the text it has.
        const TableConfig* config = nullptr;
        if (ITable* table = logic->getTable()) config = g_pGameConfig->getTableConfig(table->getTableInfo().senceId);
        if (config) {
            m_LabelSceneName->setFontName(fontName());
            m_LabelSceneName->setString(config->desc);
        }
    }
    eng::Size win = eng::Director::getInstance()->getWinSize();
    if (m_clock) m_clock->setPosition(win.width * 0.5f, win.height * 0.5f);
}

void GameLayer::initFontName() {
    std::string font = fontName();
    if (m_LabelSceneName) m_LabelSceneName->setFontName(font);
    for (int i = 0; i < 3; ++i)
        if (m_pBtnText[i]) m_pBtnText[i]->setFontName(font);
}

// Volumes are set before the music starts, so it begins at the saved level; a player without saved
// values gets 0.5 for both.
void GameLayer::initSoundStauts() {
    GameInfoSave* saved = GameInfoSave::instance();
    GameSoundEff* sound = GameSoundEff::Instance();
    sound->setEffectsVolume(saved->getFloatForKey("EffectsVol", 0.5f));
    sound->setBackgroundMusicVolume(saved->getFloatForKey("BGMusicVol", 0.5f));
    int gameId = g_pGameConfig ? g_pGameConfig->getGameID() : 0;
    sound->playBgMusic(GameResDown::getResPath(gameId) + "sound/game_bg.mp3", true);
}

// Despite its name it hides just the clock, the score labels and the win picture.
void GameLayer::setAllVisiableFalse() {
    if (m_clock) m_clock->setVisible(false);
    if (m_scoreChange) m_scoreChange->setAllVisable(false);
    if (m_win) m_win->setVisible(false);
}

// Breaks off the current hand, whatever stage it is in. With m_droppingResults set, onReadySave
// discards new records, and with m_showingResult set, update takes none, so the table stays idle
// until both flags are cleared again.
void GameLayer::CleanAllInfo() {
    m_gameState = 5;
    forgetTask();
    if (m_pColorLayer) m_pColorLayer->setVisible(false);
    m_droppingResults = true;
    if (m_Overlayer) m_Overlayer->setVisible(false);
    if (m_pPockerLayer) {
        // The comparison's steps are actions of its layer; stopping them first keeps a late step
        // from showing something on the cleared seats. Its end callback doesn't come either.
        m_pPockerLayer->stopAllActions();
        m_pPockerLayer->resetData();
    }
    if (m_allPlayer) m_allPlayer->clearBanker();
    if (m_clock) m_clock->setVisible(false);
    if (m_pCutPockerLayer) showCutLayer(false);
    m_holdPoker->setHoldPoker(nullptr, 0);
    removeGroups();
    onSetSelectPocker(-1);
    // Ends the running deal before its state is reset, so no step of it works on reset data.
    m_dealAnim->cleanup();
    m_dealAnim->Reset();
    m_dealAnim->setVisible(false);
    clearOtherBacks();
    m_showingResult = true;
    // Waiting records belong to the hand just dropped; a waiting return to the hall goes with
    // them.
    m_moves.clear();
}

eng::ActionInterval* GameLayer::createFrameAnimation(const std::string& name, float frameTime, int count,
                                                     int repeat) {
    return eng::createFrameAnimation(name, frameTime, count, repeat);
}

// The event id decides the type behind data, so each case casts to its own struct. Contents are
// copied before the handler is scheduled, as the pointer may not outlive this call. If the same
// event comes twice before its handler runs, the later copy replaces the first.
void GameLayer::onGameEvent(int key, int eventId, void* data) {
    BaseLayer::onGameEvent(key, eventId, data);
    switch (eventId) {
    case 103:
        // Takes the new coin value now but shows it after a second.
        if (auto* info = static_cast<UserInfo*>(data)) {
            m_latestCoin = info->gameInfo.coin;
            m_timerCoin = info->gameInfo.coin;
            scheduleOnce(schedule_selector(GameLayer::updataUserInfo), 1.f);
        }
        break;
    // Notices of types 1 and 3 are queued; others are ignored.
    case 115:
        if (auto* notice = static_cast<NotifyStru*>(data))
            if (notice->type == 1 || notice->type == 3) m_notices.push_back(notice->msg);
        break;
    case 116:
        if (data) {
            m_task = *static_cast<QueryMyTask*>(data);
            // A delay of 0 means the next frame, outside the sender's call.
            scheduleOnce(schedule_selector(GameLayer::TastReq), 0);
        }
        break;
    case 117:
        if (data) {
            m_taskFinish = *static_cast<FinishMyTask*>(data);
            scheduleOnce(schedule_selector(GameLayer::TastFinish), 0);
        }
        break;
    case 118:
        if (data) {
            m_giftQuery = *static_cast<TimeGiftBQuery*>(data);
            scheduleOnce(schedule_selector(GameLayer::GiftReq), 0);
        }
        break;
    case 119:
        if (data) {
            m_giftGiving = *static_cast<TimeGiftGiving*>(data);
            scheduleOnce(schedule_selector(GameLayer::GiftGet), 0);
        }
        break;
    default:
        break;
    }
}

// Receives one record from the logic. A requested exit comes first: the scene leaves and the
// record is lost. While results are dropped the queue is emptied as well; otherwise the record
// waits behind the earlier ones.
void GameLayer::onReadySave(MoveAction action) {
    if (m_exitRequested) {
        leaveAfterExit();
        return;
    }
    if (m_droppingResults) {
        m_moves.clear();
        return;
    }
    m_moves.push_back(action);
}

// Every record waits while a result is shown, so a departure behind a
// result comes after its comparison.
void GameLayer::update(float) {
    // Both conditions are tested again after each record, so one that sets m_showingResult stops
    // the loop and those behind it stay queued.
    while (!m_moves.empty() && !m_showingResult) {
        // Copied and removed before it is handled, so the handler may change or clear the queue. A
        // result that takeResult refuses is therefore not tried again.
        MoveAction action = m_moves.front();
        m_moves.pop_front();
        if (action.kind == kMoveResult) {
            if (!takeResult(action.data)) break;  // the next one on the next frame
        } else if (action.kind == kMoveBackToHall) {
            ownPlayerLeft();
        }
    }
}

// Clears the logic's table data first, so the scene that follows doesn't start with the old hand,
// then replaces this scene.
void GameLayer::backToHall() {
    if (CGameLogic* logic = g_game.getGameLogic()) logic->ClearInfo();
    SceneChange change;
    change.type = SCENE_REPLACE;
    change.layerId = 2;
    change.action = ACTION_LEFT;
    SceneControl::instance()->changeScene(change);
}

// Handlers and deferred work the table's other parts fill in.
void GameLayer::unhandled(const char* what) { ENG_LOG("GameLayer %s", what); }
