/*
 * Entering the screen fills its panels from the manager, starts its timers and builds either
 * play-type tiles or, with one type or none, the scene list at once. A press on a tile leads
 * through openPlayType to a new list, and a press there ends in onQuickStart. Server events arrive
 * in onGameEvent, which stores the data and mostly leaves the drawing to a scheduled call. The
 * tile maps hold plain pointers into the current list view, so they must be emptied or refilled
 * whenever that view goes. m_topLevel decides whether going back closes a list or offers to quit.
 */
#include "lobbylayer/region/TableLayer.h"

#include <cmath>

#include "core/app/Lobby.h"
#include "core/app/ScreenTable.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/IGameManager.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/SceneControl.h"
#include "core/util/Util.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "lobbylayer/common/AliveLabels.h"
#include "lobbylayer/common/MsgHistoryLayer.h"
#include "lobbylayer/common/ScreenLoader.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/gameset/OptionLayer.h"
#include "lobbylayer/region/JinBiaoScreen.h"
#include "lobbylayer/region/RegionItem.h"
#include "lobbylayer/region/SenceItemLayer.h"
#include "lobbylayer/region/TableItem.h"

namespace {

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// The side screens differ only in the scene number passed here. The hall is replaced, not kept
// underneath, so coming back builds it again.
void forward(int sceneId) { SceneControl::instance()->changeScene({SCENE_REPLACE, sceneId, ACTION_RIGHT}); }

// The drag area of the region layer, in the screen's coordinates.
const eng::Rect kDragArea(0, 200, 960, 300);

}  // namespace

ScenePreload TableLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures = ScreenTable::picturesOf(2);
    preload.creator = &TableLayer::preLoad;
    return preload;
}

eng::Node* TableLayer::preLoad() { return readScreen<TableLayer>("TableLayer", g_strHallCcb + "Table.ccbi"); }

TableLayer::~TableLayer() = default;

// ---- entering and leaving

void TableLayer::onEnter() {
    // The base class enters first; the calls after it add children, timers and touch settings to a
    // node that is already entered.
    BaseLayer::onEnter();
    onShowVipGive();
    if (IGameManager* m = manager()) m->reqGameRemainFare();
    initGongGao();
    initPlayType();
    if (IGameManager* m = manager()) onScenePlayerNum(m->getScenePlayerNum());
    schedule(schedule_selector(TableLayer::updateTime), 1.f);
    schedule(schedule_selector(TableLayer::updateGongGao), 1.f);
    if (IGameManager* m = manager()) m->reqMailCount();
    // Only a layout without this node runs the two newcomer gifts. Each is called once directly,
    // so its state is right at once instead of after the first timer interval.
    if (!m_pDidUdaFlag) {
        onNewerSevenGive(0);
        schedule(schedule_selector(TableLayer::onNewerSevenGive), 1.f);
        onNewerGive(0);
        schedule(schedule_selector(TableLayer::onNewerGive), 0.5f);
    }
    schedule(schedule_selector(TableLayer::onKeepLoginInfo), 1.f);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The mail badge stays hidden until a count arrives with event 206 and onMailCount finds at
    // least one mail.
    if (m_pMailLayer) m_pMailLayer->setVisible(false);
    updateUserInfo(0);
    showMoreGame();
    showMoreCoins();
    scheduleOnce(schedule_selector(TableLayer::onKickshow), 0.5f);
    protectEnter();
    vipEnter();
    // Visibility is set apart from the fade that showMoreGame started: the action changes only the
    // opacity, so a hidden picture stays hidden while it runs.
    if (m_pSpriteMoreGame) m_pSpriteMoreGame->setVisible(g_lobby.isExitMoreGame());
}

void TableLayer::onExit() {
    BaseLayer::onExit();
    unschedule(schedule_selector(TableLayer::updateTime));
    unschedule(schedule_selector(TableLayer::updateGongGao));
    setKeypadEnabled(false);
}

// ---- events

