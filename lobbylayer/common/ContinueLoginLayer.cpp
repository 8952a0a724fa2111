/*
 * Shows a login-reward popup: setData takes coins and fares from a six-rung ladder and a seven-day
 * list, then fills the labels and two progress bars, and onEnter builds the calendar from the list
 * setMouth left. The constructor reads the ladder and the fare target once. A fill with canGet set
 * stores today's and tomorrow's amounts and the balance's fraction of the target; a later fill
 * without it uses them to sign the day and run the bars to the new balance. So setMouth must come
 * before the popup enters the scene, and the fills must keep that order.
 */
#include "lobbylayer/common/ContinueLoginLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "core/util/Util.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "lobbylayer/common/LConfig.h"
#include "lobbylayer/common/Tips.h"

namespace {

// The three lists run in parallel: index 2 is day 7 with 600 coins and a fare of 1. The days must
// rise, since rungFor compares them in order.
const int kDefaultDays[] = {1, 3, 7, 15, 20, 28};
const int kDefaultCoins[] = {200, 400, 600, 800, 1000, 1500};
const int kDefaultFares[] = {1, 1, 1, 1, 1, 1};
constexpr size_t kRungs = 6;

IGameManager* manager() {
    GameSDK* sdk = g_lobby.getGameSDK();
    return sdk ? sdk->getGameManager() : nullptr;
}

std::string tip(const char* key, int value) { return g_pLangUtil ? g_pLangUtil->getStr(key, "%d", value) : ""; }

}  // namespace

ContinueLoginLayer::ContinueLoginLayer() { readLadder(); }

void ContinueLoginLayer::readLadder() {
    LConfig* config = payConfig();
    config->init("keeplogins");
    const std::vector<KeepLoginConfig> rows = config->getKeepLoginConfig();
    // Fewer than six rows make no ladder: the default one stands.
    if (rows.size() >= kRungs) {
        for (size_t i = 0; i < kRungs; ++i) {
            // Rows past the sixth are ignored. The appends need empty lists, which holds because
            // the constructor is the one caller.
            m_rungDays.push_back(rows[i].day);
            m_rungCoins.push_back(rows[i].coins);
            m_rungFares.push_back(rows[i].fare);
        }
    } else {
        if (!rows.empty()) ENG_LOG("keeplogins has %d rows, not six: the default ladder", static_cast<int>(rows.size()));
        m_rungDays.assign(std::begin(kDefaultDays), std::end(kDefaultDays));
        m_rungCoins.assign(std::begin(kDefaultCoins), std::end(kDefaultCoins));
        m_rungFares.assign(std::begin(kDefaultFares), std::end(kDefaultFares));
    }
    config->init("keepCons");
    const std::vector<KeepConFare> cons = config->getKeepConFareConfig();
    if (!cons.empty()) {
        // A target of 0 or less would make no fraction: the default stays.
        if (cons[0].fareNum > 0)
            m_fareNum = cons[0].fareNum;
        else
            ENG_LOG("keepCons fareNum %d: the target stays %d", cons[0].fareNum, m_fareNum);
        m_fareIcon = cons[0].fareIcon;
    }
}

bool ContinueLoginLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

ContinueLoginLayer* ContinueLoginLayer::read(const std::string& file) {
    // The class name registered here must equal the one given to the reader, so that the root is
    // made as a ContinueLoginLayer. Callers have to test the result for null.
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("ContinueLoginLayer", ContinueLoginLoader::loader());
    auto* p = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<ContinueLoginLayer>(file, nullptr,
                                                                                          "ContinueLoginLayer");
    if (!p) ENG_LOG_ERROR("the layout %s gives no ContinueLoginLayer", file.c_str());
    return p;
}

ContinueLoginLayer* ContinueLoginLayer::read() { return read(g_strHallCcb + "ContinueLogin.ccbi"); }

std::string ContinueLoginLayer::sevenDayKey(int platUserId) { return int2string(platUserId) + "7Day"; }

