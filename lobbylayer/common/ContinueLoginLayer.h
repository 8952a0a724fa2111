#pragma once
// The attendance popup, calendar variant: the month's logged-in days, the
// reward today's login gives (coins and phone fare, from the keep-login
// ladder and the newcomer seven-day list) and a bar of the phone-fare
// balance towards the configured target with tomorrow's projection. Read
// from "Hall/ccb/ContinueLogin.ccbi" as its root class; the opener calls
// setData and setMouth before adding it, and setData again when the new
// balance has arrived after a claim. It swallows every touch (-404, its
// menu -405); the opener's back-key order closes it. Main thread only.
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/Calendar.h"
#include "lobbylayer/common/MyDay.h"

class ContinueLoginLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(ContinueLoginLayer)
    ContinueLoginLayer();
    bool init() override;

    // The layout file read with this class as its root; null (logged) when
    // it gives none.
    static ContinueLoginLayer* read(const std::string& file);
    static ContinueLoginLayer* read();

    // The saved-settings key of the newcomer seven-day start time.
    static std::string sevenDayKey(int platUserId);

    // Fills the popup; the first and third arguments are not used.
    void setData(int maxKeep, int curKeep, int reserved, int canGet);
    // The day list: days 1 to 32, signed where the mask's bit d-1 is set
    // (a negative mask signs none).
    void setMouth(int mask);

    void onRewardClick(eng::Ref* sender);
    void OnQueryClick(eng::Ref* sender);

    void onEnter() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    // The ladder rung of a number of keep days (0 to 5).
    int rungFor(int keepDays) const;
    // The days of the calendar's month (year, month) that the newcomer
    // seven-day series started on (sYear, sMonth, sDay) marks; false for none.
    static bool sevenDayRange(int sYear, int sMonth, int sDay, int year, int month, int& from, int& to);
    // The whole percent of a fraction: 1.0 gives 100, 0.999 gives 99.
    static int percent(float fraction);

    const MyCalendar& getDays() const { return m_days; }
    Calendar* getCalendar() const { return m_calendar; }
    int getYear() const { return m_year; }
    int getMonth() const { return m_month; }
    int getDay() const { return m_day; }
    // The bars on m_progressCurrent and m_progressTomorrow, once made.
    eng::ProgressTimer* getCurrentBar() const { return m_barCurrent; }
    eng::ProgressTimer* getTomorrowBar() const { return m_barTomorrow; }
    float getFraction() const { return m_fraction; }
    int getFareNum() const { return m_fareNum; }
    const std::vector<int>& getRungDays() const { return m_rungDays; }

    static constexpr int kTouchPriority = -404;
    static constexpr int kMenuPriority = -405;
    static constexpr int kPulseTag = 7101;
    static constexpr int kDefaultFareNum = 2000;
    static constexpr int kDefaultFareIcon = 50;

    eng::RefPtr<eng::Label> m_pLabCoins;
    eng::RefPtr<eng::Label> m_pLabCost;
    eng::RefPtr<eng::Label> m_pLabSevenCost;
    eng::RefPtr<eng::Sprite> m_7FareIcon;
    eng::RefPtr<eng::Label> m_pNowTime;
    eng::RefPtr<eng::Label> m_pNowDay;
    eng::RefPtr<eng::Node> m_pCalendar;
    eng::RefPtr<eng::Node> m_pPrecent;
    eng::RefPtr<eng::Label> m_labPrecentNum;
    eng::RefPtr<eng::Menu> m_menuLayer;
    eng::RefPtr<eng::Sprite> m_pSpriteBg;
    eng::RefPtr<eng::Sprite> m_progressCurrent;
    eng::RefPtr<eng::Sprite> m_progressTomorrow;
    eng::RefPtr<eng::Sprite> m_tomorrowClaimBg;
    eng::RefPtr<eng::Sprite> m_pGiftIcon;
    eng::RefPtr<eng::Sprite> m_fullProgressBg;
    eng::RefPtr<eng::Sprite> m_fullProgress;
    eng::RefPtr<eng::MenuItem> m_BtnClaim;
    eng::RefPtr<eng::MenuItem> m_BtnOk;

private:
    void readLadder();
    // Year, month and day of the login time (local); false when unreadable.
    static bool dateOf(long seconds, int& year, int& month, int& day);
    void nextDay();
    void fillProgress(int curKeep, bool canGet);
    // The bar on the sprite, made on first use; null without the sprite.
    eng::ProgressTimer* bar(eng::RefPtr<eng::ProgressTimer>& slot, eng::Sprite* picture, int z);
    void runBar(eng::RefPtr<eng::ProgressTimer>& slot, eng::Sprite* picture, int z, float duration, float from,
                float to);
    void moveBy(eng::Node* node, float dx, float duration);
    void showPercent(int pct);
    void showFull(bool on);
    void onFullReached(float dt);
    void setGiftIcon();
    void buildCalendar();
    void drawSevenMarks();

    eng::RefPtr<Calendar> m_calendar;
    MyCalendar m_days;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_todayCoins = 0;
    int m_todayFare = 0;
    int m_tomorrowCoins = 0;
    int m_tomorrowFare = 0;
    eng::RefPtr<eng::ProgressTimer> m_barCurrent;
    eng::RefPtr<eng::ProgressTimer> m_barTomorrow;
    std::vector<int> m_rungDays;
    std::vector<int> m_rungCoins;
    std::vector<int> m_rungFares;
    int m_fareNum = kDefaultFareNum;
    int m_fareIcon = kDefaultFareIcon;
    float m_fraction = 0.f;
    // A claim was sent; later presses wait for the refill.
    bool m_claimSent = false;
};

ENG_LAYOUT_LOADER(ContinueLoginLoader, ContinueLoginLayer);