void TableLayer::onGameEvent(int key, int eventId, void* data) {
    BaseLayer::onGameEvent(key, eventId, data);
    switch (eventId) {
    // The refresh is scheduled with no delay rather than called here, so the panel is redrawn from
    // the scheduler and not in the middle of the event's delivery.
    case 103: scheduleOnce(schedule_selector(TableLayer::updateUserInfo), 0); break;
    // For this event and for 111 the pointer itself carries the number; it is not an address and
    // must not be followed.
    case 107: showTableErrorCode(static_cast<int>(reinterpret_cast<intptr_t>(data))); break;
    case 110: scheduleOnce(schedule_selector(TableLayer::onKeepLoginInfo), 0); break;
    case 111: onKeepLoginAward(static_cast<int>(reinterpret_cast<intptr_t>(data))); break;
    case 115:
        // Only messages of types 1 and 3 reach the announcement bar; others are dropped here. The
        // text is copied into the queue, since it is shown later by updateGongGao.
        if (const auto* n = static_cast<const NotifyStru*>(data))
            if (n->type == 1 || n->type == 3) m_gongGaoQueue.push_back(n->msg);
        break;
    case 124: onFareCount(); break;
    case 126:
        // The whole list is copied, because onSenceFare reads it half a second later and again for
        // each list opened afterwards. An event without data keeps the former fares and still
        // refreshes the tiles.
        if (data) m_sceneFares = *static_cast<const std::vector<SceneRemainFare>*>(data);
        scheduleOnce(schedule_selector(TableLayer::onSenceFare), 0.5f);
        break;
    case 206:
        // The counts are stored before the deferred display. With a null payload the last known
        // total is shown again.
        if (const auto* c = static_cast<const GameMailCountMsg*>(data)) {
            m_mailCounts = c->counts;
            m_mailTotal = c->total;
        }
        scheduleOnce(schedule_selector(TableLayer::onShowMailCount), 0);
        break;
    case 209: g_lobby.setFirstLogin(false); break;
    case 500:
    case 501:
    case 504:
    case 509:
    case 510: onMatchEvent(eventId, data); break;
    default: break;
    }
}

// Turns a match error code into a text key for a short notice. A code that is not listed shows
// nothing, so a new one needs its own case.
void TableLayer::showTableErrorCode(int code) {
    const char* key = nullptr;
    switch (code) {
    case -107001: key = "ERRMATCHHASAPPLYED"; break;
    case -107002: key = "ERRMATCHHASNOTAPPLY"; break;
    case -107004: key = "ERRMATCHAPPLYCOINNOTENOUGH"; break;
    case -107005: key = "ERRMATCHNOTWORKINGONTHESERVER"; break;
    case -107007: key = "ERRMATCHENTERCOINNOTENOUGH"; break;
    default: return;
    }
    toastKey(key);
}

// ---- player panel, clock, counts

std::vector<int> TableLayer::getNumbers(int value) {
    // Zero needs this case as well: the loop below would give it no digits and nothing would be
    // drawn. For 1205 the loop yields 5, 0, 2, 1, which is why the callers that place pictures
    // walk the result backwards.
    if (value <= 0) return {0};
    std::vector<int> digits;
    for (; value > 0; value /= 10) digits.push_back(value % 10);
    return digits;
}

void TableLayer::updateUserInfo(float) {
    IGameManager* m = manager();
    if (!m) return;
    const UserInfo info = m->getUserInfo();
    const int userId = m->getUserId();
    GameInfoSave* save = GameInfoSave::instance();
    if (m_pLabNickname) m_pLabNickname->setString(splitHeadString(save->getNickName(userId).c_str(), 5, ".."));
    if (m_pCoin) {
        // The old digits go first, as every refresh builds a new row; without this the rows would
        // pile up on each other.
        m_pCoin->removeAllChildrenWithCleanup(true);
        eng::Layer* holder = eng::Layer::create();
        holder->setContentSize(eng::Size(0, 0));
        const std::vector<int> digits = getNumbers(info.gameInfo.coin);
        float x = 0;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
            eng::Sprite* d = eng::Sprite::create(g_strHallTableImages + "coin_" + std::to_string(*it) + ".png");
            // A digit whose picture cannot be made is skipped without moving x, so the next one
            // closes up and no gap is left.
            if (!d) continue;
            d->setPosition(eng::Point(x, 0));
            holder->addChild(d);
            x += d->getContentSize().width;
        }
        m_pCoin->addChild(holder);
    }
    if (m_pHead) m_pHead->setPicture(g_lobby.getHeadPath(save->getHeadIndex(userId)));
    showVipLevel();
}

void TableLayer::showVipLevel() {
    IGameManager* m = manager();
    if (!m || !g_lobby.isVip() || !m_pSpriteVIP) return;
    m_pSpriteVIP->setVisible(true);
    // Levels above 9 share the picture of level 9; level 12, for example, shows VIP9.png.
    const int level = std::min(m->getUserInfo().gameInfo.vipLv, 9);
    m_pSpriteVIP->setPicture(g_strHallCommon + "VIP" + std::to_string(level) + ".png");
}