// Finds the last rung whose day is reached. With the default days 1, 3, 7, 15, 20, 28, k = 7 is
// not below 3 or 7 but is below 15 at r = 3, which gives rung 2. The first day is not consulted,
// so 0 also gives rung 0.
int ContinueLoginLayer::rungFor(int k) const {
    if (k < m_rungDays[1]) return 0;
    for (int r = 2; r <= 5; ++r)
        if (k < m_rungDays[static_cast<size_t>(r)]) return r - 1;
    return 5;
}

// Cuts to a whole percent and keeps the last two digits, except that a non-zero multiple of 100
// gives 100. So 0.625 gives 62 but 1.5 gives 50: a fraction above 1 has to be capped before the
// call. Negative fractions keep their sign.
int ContinueLoginLayer::percent(float fraction) {
    const float scaled = fraction * 100.f;
    // Out of an int's range (or not a number) counts as the nearest end.
    long long t = 0;
    // The range is tested before the cast because converting NaN or an out-of-range float to an
    // integer is undefined in C++.
    if (std::isnan(scaled))
        t = 0;
    else if (scaled >= 2147483647.f)
        t = 2147483647LL;
    else if (scaled <= -2147483648.f)
        t = -2147483648LL;
    else
        t = static_cast<long long>(scaled);
    if (t != 0 && t % 100 == 0) return 100;
    return static_cast<int>(t % 100);
}

// Cuts the date out by position: characters 0 to 3 are the year, 5 and 6 the month, 8 and 9 the
// day, so it depends on time2str keeping that layout. On false the outputs are untouched.
bool ContinueLoginLayer::dateOf(long seconds, int& year, int& month, int& day) {
    const std::string s = time2str(seconds);
    if (s.size() < 10) return false;
    year = std::atoi(s.substr(0, 4).c_str());
    month = std::atoi(s.substr(5, 2).c_str());
    day = std::atoi(s.substr(8, 2).c_str());
    return true;
}

// Carries over month and year ends: 31 December becomes 1 January of the next year. setData reads
// the login date again before each step, so repeated fills do not add up.
void ContinueLoginLayer::nextDay() {
    if (++m_day <= Calendar::getMonthDays(m_year, m_month)) return;
    m_day = 1;
    if (++m_month > 12) {
        m_month = 1;
        ++m_year;
    }
}

