/*
 * Draws a value as a bar made of two caps and a scaled middle. setCurrentValue stores the value
 * and redraw() works out the whole layout from the bounds and the picture widths, so no layout
 * state is kept between calls.
 */
#include "core/ui/MProgress.h"

#include "engine/Sprite.h"

MProgress* MProgress::create(std::string background, std::string cap, std::string middle) {
    return eng::createAndInit<MProgress>([&](MProgress* p) { return p->initWithFiles(background, cap, middle); });
}

bool MProgress::initWithFiles(const std::string& background, const std::string& cap, const std::string& middle) {
    if (!Node::init()) return false;
    m_bgFile = background;
    m_capFile = cap;
    m_middleFile = middle;
    m_bg = eng::Sprite::create(background);
    m_left = eng::Sprite::create(cap);
    m_middle = eng::Sprite::create(middle);
    m_right = eng::Sprite::create(cap);
    if (!m_bg || !m_left || !m_middle || !m_right) return false;
    m_right->setFlipX(true);
    // With the anchor at the lower left corner, a position is a left edge and scaling the middle
    // stretches it to the right only.
    for (eng::Sprite* s : {m_bg, m_left, m_middle, m_right}) {
        s->setAnchorPoint(eng::Point(0, 0));
        s->setPosition(eng::Point(0, 0));
        addChild(s);
    }
    setContentSize(m_bg->getContentSize());
    redraw();
    return true;
}

// The value is stored as given and limited only when drawn: with a maximum of 10, setting 15 draws
// a full bar but getCurrentValue returns 15.
void MProgress::setCurrentValue(int value) {
    m_current = value;
    redraw();
}

void MProgress::redraw() {
    bool filled = m_current > m_min;
    m_left->setVisible(filled);
    m_middle->setVisible(filled);
    m_right->setVisible(filled);

    float width = m_bg->getContentSize().width;
    float cap = m_left->getContentSize().width;
    float mid = m_middle->getContentSize().width;
    m_middle->setPosition(eng::Point(cap, 0));

    // An empty range (max at or below min) or a value past max fills the bar;
    // neither may divide by zero or run past the background.
    double length = filled ? width : 0.0;
    if (filled && m_max > m_min && m_current < m_max)
        length = static_cast<double>(m_current - m_min) / static_cast<double>(m_max - m_min) * width;

    // With a width of 200, caps of 10, a middle of 20 and a range of 0 to 10, value 5 gives length
    // 100, scale (100 - 20) / 20 = 4 and the right cap at 90, ending at 100. Value 1 gives length
    // 20, less than the 40 the unscaled pieces need, so the bar is drawn 40 long.
    if (length < 2 * cap + mid || mid <= 0) {
        m_middle->setScaleX(1.f);
        m_right->setPosition(eng::Point(cap + mid, 0));
    } else {
        float scale = static_cast<float>((length - 2 * cap) / mid);
        m_middle->setScaleX(scale);
        m_right->setPosition(eng::Point(cap + scale * mid, 0));
    }
}