void TableLayer::updateTime(float) {
    if (m_pLabTime) m_pLabTime->setString(getHourMinute());
}

void TableLayer::onScenePlayerNum(const ScenePlayerNum& counts) {
    if (!m_pRegionCount) return;
    m_pRegionCount->removeAllChildrenWithCleanup(true);
    int total = 0;
    for (int n : counts.nums) total += n;
    const std::vector<int> digits = getNumbers(total);
    // The layout picks the style: with this background the total goes to an AliveLabels, which
    // takes the digits least significant first, as getNumbers gives them. Without it a plain row
    // of pictures is laid out below. Either one is a child of m_pRegionCount and is removed by the
    // next call.
    if (m_pAliveBg) {
        const eng::Size win = winSize();
        AliveLabels* alive = AliveLabels::create();
        alive->setAnchorPoint(eng::Point(0, 0));
        alive->setPosition(eng::Point(0, 0));
        alive->setViewSize(eng::Size(0.1354f * win.width, 0.05382f * win.height));
        m_pRegionCount->addChild(alive);
        alive->setDate(digits);
        return;
    }
    float x = -10;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        eng::Sprite* d = eng::Sprite::create(g_strHallTableImages + "count_" + std::to_string(*it) + ".png");
        if (!d) continue;
        d->setPosition(eng::Point(x, -2));
        m_pRegionCount->addChild(d);
        x += d->getContentSize().width;
    }
}

void TableLayer::onShowMailCount(float) { onMailCount(m_mailTotal); }

void TableLayer::onMailCount(int total) {
    if (total < 1) {
        if (m_pMailLayer) m_pMailLayer->setVisible(false);
        return;
    }
    if (!m_pMailLayer || !m_pMailCount) return;
    m_pMailLayer->setVisible(true);
    // From 100 on a single letter stands for the number, so the badge text never exceeds two
    // characters: 99 shows 99, 100 shows N.
    m_pMailCount->setString(total < 100 ? std::to_string(total) : std::string("N"));
}

void TableLayer::showMoreGame() {
    if (!m_pSpriteMoreGame) return;
    m_pSpriteMoreGame->runAction(
        eng::RepeatForever::create(eng::Sequence::create(eng::FadeIn::create(1.5f), eng::FadeOut::create(1.5f))));
}

void TableLayer::showMoreCoins() {
    if (!m_pMoreCoinsLight) return;
    if (m_pSpriteLight) m_pSpriteLight->setVisible(false);
    m_pMoreCoinsLight->runAction(
        eng::RepeatForever::create(eng::Sequence::create(eng::FadeIn::create(1.f), eng::FadeOut::create(1.f))));
}

// ---- announcement bar