void ContinueLoginLayer::setData(int, int curKeep, int, int canGet) {
    m_claimSent = false;
    IGameManager* mgr = manager();
    // The fill after a claim skips this block and keeps the stored amounts, because it still needs
    // tomorrow's.
    if (canGet) {
        m_todayCoins = m_todayFare = m_tomorrowCoins = m_tomorrowFare = 0;
        const NewSevenQuery seven = mgr ? mgr->getContinueLogin() : NewSevenQuery();
        bool today = false;
        // The first row in state 1 is today's and the first state 0 row after it is tomorrow's:
        // states 2, 1, 0, 0 take the second and third rows. With no row in state 1 all four
        // amounts stay 0.
        for (const NewSevenDay& row : seven.days) {
            if (!today && row.state == 1) {
                today = true;
                m_todayCoins = row.giving;
                m_todayFare = row.fare;
            } else if (today && row.state == 0) {
                m_tomorrowCoins = row.giving;
                m_tomorrowFare = row.fare;
                break;
            }
        }
    }
    const size_t rung = static_cast<size_t>(rungFor(curKeep));
    const int coins = m_rungCoins[rung], fare = m_rungFares[rung];
    if (m_pLabCost) m_pLabCost->setString(fare > 0 ? tip("Continue_Lab_Cost", fare) : "");
    // Ladder and seven-day coins are shown as one sum, 400 and 100 as 500, while the two fares
    // have a label each.
    const int sum = coins + (canGet ? m_todayCoins : m_tomorrowCoins);
    if (m_pLabCoins) m_pLabCoins->setString(sum > 0 ? tip("Continue_Lab_Coins", sum) : "");
    const int sevenFare = canGet ? m_todayFare : m_tomorrowFare;
    if (m_pLabSevenCost && m_7FareIcon) {
        if (sevenFare > 0) {
            m_pLabSevenCost->setColor(eng::Color3B(255, 0, 0));
            m_7FareIcon->setVisible(true);
            m_pLabSevenCost->setString(tip("Continue_Lab_SevenCost", sevenFare));
        } else {
            m_pLabSevenCost->setString("");
            m_7FareIcon->setVisible(false);
        }
    }
    if (!dateOf(mgr ? mgr->getLoginRet().time : 0, m_year, m_month, m_day))
        ENG_LOG_ERROR("the login time gives no date");
    // The calendar exists only after onEnter, so an earlier fill without canGet shows the login
    // day itself. The day is signed before the date moves on; the other order would mark
    // tomorrow's cell.
    if (!canGet && m_calendar) {
        m_calendar->signDay(m_day);
        nextDay();
    }
    if (m_pNowTime && g_pLangUtil) m_pNowTime->setString(g_pLangUtil->getStr("Continue_Now_Time", "%d,%d", m_year, m_month));
    if (m_pNowDay) m_pNowDay->setString(int2string(m_day));
    fillProgress(curKeep, canGet != 0);
    if (m_BtnOk) m_BtnOk->setVisible(!canGet);
    if (m_BtnClaim) m_BtnClaim->setVisible(canGet != 0);
}

// With canGet the bars jump to balance / target and m_fraction keeps that value. Without it they
// run from the kept fraction, one second to the new balance and two to tomorrow's projection.
// m_fraction is not updated then, so it stays at the balance before the claim.
void ContinueLoginLayer::fillProgress(int curKeep, bool canGet) {
    const double balance = g_lobby.m_myFare, target = m_fareNum;
    const float width = m_progressCurrent ? m_progressCurrent->getContentSize().width : 0.f;
    if (canGet) {
        const float p = static_cast<float>(std::min(1.0, balance / target));
        m_fraction = p;
        if (p < 1.f) {
            showFull(false);
            const float pct = static_cast<float>(percent(p));
            runBar(m_barCurrent, m_progressCurrent, 10, 0.f, pct, pct);
            runBar(m_barTomorrow, m_progressTomorrow, 9, 0.f, pct, pct);
            if (m_pPrecent && m_labPrecentNum) {
                moveBy(m_pPrecent, p * width, 0.f);
                showPercent(percent(p));
            }
            if (m_tomorrowClaimBg) {
                moveBy(m_tomorrowClaimBg, p * width, 0.f);
                m_tomorrowClaimBg->setVisible(false);
            }
        } else {
            showFull(true);
            if (m_pPrecent) m_pPrecent->setVisible(false);
        }
        return;
    }
    const float p0 = m_fraction;
    // The bar was full before the claim and showFull has already put up the full picture, so
    // nothing is left to run.
    if (p0 >= 1.f) return;
    const float p1 = static_cast<float>(balance / target);
    const float from = static_cast<float>(percent(p0));
    if (p1 < 1.f) {
        showFull(false);
        // Runs are measured from the old fraction. With a target of 2000 and a balance going from
        // 1000 to 1250, p0 is 0.5, p1 is 0.625 and d is 0.125: the bar runs from 50 to 50 + 12 =
        // 62 and the marker moves an eighth of the width.
        const float d = static_cast<float>(static_cast<double>(p1) - p0);
        runBar(m_barCurrent, m_progressCurrent, 10, 1.f, from, from + percent(d));
        if (m_pPrecent && m_labPrecentNum) {
            moveBy(m_pPrecent, d * width, 1.f);
            showPercent(percent(p1));
        }
        // The projection adds the ladder fare for one more keep day and the stored seven-day fare.
        // If these make 250 in the example above, the balance becomes 1500, p2 is 0.75 and this
        // bar runs from 50 to 75. A projection that reaches the target ends at 99.99.
        const int fareNext = m_rungFares[static_cast<size_t>(rungFor(curKeep + 1))];
        const float p2 = static_cast<float>(std::min(1.0, (balance + fareNext + m_tomorrowFare) / target));
        const float d2 = static_cast<float>(static_cast<double>(p2) - p0);
        runBar(m_barTomorrow, m_progressTomorrow, 9, 2.f, from, p2 >= 1.f ? 99.99f : from + percent(d2));
        if (m_tomorrowClaimBg) {
            m_tomorrowClaimBg->setVisible(true);
            moveBy(m_tomorrowClaimBg, d2 * width, 2.f);
        }
    } else {
        if (m_tomorrowClaimBg) m_tomorrowClaimBg->setVisible(false);
        runBar(m_barCurrent, m_progressCurrent, 10, 1.f, from, 99.99f);
        if (m_pPrecent && m_labPrecentNum) {
            moveBy(m_pPrecent, (1.f - p0) * width, 1.f);
            showPercent(100);
        }
        // The delay equals the one second that the bar and the marker run, so the full picture
        // does not cut them off.
        scheduleOnce(schedule_selector(ContinueLoginLayer::onFullReached), 1.f);
    }
}

