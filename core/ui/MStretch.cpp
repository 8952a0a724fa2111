/*
 * Builds a bar from three child sprites laid out along one axis. Creation loads the pictures and
 * fixes the axis, then hands over to the length setter, which works out positions, scale and
 * content size and can be called again at a later time.
 */
#include "core/ui/MStretch.h"

#include <algorithm>

#include "engine/Sprite.h"

MStretch* MStretch::create(std::string end, std::string middle, float length, int mode) {
    return eng::createAndInit<MStretch>([&](MStretch* p) { return p->initWithFiles(end, middle, length, mode); });
}

bool MStretch::initWithFiles(const std::string& end, const std::string& middle, float length, int mode) {
    if (!Node::init()) return false;
    m_near = eng::Sprite::create(end);
    m_middle = eng::Sprite::create(middle);
    m_far = eng::Sprite::create(end);
    if (!m_near || !m_middle || !m_far) return false;
    // A mode other than vertical counts as horizontal, so the layout has just two cases to handle.
    m_mode = mode == kVertical ? kVertical : kHorizontal;
    for (eng::Sprite* s : {m_near, m_middle, m_far}) {
        s->setAnchorPoint(eng::Point(0, 0));
        addChild(s);
    }
    if (m_mode == kVertical) m_far->setFlipY(true);
    else m_far->setFlipX(true);
    setLength(length);
    return true;
}

void MStretch::setLength(float length) {
    bool h = m_mode == kHorizontal;
    eng::Size e = m_near->getContentSize();
    eng::Size m = m_middle->getContentSize();
    float endLen = h ? e.width : e.height;
    float midLen = h ? m.width : m.height;
    // With ends of 10 and a middle of 20, a length of 100 gives scale (100 - 20) / 20 = 4 and puts
    // the far end at 90. A length of 30 is raised to 40, where the scale is 1, so the middle is
    // never squeezed.
    m_length = std::max(length, 2 * endLen + midLen);
    // A middle of no extent would divide by zero, so it keeps scale 1.
    float scale = midLen > 0 ? (m_length - 2 * endLen) / midLen : 1.f;
    if (h) {
        m_middle->setPosition(eng::Point(endLen, 0));
        m_middle->setScaleX(scale);
        m_far->setPosition(eng::Point(m_length - endLen, 0));
        setContentSize(eng::Size(m_length, std::max(e.height, m.height)));
    } else {
        m_middle->setPosition(eng::Point(0, endLen));
        m_middle->setScaleY(scale);
        m_far->setPosition(eng::Point(0, m_length - endLen));
        setContentSize(eng::Size(std::max(e.width, m.width), m_length));
    }
}