void TableLayer::initGongGao() {
    // Without the bar in the layout no label is made, and showGongGao then returns before it
    // touches the view.
    if (!m_pCastLayer) return;
    const eng::Size bar = m_pCastLayer->getContentSize();
    m_gongGaoHolder = eng::Layer::create();
    m_gongGaoHolder->setAnchorPoint(eng::Point(0, 0));
    m_gongGaoHolder->setPosition(eng::Point(0, 0));
    m_gongGaoHolder->setContentSize(bar);
    // The view is exactly as large as the bar and clips what lies outside it. Direction NONE
    // leaves the movement to the label's own actions instead of the player's finger.
    m_gongGaoView = eng::ScrollView::create(bar, m_gongGaoHolder);
    m_gongGaoView->setDirection(eng::ScrollViewDirection::NONE);
    m_gongGaoView->setContentSize(bar);
    m_gongGaoView->setAnchorPoint(m_pCastLayer->getAnchorPoint());
    m_gongGaoView->setPosition(m_pCastLayer->getPosition());
    m_gongGaoView->setVisible(false);
    addChild(m_gongGaoView, 0);
    m_gongGaoLabel = eng::Label::create("", "", 15, bar, eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
    m_gongGaoLabel->setAnchorPoint(eng::Point(0, 0));
    // The label waits one bar height up, just outside the view, from where showGongGao slides it
    // in.
    m_gongGaoLabel->setPosition(eng::Point(0, bar.height));
    m_gongGaoHolder->addChild(m_gongGaoLabel);
}

void TableLayer::updateGongGao(float) {
    // Polled once a second. A message that arrives while another is running waits in the queue
    // until endGongGao marks the bar idle, so the next one starts at the first tick after that.
    if (!m_gongGaoQueue.empty() && m_gongGaoIdle) showGongGao();
}

void TableLayer::showGongGao() {
    // Takes one message through the bar: it slides in for 0.2 s, rests for 3.5 s and slides out
    // for 0.2 s, 3.9 s in all. With a bar 30 high the label's y goes from 30 to 0 and then to -30.
    if (!m_gongGaoLabel || m_gongGaoQueue.empty()) return;
    const float h = m_pCastLayer->getContentSize().height;
    m_gongGaoView->setVisible(true);
    m_gongGaoIdle = false;
    m_gongGaoLabel->stopAllActions();
    // The moves are relative, so the label must start from the top each time; after the last
    // message it was left one bar height below.
    m_gongGaoLabel->setPosition(eng::Point(0, h));
    // The text is copied, not referenced, because the next line destroys the queue's front
    // element.
    const std::string text = m_gongGaoQueue.front();
    m_gongGaoQueue.pop_front();
    m_history.push_back(text);
    // Keeps the latest 30 messages for the history popup; the 31st pushes out the oldest.
    if (m_history.size() > kHistoryMax) m_history.pop_front();
    m_gongGaoLabel->setString(text);
    m_gongGaoLabel->runAction(eng::Sequence::create(eng::MoveBy::create(0.2f, eng::Point(0, -h)),
                                                    eng::DelayTime::create(3.5f),
                                                    eng::MoveBy::create(0.2f, eng::Point(0, -h)),
                                                    eng::CallFunc::create(this, callfunc_selector(TableLayer::endGongGao))));
}

void TableLayer::endGongGao() {
    m_gongGaoIdle = true;
    // The view stays visible while more messages wait, so the bar does not vanish for the moment
    // between two of them.
    if (m_gongGaoQueue.empty() && m_gongGaoView) m_gongGaoView->setVisible(false);
}

void TableLayer::onMsgHistoryClick(eng::Ref*) {
    MsgHistoryLayer* h = MsgHistoryLayer::create();
    if (!h) return;
    h->setAnchorPoint(eng::Point(0, 0));
    h->setPosition(eng::Point(0, 0));
    h->setRecord(m_history);
    // The tag is what lets onKeyBack find and close the popup.
    addChild(h, kPopupZ, kHistoryTag);
}

// ---- play types and lists

void TableLayer::initPlayType() {
    const std::vector<RegionInfo> regions = g_pGameConfig ? g_pGameConfig->getRegionInfos() : std::vector<RegionInfo>();
    int previous = 0;
    m_playTypeCount = 0;
    for (const RegionInfo& r : regions) {
        // Counts changes of type along the list, so types 1, 1, 2, 3, 3 give 3. This relies on
        // regions of one type standing next to each other and on the first type not being 0.
        if (r.sencetype != previous) ++m_playTypeCount;
        previous = r.sencetype;
    }
    // With no choice of type to offer, the scenes are listed directly. m_topLevel stays true on
    // this path, so going back offers to quit instead of closing the list.
    if (m_playTypeCount <= 1) {
        initSenceItem();
        return;
    }
    if (!m_pAutoPlayType) return;
    const eng::Size win = winSize();
    m_pageWidthBase = win.width;
    const int n = m_playTypeCount;
    int d = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        // One tile stands for each run of equal types, made from the run's first region; its
        // pictures are the ones used.
        if (i > 0 && regions[i].sencetype == regions[i - 1].sencetype) continue;
        RegionItem* tile = RegionItem::create(regions[i].normalpic, regions[i].touchpic, this,
                                              menu_selector(TableLayer::onSelectClick));
        if (!tile) continue;
        tile->setPlayType(regions[i].sencetype);
        const float w = tile->getContentSize().width;
        // The n tiles share the width with n + 1 equal gaps. At a width of 960 with 3 tiles of
        // 240, the gap is 60 and the centres fall at 180, 480 and 780. The index d counts only
        // tiles really made, so a failed one leaves no hole in the middle.
        const float g = (win.width - n * w) / (n + 1);
        tile->setPosition(eng::Point(g * (d + 1) + 0.5f * w + d * w, 0.5f * win.height));
        m_pAutoPlayType->addChild(tile);
        ++d;
    }
}