void ContinueLoginLayer::onFullReached(float) {
    showFull(true);
    if (m_pPrecent) m_pPrecent->setVisible(false);
    if (m_barCurrent) m_barCurrent->setVisible(false);
    if (m_barTomorrow) m_barTomorrow->setVisible(false);
}

// Swaps the still picture for a timer with the same texture area, made once and then kept in slot.
// The timer is added to the popup with the picture's position unconverted, so they coincide when
// the picture's parent shares the popup's coordinates. Tomorrow's bar needs m_progressCurrent
// bound as well.
eng::ProgressTimer* ContinueLoginLayer::bar(eng::RefPtr<eng::ProgressTimer>& slot, eng::Sprite* picture, int z) {
    if (slot) return slot;
    if (!picture || !m_progressCurrent) return nullptr;
    picture->setVisible(false);
    eng::Sprite* look = picture->getTexture() ? eng::Sprite::createWithTexture(picture->getTexture(), picture->getTextureRect())
                                              : eng::Sprite::create();
    eng::ProgressTimer* timer = eng::ProgressTimer::create(look);
    if (!timer) return nullptr;
    timer->setType(eng::ProgressTimer::Type::BAR);
    timer->setAnchorPoint(picture->getAnchorPoint());
    timer->setPosition(picture->getPosition());
    timer->setReverseProgress(true);
    timer->setMidpoint(eng::Point(1, 0));
    timer->setBarChangeRate(eng::Point(1, 0));
    addChild(timer, z);
    slot = timer;
    return timer;
}

void ContinueLoginLayer::runBar(eng::RefPtr<eng::ProgressTimer>& slot, eng::Sprite* picture, int z, float duration,
                                float from, float to) {
    eng::ProgressTimer* timer = bar(slot, picture, z);
    if (!timer) return;
    // A run still under way would go on writing its own percentage against the new one.
    timer->stopAllActions();
    // At once when there is no time to run: the next frame would be late.
    if (duration <= 0.f) timer->setPercentage(to);
    timer->runAction(eng::ProgressFromTo::create(duration, from, to));
}

// The shift is relative to where the node stands, which is why the fill after a claim passes only
// the difference from the old fraction.
void ContinueLoginLayer::moveBy(eng::Node* node, float dx, float duration) {
    if (duration <= 0.f)
        node->setPosition(node->getPosition() + eng::Point(dx, 0));
    else
        node->runAction(eng::MoveBy::create(duration, eng::Point(dx, 0)));
}

