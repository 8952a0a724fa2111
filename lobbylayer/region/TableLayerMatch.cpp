// The hall's side of the match sign-up: opening the screen when the match
// configurations arrive, signing up, the 3 s polling, the cancel and the
// match start. Every answer to a sign-up or cancel acts; a refusal comes as
// an error code (107), toasted by the hall, and the screen keeps its state.
#include <string>
#include <vector>

#include "core/config/GameInfoSave.h"
#include "core/config/LangUtil.h"
#include "core/manager/IGameManager.h"
#include "core/util/Util.h"
#include "engine/Log.h"
#include "lobbylayer/common/Addresses.h"
#include "lobbylayer/common/LConfig.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/region/JinBiaoScreen.h"
#include "lobbylayer/region/TableLayer.h"

namespace {
constexpr float kPollSeconds = 3.f;
// cancleMatch writes the time of a cancel under this key and loadMatchCfg reads it back, so the
// cooling time still applies to a screen opened later. Changing the spelling would lose the saved
// time.
const char* const kCancelTimeKey = "cancleTime";
}  // namespace

// Only asks for the configurations. m_matchPending marks that the player wants the screen, and
// loadMatchCfg opens it when event 510 comes in.
void TableLayer::onJinBiaoPlayClick(eng::Ref*) {
    addLoading("");
    m_matchPending = true;
    if (IGameManager* m = manager()) m->reqMatchCfg();
}

// Events that change the screen are deferred with scheduleOnce instead of acting inside the
// callback. Payloads are used or copied before returning, so no deferred handler needs the data
// pointer. A 510 without data keeps the earlier list.
void TableLayer::onMatchEvent(int eventId, void* data) {
    switch (eventId) {
    case 510:
        if (data) m_matchCfgs = *static_cast<const std::vector<MatchCfgStruct>*>(data);
        scheduleOnce(schedule_selector(TableLayer::loadMatchCfg), 0);
        break;
    case 500: scheduleOnce(schedule_selector(TableLayer::applyMatch), 0); break;
    case 501: scheduleOnce(schedule_selector(TableLayer::cancleMatch), 0); break;
    case 504: scheduleOnce(schedule_selector(TableLayer::waitMatchStart), 0); break;
    case 509:
        if (data) updateJinBiaoNum(*static_cast<const MatchInfoStru*>(data));
        break;
    default: break;
    }
}

void TableLayer::initMatchTips() {
    m_matchTips.clear();
    int n = 0;
    // A missing or non-numeric count leaves the tip list empty.
    if (!parseWholeNumber(tipText("MATCH_WAIT_TIPS_NUM"), n)) n = 0;
    // Keys count from 0: with n = 3 the texts _0, _1 and _2 are read. Empty texts are skipped, so
    // the list can be shorter than n.
    for (int i = 0; i < n; ++i) {
        const std::string tip = tipText("MATCH_WAIT_TIPS_" + std::to_string(i));
        if (!tip.empty()) m_matchTips.push_back(tip);
    }
}

void TableLayer::loadMatchCfg(float) {
    removeLoading();
    // Configurations that no click asked for take down the loading sign but open nothing.
    if (!m_matchPending) return;
    m_matchPending = false;
    if (m_pPlayTypeLayer) m_pPlayTypeLayer->setVisible(false);
    m_topLevel = false;
    if (m_matchScreen) {
        if (m_matchScreen->getParent() == this) removeChild(m_matchScreen, true);
        m_matchScreen.reset();
    }
    initMatchTips();
    JinBiaoScreen* s = JinBiaoScreen::read();
    if (!s) return;
    m_matchScreen.reset(s);
    IGameManager* m = manager();
    if (m) m->reqMatchInfo(kMatchId);
    s->setOtherCanTouch(false);
    const int cancelled = GameInfoSave::instance()->getIntegerForKey(kCancelTimeKey, 0);
    // With a cooling time of 60, a cancel at 1000 is still passed on at 1059 but not at 1060. The
    // default 0 stands for no saved cancel.
    if (gettime() - cancelled < JinBiaoScreen::coolingTime()) s->setCancleTime(cancelled);
    s->setTarget(this, menu_selector(TableLayer::onJinBiaoBaoMingcallBack),
                 menu_selector(TableLayer::onJinBiaoCanclecallBack));
    LConfig* config = payConfig();
    config->init("matchinfos");
    // Both lists are searched for kMatchId and the first hit in each is used, the server's entry
    // after the configured one. The screen is added even if neither has it.
    for (const MatchConfig& c : config->getMatchInfo())
        if (c.matchid == kMatchId) {
            s->setInfoData(c);
            break;
        }
    for (const MatchCfgStruct& c : m_matchCfgs)
        if (c.matchId == kMatchId) {
            s->setInfoData(c);
            break;
        }
    addChild(s, 0);
}

void TableLayer::onJinBiaoBaoMingcallBack(eng::Ref*) {
    if (IGameManager* m = manager()) m->reqMatchApply(kMatchId);
}

void TableLayer::onJinBiaoCanclecallBack(eng::Ref*) {
    if (IGameManager* m = manager()) m->reqMatchCancle(kMatchId);
}

void TableLayer::applyMatch(float) {
    if (!m_matchScreen) return;
    m_matchScreen->setOtherCanTouch(true);
    m_matchScreen->waitMatchTips(m_matchTips);
    // Asks once right away, because the repeating call first fires after a full interval.
    matchInfoReq(0);
    schedule(schedule_selector(TableLayer::matchInfoReq), kPollSeconds);
}

void TableLayer::matchInfoReq(float) {
    if (IGameManager* m = manager()) m->reqMatchInfo(kMatchId);
}

void TableLayer::cancleMatch(float) {
    if (!m_matchScreen) return;
    m_matchScreen->setOtherCanTouch(false);
    const int now = gettime();
    // Saved for later screens and also handed to the open one, so both count from the same moment.
    GameInfoSave::instance()->setIntegerForKey(kCancelTimeKey, now);
    m_matchScreen->setCancleTime(now);
    unschedule(schedule_selector(TableLayer::matchInfoReq));
}

void TableLayer::waitMatchStart(float) {
    if (!m_matchScreen) return;
    m_matchScreen->setMatchStart(true);
    toastKey("HALL_TIPS_CANCLE_BAOMING");
}

void TableLayer::updateJinBiaoNum(const MatchInfoStru& info) {
    // A count that arrives after the screen was closed is dropped.
    if (m_matchScreen) m_matchScreen->setWaitData(info.numApply);
}

bool TableLayer::closeMatchScreen() {
    if (!m_matchScreen) return false;
    // True means a match screen was there, not that it closed: while it is waiting it stays open,
    // and only a missing screen gives false.
    if (m_matchScreen->isWaiting()) return true;
    if (m_matchScreen->getParent() == this) removeChild(m_matchScreen, true);
    m_matchScreen.reset();
    return true;
}