SenceItemLayer* TableLayer::makeSceneTile(const TableConfig& config) {
    SenceItemLayer* tile = SenceItemLayer::read();
    if (!tile) return nullptr;
    tile->setSenceBack(this, menu_selector(TableLayer::onSenceClick));
    tile->setItemInfo(config);
    return tile;
}

void TableLayer::initSenceItem() {
    if (m_pPlayTypeLayer) m_pPlayTypeLayer->setVisible(false);
    if (m_pAutoPlayType) m_pAutoPlayType->setVisible(false);
    m_pageWidthBase = winSize().width;
    m_sceneTiles.clear();
    m_tableTiles.clear();
    const std::vector<RegionInfo> regions = g_pGameConfig ? g_pGameConfig->getRegionInfos() : std::vector<RegionInfo>();
    const std::vector<TableConfig> configs = g_pGameConfig ? g_pGameConfig->getTableConfigs() : std::vector<TableConfig>();
    std::vector<eng::Node*> tiles;
    std::vector<eng::Size> sizes;
    // Regions and table configs are paired by position here, so the two lists must be in the same
    // order; the shorter one sets the end. initSenceList looks the config up by scene id instead.
    for (size_t i = 0; i < regions.size() && i < configs.size(); ++i) {
        SenceItemLayer* tile = makeSceneTile(configs[i]);
        if (!tile) continue;
        tiles.push_back(tile);
        sizes.push_back(tile->tileSize());
        m_sceneTiles.emplace(regions[i].senceid, tile);
    }
    // The old view has to go before showList, which overwrites m_listView; otherwise it would stay
    // on screen with no pointer left to remove it.
    removeListView();
    showList(tiles, sizes);
}

bool TableLayer::openPlayType(int type, std::vector<RegionInfo>& regions) {
    m_pageWidthBase = winSize().width;
    m_tableTiles.clear();
    if (g_pGameConfig)
        for (const RegionInfo& r : g_pGameConfig->getRegionInfos())
            if (r.sencetype == type) regions.push_back(r);
    // A lone region needs no list: it is started at once, and the tiles and m_topLevel stay as
    // they were. A type with no regions goes on and gives an empty list, which the back action can
    // close.
    if (regions.size() == 1) {
        onQuickStart(regions[0].senceid);
        return false;
    }
    if (m_pPlayTypeLayer) m_pPlayTypeLayer->setVisible(false);
    if (m_pAutoPlayType) m_pAutoPlayType->setVisible(false);
    m_topLevel = false;
    return true;
}

void TableLayer::initSenceList(int type) {
    m_sceneTiles.clear();
    std::vector<RegionInfo> regions;
    if (!openPlayType(type, regions)) return;
    std::vector<eng::Node*> tiles;
    std::vector<eng::Size> sizes;
    for (const RegionInfo& r : regions) {
        // The config pointer needs no test here: openPlayType adds regions only when it is set, so
        // this loop does not run without it.
        const TableConfig* config = g_pGameConfig->getTableConfig(r.senceid);
        if (!config) continue;
        SenceItemLayer* tile = makeSceneTile(*config);
        if (!tile) continue;
        tiles.push_back(tile);
        sizes.push_back(tile->tileSize());
        // A scene id that occurs twice keeps its first tile in the map. The second is still listed
        // and can be pressed, but gets no fare updates.
        m_sceneTiles.emplace(r.senceid, tile);
    }
    removeListView();
    showList(tiles, sizes);
    m_listView->setTouchPriority(kListPriority);
    // Fares that came before this list existed are still in m_sceneFares and are put on the new
    // tiles shortly after they are shown.
    scheduleOnce(schedule_selector(TableLayer::onSenceFare), 0.1f);
}

void TableLayer::initTableList(int type) {
    std::vector<RegionInfo> regions;
    if (!openPlayType(type, regions)) return;
    std::vector<eng::Node*> tiles;
    std::vector<eng::Size> sizes;
    for (const RegionInfo& r : regions) {
        const TableConfig* config = g_pGameConfig->getTableConfig(r.senceid);
        if (!config) continue;
        TableItem* tile = TableItem::create(this, "table_normal.png", "table_select.png",
                                            menu_selector(TableLayer::onLaisClick), *config);
        if (!tile) continue;
        tiles.push_back(tile);
        sizes.push_back(tile->getContentSize());
        m_tableTiles.emplace(config->scenetype, tile);
    }
    // The list shown before goes, as for a scene list (two views would
    // overlap), and with it the scene tiles it held.
    m_sceneTiles.clear();
    removeListView();
    showList(tiles, sizes);
    scheduleOnce(schedule_selector(TableLayer::onSenceFare), 0.5f);
}