void ContinueLoginLayer::showPercent(int pct) {
    if (m_labPrecentNum) m_labPrecentNum->setString(tip("Continue_Lab_Precent", pct));
}

// Does nothing unless both nodes are bound. The tagged pulse is stopped first, so repeated calls
// leave one pulse running and hiding leaves none. A pulse lasts two seconds, one fading in and one
// fading out.
void ContinueLoginLayer::showFull(bool on) {
    if (!m_fullProgressBg || !m_fullProgress) return;
    m_fullProgressBg->setVisible(on);
    m_fullProgress->setVisible(on);
    m_fullProgress->stopActionByTag(kPulseTag);
    if (!on) return;
    eng::Action* pulse = eng::RepeatForever::create(eng::Sequence::create(eng::FadeIn::create(1.f), eng::FadeOut::create(1.f)));
    pulse->setTag(kPulseTag);
    m_fullProgress->runAction(pulse);
}

// A mask of 5 has bits 0 and 2 set and signs days 1 and 3. Day 32 would need bit 31, which is set
// only in negative masks, so it is never signed. The calendar takes the list once, when it is
// built; a later call does not change the cells shown.
void ContinueLoginLayer::setMouth(int mask) {
    m_days.clear();
    for (int d = 1; d <= 32; ++d) {
        MyDay day;
        day.day = d;
        day.sign = mask >= 0 && ((static_cast<unsigned>(mask) >> (d - 1)) & 1u);
        m_days.push_back(day);
    }
}

void ContinueLoginLayer::setGiftIcon() {
    if (m_fareIcon == kDefaultFareIcon || !m_pGiftIcon) return;
    m_pGiftIcon->setPicture("Hall/continuelogin/images/icon_cost_" + int2decimal(m_fareIcon) + ".png");
}

// Runs on each onEnter but builds one calendar. It reads the login date itself, so the month shown
// does not depend on setData or on a date that nextDay has moved on.
void ContinueLoginLayer::buildCalendar() {
    if (m_days.empty()) {
        ENG_LOG("##days is empty!");
        return;
    }
    if (m_calendar) return;
    if (!m_pCalendar) {
        ENG_LOG_ERROR("no m_pCalendar: the calendar is not shown");
        return;
    }
    IGameManager* mgr = manager();
    int year = 0, month = 0, day = 0;
    if (!dateOf(mgr ? mgr->getLoginRet().time : 0, year, month, day)) return;
    m_calendar = Calendar::create(year, month);
    if (!m_calendar) return;
    m_calendar->setAnchorPoint(eng::Point(0, 0));
    m_calendar->setPosition(eng::Point(0, 0));
    m_pCalendar->addChild(m_calendar, 100);
    m_calendar->showCalender(m_days);
    drawSevenMarks();
}

void ContinueLoginLayer::drawSevenMarks() {
    BaseGamePlat* plat = g_lobby.getGamePlat();
    // The same user id as the hall writes the key under (-1 without a platform).
    const int userId = plat ? plat->getPlatUserInfo().userId : -1;
    const int start = GameInfoSave::instance()->getIntegerForKey(sevenDayKey(userId).c_str(), 0);
    int sYear = 0, sMonth = 0, sDay = 0;
    if (!dateOf(start, sYear, sMonth, sDay)) return;
    int from = 0, to = 0;
    if (sevenDayRange(sYear, sMonth, sDay, m_calendar->getYear(), m_calendar->getMonth(), from, to))
        m_calendar->showSeven(from, to);
}

// The series is the start day and six more, split at the month's end. A start on the 28th of a
// 31-day month marks 28 to 31, and 1 to 28 - 31 + 6 = 3 in the next month. A start on the 25th
// ends on the 31st: the sum gives 0, so the next month has no marks.
bool ContinueLoginLayer::sevenDayRange(int sYear, int sMonth, int sDay, int year, int month, int& from, int& to) {
    if (sYear != year) return false;
    const int startLength = Calendar::getMonthDays(sYear, sMonth);
    if (month == sMonth) {
        from = sDay;
        to = std::min(sDay + 6, startLength);
        return true;
    }
    if (month - sMonth == 1 && sDay - startLength + 6 >= 1) {
        from = 1;
        to = sDay - startLength + 6;
        return true;
    }
    return false;
}

