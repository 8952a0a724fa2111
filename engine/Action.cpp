#include "engine/Action.h"

#include <algorithm>

#include "engine/Clock.h"

namespace eng {

Action::Action() = default;
Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float dt) {
    stepMicros(Clock::secondsToMicros(dt));
}

void Action::stepMicros(int64_t) { update(1.f); }

void Action::update(float) {}

Action* Action::clone() const { return nullptr; }

Action* Action::reverse() const { return nullptr; }

void FiniteTimeAction::setDuration(float seconds) {
    m_duration = Clock::secondsToMicros(seconds);
}

void FiniteTimeAction::seekMicros(int64_t elapsed) {
    if (m_duration <= 0) {
        update(1.f);
        return;
    }
    if (elapsed >= m_duration) {
        update(1.f);
        return;
    }
    update(elapsed <= 0 ? 0.f : static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(m_duration)));
}

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::stepMicros(int64_t dt) {
    m_elapsed += std::max<int64_t>(dt, 0);
    if (m_elapsed > m_duration) m_elapsed = m_duration;
    seekMicros(m_elapsed);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::stepMicros(int64_t) {
    m_done = true;
    update(1.f);
}

void ActionInstant::seekMicros(int64_t) {
    m_done = true;
    update(1.f);
}

}  // namespace eng
