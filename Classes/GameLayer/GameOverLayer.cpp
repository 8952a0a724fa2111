/*
 * Runs the result panel: it hands records to its lines, counts down, and reports to one target.
 * onEnter fills m_items from the bound lines, and both getItem and resetData work on that map, so
 * a record set before the panel has entered the scene is dropped. The end of the countdown and the
 * next button lead to the same callback, while exit has its own.
 */
#include "Classes/GameLayer/GameOverLayer.h"

#include <string>

#include "Classes/GameLayer/GameOverItemLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"

void GameOverLayer::onEnter() {
    eng::Layer::onEnter();
    setTouchEnabled(true);
    resetData();
    for (int i = 0; i < 4; ++i)
        if (m_pOverItem[i]) m_items[i] = m_pOverItem[i];
}

void GameOverLayer::onExit() {
    eng::Layer::onExit();
    setTouchEnabled(false);
}

void GameOverLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    // One below the panel's own priority, so the buttons are asked ahead of the panel.
    if (m_pMenu) m_pMenu->setTouchPriority(kTouchPriority - 1);
}

// Refuses the touch, so no move or end event of it comes here.
bool GameOverLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }

bool GameOverLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pOverItem0", GameOverItemLayer*, m_pOverItem[0]);
    BIND_MEMBER(this, "m_pOverItem1", GameOverItemLayer*, m_pOverItem[1]);
    BIND_MEMBER(this, "m_pOverItem2", GameOverItemLayer*, m_pOverItem[2]);
    BIND_MEMBER(this, "m_pOverItem3", GameOverItemLayer*, m_pOverItem[3]);
    BIND_MEMBER(this, "m_pTime", eng::Label*, m_pTime);
    BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
    return false;
}

eng::SEL_MenuHandler GameOverLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onNextClick", GameOverLayer::onNextClick);
    BIND_MENU_HANDLER(this, "onExitClick", GameOverLayer::onExitClick);
    return nullptr;
}

void GameOverLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    for (auto& item : m_pOverItem) ENG_CHECK_MEMBER(item);
    ENG_CHECK_MEMBER(m_pTime);
    ENG_CHECK_MEMBER(m_pMenu);
}

// One target serves both selectors. It is held as a plain pointer, so it must stay alive while the
// panel can still call it; a null selector turns that callback off.
void GameOverLayer::setCallBack(eng::Ref* target, eng::SEL_MenuHandler next, eng::SEL_MenuHandler exit) {
    m_target = target;
    m_next = next;
    m_exit = exit;
}

void GameOverLayer::resetData() {
    if (m_pTime) m_pTime->setString("");
    for (auto& entry : m_items) {
        entry.second->resetData();
        entry.second->setVisible(false);
    }
}

GameOverItemLayer* GameOverLayer::getItem(int index) const {
    auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second;
}

void GameOverLayer::setItemInfo(int index, const GameEndResult& record) {
    GameOverItemLayer* item = getItem(index);
    if (!item) return;
    item->setVisible(true);
    item->setItemInfo(record);
}

void GameOverLayer::updateTime(float seconds) {
    m_remaining = seconds;
    schedule(schedule_selector(GameOverLayer::updateClose), 1.f);
}

void GameOverLayer::stopTime() { unschedule(schedule_selector(GameOverLayer::updateClose)); }

// From 3 the ticks write "2" and "1", and the third calls next without touching the label. A
// fraction is cut off: 2.5 shows "1", then "0", and ends on the third tick.
void GameOverLayer::updateClose(float) {
    m_remaining -= 1.f;
    if (m_remaining <= 0) {
        // The tick goes first: the callback may start a new countdown.
        stopTime();
        if (m_target && m_next) (m_target->*m_next)(this);
        return;
    }
    if (m_pTime) m_pTime->setString(std::to_string(static_cast<int>(m_remaining)));
}

// Leaves a running countdown alone; ending it takes stopTime.
void GameOverLayer::onNextClick(eng::Ref*) {
    if (m_target && m_next) (m_target->*m_next)(this);
}

void GameOverLayer::onExitClick(eng::Ref*) {
    if (m_target && m_exit) (m_target->*m_exit)(this);
}

GameOverLayer::GameOverLayer() = default;
GameOverLayer::~GameOverLayer() = default;
