/*
 * Counts whole seconds down on two digit pictures. setClockNum resets the clock and schedules
 * updateTime, which redraws the digits each second, starts the shake near the end and calls
 * stopClick at zero. stopClick may also be called earlier.
 */
#include "Classes/GameLayer/DN_clock.h"

#include <cstdio>

#include "engine/ActionInterval.h"

bool DN_clock::init() {
    if (!eng::Layer::init()) return false;
    m_home = getPosition();
    return true;
}

void DN_clock::onEnter() {
    eng::Layer::onEnter();
    m_home = getPosition();
}

bool DN_clock::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_timeNum1", eng::Sprite*, m_timeNum1);
    BIND_MEMBER(this, "m_timeNum2", eng::Sprite*, m_timeNum2);
    return false;
}

void DN_clock::setClockNum(int seconds) {
    // Clears an earlier countdown first, so its shake and timer don't carry over into the new one.
    stopClick();
    if (!isVisible()) setVisible(true);
    m_remaining = seconds;
    showDigits();
    schedule(schedule_selector(DN_clock::updateTime), 1.f);
}

void DN_clock::stopClick() {
    stopAllActions();
    m_shaking = false;
    if (isVisible()) setVisible(false);
    unschedule(schedule_selector(DN_clock::updateTime));
    setPosition(m_home);
}

void DN_clock::showDigits() {
    // Two digits fit: 125 shows as 25, and a negative rest shows as 00.
    int shown = m_remaining < 0 ? 0 : m_remaining % 100;
    char name[32];
    if (m_timeNum1) {
        std::snprintf(name, sizeof name, "game/images/mun_%d.png", shown / 10);
        m_timeNum1->setPicture(name);
    }
    if (m_timeNum2) {
        std::snprintf(name, sizeof name, "game/images/mun_%d.png", shown % 10);
        m_timeNum2->setPicture(name);
    }
    // A shake stopped halfway leaves the clock tilted; this sets it upright.
    setRotation(0);
}

void DN_clock::updateTime(float) {
    --m_remaining;
    showDigits();
    // One shake for the whole run: from 5 down it only goes on.
    if (!m_shaking && ((m_remaining >= 2 && m_remaining <= 5) || m_remaining <= 0)) {
        m_shaking = true;
        eng::ActionInterval* swing =
            eng::Sequence::create(eng::RotateTo::create(0.1f, 15), eng::RotateTo::create(0.1f, -15));
        // Runs until stopAllActions in stopClick ends it.
        eng::Action* shake = eng::RepeatForever::create(swing);
        shake->setTag(kShakeTag);
        runAction(shake);
    }
    if (m_remaining <= 0) {
        setVisible(false);
        stopClick();
    }
}