void ContinueLoginLayer::onEnter() {
    Layer::onEnter();
    // The menu must come ahead of the layer's own priority, or the layer would swallow the taps
    // meant for the buttons.
    if (m_menuLayer) m_menuLayer->setTouchPriority(kMenuPriority);
    setGiftIcon();
    buildCalendar();
    const std::string font = tipText("HD_STR_FONT");
    if (m_pNowDay) m_pNowDay->setFontName(font);
    if (m_pNowTime) m_pNowTime->setFontName(font);
}

bool ContinueLoginLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return true; }

void ContinueLoginLayer::onRewardClick(eng::Ref*) {
    ENG_LOG("!!!!!onRewardClick");
    // The claim is under way until the hall fills the popup again.
    if (m_claimSent) return;
    IGameManager* mgr = manager();
    if (!mgr) return;
    // Set before the requests go out, so a refill arriving during them can clear it without being
    // overruled. Without a manager the flag stays clear and the press can be repeated.
    m_claimSent = true;
    if (!mgr->getContinueLogin().disabled) mgr->reqNewer7Day();
    mgr->getKeepLoginAward();
}

void ContinueLoginLayer::OnQueryClick(eng::Ref*) { removeFromParentAndCleanup(true); }

// The strings are the names used in the layout and must match it exactly. A node the layout lacks
// leaves its member null, hence the null tests in the fills.
bool ContinueLoginLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pLabCoins", eng::Label*, m_pLabCoins);
    BIND_MEMBER(this, "m_pLabCost", eng::Label*, m_pLabCost);
    BIND_MEMBER(this, "m_pLabSevenCost", eng::Label*, m_pLabSevenCost);
    BIND_MEMBER(this, "m_7FareIcon", eng::Sprite*, m_7FareIcon);
    BIND_MEMBER(this, "m_pNowTime", eng::Label*, m_pNowTime);
    BIND_MEMBER(this, "m_pNowDay", eng::Label*, m_pNowDay);
    BIND_MEMBER(this, "m_pCalendar", eng::Node*, m_pCalendar);
    BIND_MEMBER(this, "m_pPrecent", eng::Node*, m_pPrecent);
    BIND_MEMBER(this, "m_labPrecentNum", eng::Label*, m_labPrecentNum);
    BIND_MEMBER(this, "m_menuLayer", eng::Menu*, m_menuLayer);
    BIND_MEMBER(this, "m_pSpriteBg", eng::Sprite*, m_pSpriteBg);
    BIND_MEMBER(this, "m_progressCurrent", eng::Sprite*, m_progressCurrent);
    BIND_MEMBER(this, "m_progressTomorrow", eng::Sprite*, m_progressTomorrow);
    BIND_MEMBER(this, "m_tomorrowClaimBg", eng::Sprite*, m_tomorrowClaimBg);
    BIND_MEMBER(this, "m_pGiftIcon", eng::Sprite*, m_pGiftIcon);
    BIND_MEMBER(this, "m_fullProgressBg", eng::Sprite*, m_fullProgressBg);
    BIND_MEMBER(this, "m_fullProgress", eng::Sprite*, m_fullProgress);
    BIND_MEMBER(this, "m_BtnClaim", eng::MenuItem*, m_BtnClaim);
    BIND_MEMBER(this, "m_BtnOk", eng::MenuItem*, m_BtnOk);
    return false;
}

eng::SEL_MenuHandler ContinueLoginLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onRewardClick", ContinueLoginLayer::onRewardClick);
    BIND_MENU_HANDLER(this, "OnQueryClick", ContinueLoginLayer::OnQueryClick);
    return nullptr;
}