void TableLayer::showList(const std::vector<eng::Node*>& tiles, const std::vector<eng::Size>& sizes) {
    const eng::Size win = winSize();
    const size_t n = tiles.size();
    // Two tiles a row, rounded up: 5 tiles give 3 rows. Zero is handled apart because n is
    // unsigned and n - 1 would wrap round.
    const int rows = n == 0 ? 1 : static_cast<int>((n - 1) / 2) + 1;
    eng::Layer* holder = eng::Layer::create();
    holder->setContentSize(eng::Size(win.width, 0.25f * win.height * rows));
    float y = holder->getContentSize().height;
    float x = 0;
    for (size_t i = 0; i < n; ++i) {
        const float w = sizes[i].width, h = sizes[i].height;
        // The gap appears left of, between and right of the two tiles. At a width of 960 and tiles
        // of 390 it is 60, which puts x at 255 in the first column and at 705 in the second.
        const float g = (win.width - 2 * w) / 3;
        if (i % 2 == 0 && i != 0) {
            // Each row takes a quarter of the screen height and y runs down from the holder's top.
            // At a height of 640 three rows make a holder of 480, and tiles 100 high are placed at
            // 424, 264 and 104.
            y -= 0.25f * win.height;
            x = 0;
        }
        x += i % 2 == 1 ? g + w : g + 0.5f * w;
        tiles[i]->setAnchorPoint(eng::Point(0, 0));
        tiles[i]->setPosition(eng::Point(x, y - 0.56f * h));
        holder->addChild(tiles[i]);
    }
    // The window shows 0.54 of the screen height, a little over two rows, so a third row is
    // reached by scrolling.
    m_listView = eng::ScrollView::create(eng::Size(win.width, 0.54f * win.height), holder);
    m_listView->setDirection(eng::ScrollViewDirection::VERTICAL);
    m_listView->setAnchorPoint(eng::Point(0, 0));
    m_listView->setPosition(eng::Point(0, 0.24f * win.height));
    m_listView->setContentSize(holder->getContentSize());
    m_listView->setDelegate(this);
    addChild(m_listView, kListZ);
}

void TableLayer::removeListView() {
    if (!m_listView) return;
    m_listView->removeFromParentAndCleanup(true);
    // The view may be destroyed by the removal, so the plain pointer is cleared; the other methods
    // take null to mean that no list is shown.
    m_listView = nullptr;
}

// Puts the stored fares on whichever tiles exist. Scenes without a tile are passed over, so a call
// scheduled for a list that has since been closed finds empty maps and does nothing.
void TableLayer::onSenceFare(float) {
    for (const SceneRemainFare& f : m_sceneFares) {
        auto t = m_tableTiles.find(f.sceneId);
        if (t != m_tableTiles.end()) t->second->setDate(f.total, f.remain, f.nexttime);
        auto s = m_sceneTiles.find(f.sceneId);
        if (s != m_sceneTiles.end()) s->second->setDate(f.total, f.remain, f.nexttime);
    }
}

void TableLayer::onSelectClick(eng::Ref* tile) {
    auto* region = dynamic_cast<RegionItem*>(tile);
    // Once a list is open, m_topLevel is false and a further press on a play-type tile is ignored.
    if (region && m_topLevel) initSenceList(region->getPlayType());
}

void TableLayer::onSenceClick(eng::Ref* tile) {
    if (auto* s = dynamic_cast<SenceItemLayer*>(tile)) onQuickStart(s->getSceneId());
}

void TableLayer::onLaisClick(eng::Ref* tile) {
    if (auto* t = dynamic_cast<TableItem*>(tile)) onQuickStart(t->getSceneId());
}

void TableLayer::onQuickStart(int sceneId) {
    // The loading display goes up before the start is requested. The scene id is saved even when
    // there is no manager to start it.
    addLoading("");
    if (IGameManager* m = manager()) m->startGame(sceneId);
    GameInfoSave::instance()->setIntegerForKey(g_strGameSceneIdKey.c_str(), sceneId);
}

// The layout's fixed buttons: type 1 opens as scene tiles, types 2 and 3 as table tiles. Tiles
// made by initPlayType open the scene list whatever their type.
void TableLayer::onType1Click(eng::Ref*) { initSenceList(1); }
void TableLayer::onType2Click(eng::Ref*) { initTableList(2); }
void TableLayer::onType3Click(eng::Ref*) { initTableList(3); }

