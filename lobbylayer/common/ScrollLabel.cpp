/*
 * Builds the strip of digits once in init and afterwards only moves it: setNumber takes the wanted
 * digit's height on the strip and shifts the strip down by that much. init has to succeed first,
 * because setNumber uses the strip and the digit list unchecked.
 */
#include "lobbylayer/common/ScrollLabel.h"

#include "core/app/ResFolders.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"

bool ScrollLabel::init() {
    if (!Node::init()) return false;
    m_strip = eng::Node::create();
    m_strip->setAnchorPoint(eng::Point(0, 0));
    addChild(m_strip);
    for (int d = 0; d < 10; ++d) {
        eng::Sprite* s = eng::Sprite::create(g_strHallTableImages + "alive_" + std::to_string(d) + ".png");
        // An empty sprite stands in for a missing picture, so that the index in m_digits stays
        // equal to the digit.
        if (!s) s = eng::Sprite::create();
        s->setAnchorPoint(eng::Point(0, 0));
        // Uses this picture's own height, so the digits stack evenly only when all are equally
        // tall: at 40 points digit 3 sits at 120, and setNumber(3) moves the strip to -120.
        s->setPosition(eng::Point(0, d * s->getContentSize().height));
        m_strip->addChild(s);
        m_digits.push_back(s);
    }
    return true;
}

void ScrollLabel::setNumber(int digit, bool animate) {
    if (digit < 0 || digit > 9) {
        ENG_LOG("digit %d out of range", digit);
        return;
    }
    m_number = digit;
    const eng::Point to(m_strip->getPosition().x, -m_digits[digit]->getPosition().y);
    m_strip->stopActionByTag(kMoveTag);
    if (!animate) {
        m_strip->setPosition(to);
        return;
    }
    eng::Action* move = eng::MoveTo::create(kMoveSeconds, to);
    move->setTag(kMoveTag);
    m_strip->runAction(move);
}
