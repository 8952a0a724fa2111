/*
 * Builds a table tile in code and runs its touches and fare countdown. init makes the main picture
 * first, since the other sprites and the labels are its children and are placed by fractions of
 * its size. When setDate reports no fares left, it stores the seconds to the next one, and a tick
 * scheduled in onEnter replaces the count with that time. The touch handlers swap the picture
 * through m_press, and a release while still pressed calls the target.
 */
#include "lobbylayer/region/TableItem.h"

#include <algorithm>

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "engine/Log.h"
#include "lobbylayer/common/Tips.h"

// With next at 1000 and the server at 940 this gives 60. A time already past gives 0, which starts
// no countdown.
int secondsToFare(int next) { return static_cast<int>(std::max(0L, static_cast<long>(next) - g_lobby.serverNow())); }

TableItem* TableItem::create(eng::Ref* target, const std::string& normal, const std::string& selected,
                             eng::SEL_MenuHandler selector, const TableConfig& config) {
    return eng::createWithInit<TableItem>(target, normal, selected, selector, config);
}

namespace {
// Falls back to an empty sprite, so init can use the results without a null check.
eng::Sprite* picture(const std::string& name) {
    eng::Sprite* s = eng::Sprite::create(g_strHallTableScene + name);
    if (!s) {
        ENG_LOG("table tile picture %s not loaded", name.c_str());
        s = eng::Sprite::create();
    }
    return s;
}
}  // namespace

bool TableItem::init(eng::Ref* target, const std::string& normal, const std::string& selected,
                     eng::SEL_MenuHandler selector, const TableConfig& config) {
    if (!Layer::init()) return false;
    m_target = target;
    m_normal = normal;
    m_selected = selected;
    m_selector = selector;
    m_sceneId = config.scenetype;
    m_picture = picture(normal);
    m_picture->setPosition(eng::Point(0, 0));
    addChild(m_picture);
    // Measured from the normal picture. For a size of 200 x 100 the range label lands at (120, 40)
    // and the fare at (120, 20).
    const eng::Size size = m_picture->getContentSize();
    const float w = size.width, h = size.height;

    m_range = eng::Label::create(coinRange(config.goldlower, config.goldup, "无限制"), "", 20);
    m_range->setPosition(eng::Point(0.6f * w, 0.4f * h));
    m_picture->addChild(m_range);
    m_fare = eng::Label::create("0", "", 20);
    m_fare->setPosition(eng::Point(0.6f * w, 0.2f * h));
    m_picture->addChild(m_fare);
    m_press.rect = boxOf(m_picture);
    setContentSize(m_press.rect.size);
    // A negative flag means no flag sprite is made.
    if (config.flag >= 0) {
        m_flag = picture("flat_" + std::to_string(config.flag) + ".png");
        // Anchored at its top right corner, so a flag of whatever size grows inward from the
        // tile's corner.
        m_flag->setAnchorPoint(eng::Point(1, 1));
        m_flag->setPosition(eng::Point(0.93f * w, 0.956f * h));
        m_picture->addChild(m_flag);
    }
    eng::Sprite* coin = picture("table_lesscoin.png");
    // Placing the centre at 0.75 of its own width leaves a left gap of a quarter: a coin 40 wide
    // has its centre at 30 and its edge at 10.
    coin->setPosition(eng::Point(0.75f * coin->getContentSize().width, 0.4f * h));
    m_picture->addChild(coin);
    m_name = eng::Label::create(config.desc, tipText("HD_STR_FONT"), 35);
    m_name->setAnchorPoint(eng::Point(0, 0.5f));
    m_name->setColor(eng::Color3B(77, 49, 0));
    m_name->setPosition(eng::Point(0.4f * coin->getContentSize().width, 0.75f * h));
    m_picture->addChild(m_name);
    m_fareIcon = picture("table_lessfare.png");
    m_fareIcon->setPosition(eng::Point(0.75f * m_fareIcon->getContentSize().width, 0.2f * h));
    m_picture->addChild(m_fareIcon);
    setTouchPriority(0);
    setSwallowsTouches(true);
    return true;
}

void TableItem::setDate(int, int remain, int next) {
    m_fare->setString(std::to_string(remain));
    // A count of 1 or more leaves m_countdown as it is.
    if (remain < 1) m_countdown = secondsToFare(next);
}

// The icon changes with the first tick, and the time is shown before it is lowered, so a countdown
// of 2 shows 2, then 1, then stops.
void TableItem::onTimeGiftTime(float) {
    if (m_countdown <= 0) return;
    m_fareIcon->setPicture(g_strHallTableScene + "next_time.png");
    m_fare->setString(countdownText(m_countdown));
    --m_countdown;
}

void TableItem::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    schedule(schedule_selector(TableItem::onTimeGiftTime), 1.f);
}

void TableItem::onExit() {
    setTouchEnabled(false);
    // Stops the tick that onEnter schedules again at the next entry; m_countdown stands still in
    // between.
    unschedule(schedule_selector(TableItem::onTimeGiftTime));
    Layer::onExit();
}

void TableItem::showPicture(bool selected) { m_picture->setPicture(g_strHallTableScene + (selected ? m_selected : m_normal)); }

bool TableItem::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_press.began(this, touch)) return false;
    showPicture(true);
    return true;
}

void TableItem::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    m_press.moved(this, touch);
    showPicture(m_press.pressed);
}

void TableItem::ccTouchEnded(eng::Touch*, eng::Event*) {
    showPicture(false);
    // Saved before the flag is cleared, so the selector runs with the tile already released.
    const bool click = m_press.pressed;
    m_press.pressed = false;
    if (click && m_target && m_selector) {
        // Keeps the tile alive if the selector removes it from the scene.
        eng::RefGuard keep(this);
        (m_target->*m_selector)(this);
    }
}

void TableItem::ccTouchCancelled(eng::Touch*, eng::Event*) {
    m_press.pressed = false;
    showPicture(false);
}