// ---- navigation

void TableLayer::onMyCenterClick(eng::Ref*) { forward(4); }
void TableLayer::onShopClick(eng::Ref*) { forward(5); }
void TableLayer::onRankClick(eng::Ref*) { forward(3); }
void TableLayer::onMyBack(eng::Ref*) { toastKey("MODEL_NOTOPEN"); }

void TableLayer::onSettingClick(eng::Ref*) {
    OptionLayer* options = OptionLayer::read();
    if (!options) return;
    options->setAnchorPoint(eng::Point(0, 0));
    options->setPosition(eng::Point(0, 0));
    addChild(options, kPopupZ, kOptionTag);
}

void TableLayer::onHelpClick(eng::Ref*) {
    BaseGamePlat* plat = g_lobby.getGamePlat();
    IGameManager* m = manager();
    const std::string url = g_pGameConfig ? g_pGameConfig->getWebUrl("gamehelpurl") : std::string();
    // The address is empty when no config is loaded or it has no such entry; the button then does
    // nothing.
    if (plat && m && !url.empty()) plat->gameHelp(url, m->getUserId(), "");
}

void TableLayer::onMoreGame(eng::Ref*) {
    BaseGamePlat* plat = g_lobby.getGamePlat();
    if (plat && g_lobby.isExitMoreGame()) plat->doAction(12, g_lobby.getMoreGameUrl());
}

void TableLayer::onReturnClick(eng::Ref*) {
    if (m_topLevel) {
        openQuitOffer();
        return;
    }
    // The match sign-up stays while the player waits.
    if (m_matchScreen && m_matchScreen->isWaiting()) return;
    // Closing a list undoes openPlayType: the play-type layers come back, both maps are emptied
    // together with the view that held their tiles, and m_topLevel is set again so that the next
    // back offers to quit.
    closeMatchScreen();
    if (m_pPlayTypeLayer) m_pPlayTypeLayer->setVisible(true);
    m_tableTiles.clear();
    if (m_pAutoPlayType) m_pAutoPlayType->setVisible(true);
    m_sceneTiles.clear();  // they go with the list view
    removeListView();
    m_topLevel = true;
}

void TableLayer::onKeyBack() {
    ENG_LOG("%s enter", "TableLayer::onKeyBack");
    // One press closes one popup, the first found in this order, and returns at once. Only when no
    // popup is open does the key act as the return button.
    for (int tag : {101, 105, 1002, kOptionTag, kHistoryTag, 104}) {
        if (eng::Node* n = getChildByTag(tag)) {
            removeChild(n, true);
            return;
        }
    }
    if (eng::Node* n = getChildByTag(102)) {
        // Several dialogs can carry tag 102. The first-pay popup is told apart by its held pointer
        // and parent and goes through its own closing method; others are simply removed.
        if (m_firstPay && m_firstPay->getParent() == this)
            onFirstPayClose(m_firstPay);
        else
            removeChild(n, true);
        return;
    }
    if (eng::Node* n = getChildByTag(107)) {
        removeChild(n, true);
        return;
    }
    onReturnClick(nullptr);
}

// ---- touches: the region layer's drag

void TableLayer::registerWithTouchDispatcher() {
    BaseLayer::registerWithTouchDispatcher();
    // The priorities belong to the tiles and the list that exist at this moment, so they are
    // applied again with each registration. Before the first list is built there is nothing to
    // set.
    for (auto& t : m_tableTiles) t.second->setTouchPriority(kTableTilePriority);
    if (m_listView) m_listView->setTouchPriority(kListPriority);
}

bool TableLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    m_dragging = false;
    // The area is given in this layer's own coordinates, so the touch is converted before the
    // test. The start point is kept unconverted, since later only differences of it are used.
    if (m_pRegionLayer && kDragArea.containsPoint(convertToNodeSpace(touch->getLocation()))) {
        m_dragging = true;
        m_dragLayerStart = m_pRegionLayer->getPosition();
        m_dragTouchStart = touch->getLocation();
    }
    // The touch is claimed even when no drag begins; m_dragging tells the later handlers whether
    // there is anything to move.
    return true;
}

void TableLayer::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!m_dragging || !m_pRegionLayer) return;
    // The offset is taken from the start of the touch, not from the last move, so no error adds
    // up: a layer at 50 with the finger going from 300 to 340 stands at 90.
    const float dy = touch->getLocation().y - m_dragTouchStart.y;
    m_pRegionLayer->setPosition(eng::Point(m_pRegionLayer->getPosition().x, m_dragLayerStart.y + dy));
}

void TableLayer::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!m_dragging || !m_pRegionLayer) return;
    m_dragging = false;
    const float d = touch->getLocationInView().x - touch->getStartLocationInView().x;
    const float page = m_pageWidthBase / 3.f;
    const int count = page > 0 ? static_cast<int>(std::trunc(d / page)) : 0;
    m_pageIndex = count + m_pageIndex < 0 ? -1 : 0;
    m_pRegionLayer->runAction(
        eng::MoveTo::create(0.3f, eng::Point(m_pRegionLayer->getPosition().x, m_pageIndex * page)));
}

// ---- layout binding

bool TableLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    // Each string must equal the name used in the layout. A member the layout does not supply
    // stays null, which is why the methods above test these pointers before use.
    BIND_MEMBER(this, "m_pRegionLayer", eng::Layer*, m_pRegionLayer);
    BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
    BIND_MEMBER(this, "m_pLabTime", eng::Label*, m_pLabTime);
    BIND_MEMBER(this, "m_pRegionCount", eng::Node*, m_pRegionCount);
    BIND_MEMBER(this, "m_pCoin", eng::Node*, m_pCoin);
    BIND_MEMBER(this, "m_pHead", eng::Sprite*, m_pHead);
    BIND_MEMBER(this, "m_pMailLayer", eng::Layer*, m_pMailLayer);
    BIND_MEMBER(this, "m_pMailCount", eng::Label*, m_pMailCount);
    BIND_MEMBER(this, "m_pCastLayer", eng::Layer*, m_pCastLayer);
    BIND_MEMBER(this, "m_pSpriteMoreGame", eng::Sprite*, m_pSpriteMoreGame);
    BIND_MEMBER(this, "m_pSpriteLight", eng::Sprite*, m_pSpriteLight);
    BIND_MEMBER(this, "m_pMoreCoinsLight", eng::Sprite*, m_pMoreCoinsLight);
    BIND_MEMBER(this, "m_pSpriteVIP", eng::Sprite*, m_pSpriteVIP);
    BIND_MEMBER(this, "m_pAliveBg", eng::Sprite*, m_pAliveBg);
    BIND_MEMBER(this, "m_pPlayTypeLayer", eng::Layer*, m_pPlayTypeLayer);
    BIND_MEMBER(this, "m_pAutoPlayType", eng::Layer*, m_pAutoPlayType);
    BIND_MEMBER(this, "m_pDidUdaFlag", eng::Node*, m_pDidUdaFlag);
    return false;
}

eng::SEL_MenuHandler TableLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onMyCenterClick", TableLayer::onMyCenterClick);
    BIND_MENU_HANDLER(this, "onMoreCoins", TableLayer::onMoreCoins);
    BIND_MENU_HANDLER(this, "onMyFare", TableLayer::onMyFare);
    BIND_MENU_HANDLER(this, "onShopClick", TableLayer::onShopClick);
    BIND_MENU_HANDLER(this, "onMyBack", TableLayer::onMyBack);
    BIND_MENU_HANDLER(this, "onRankClick", TableLayer::onRankClick);
    BIND_MENU_HANDLER(this, "onSettingClick", TableLayer::onSettingClick);
    BIND_MENU_HANDLER(this, "onReturnClick", TableLayer::onReturnClick);
    BIND_MENU_HANDLER(this, "onActClick", TableLayer::onActClick);
    BIND_MENU_HANDLER(this, "onHelpClick", TableLayer::onHelpClick);
    // Some layout names share or rename a handler: the rule button opens the help, and the Hun,
    // Normal and World buttons open types 3, 1 and 2.
    BIND_MENU_HANDLER(this, "onRuleClick", TableLayer::onHelpClick);
    BIND_MENU_HANDLER(this, "onMoreGame", TableLayer::onMoreGame);
    BIND_MENU_HANDLER(this, "onMsgHistoryClick", TableLayer::onMsgHistoryClick);
    BIND_MENU_HANDLER(this, "onHunClick", TableLayer::onType3Click);
    BIND_MENU_HANDLER(this, "onNormalClick", TableLayer::onType1Click);
    BIND_MENU_HANDLER(this, "onWorldClick", TableLayer::onType2Click);
    BIND_MENU_HANDLER(this, "onJinBiaoPlayClick", TableLayer::onJinBiaoPlayClick);
    return nullptr;
}
