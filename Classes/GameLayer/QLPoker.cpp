/*
 * Draws one card from shared sheets: a background picture, two corner points and, while touched, a
 * cover on top. The value byte decides everything: setValue() splits it into suit and point, cuts
 * the matching cells from the sheets and takes the card's size from the background. The point
 * sprites are made only when a card first shows a point or a getter asks for them, so a plain back
 * does without them.
 */
#include "Classes/GameLayer/QLPoker.h"

#include <string>

#include "Classes/CardSheet.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

const char* const kCover = "common/touch_cover.png";

// A missing sheet is logged and comes back as null, which setValue() tests before drawing from it.
eng::Texture2D* sheet(const std::string& file) {
    eng::Texture2D* t = eng::TextureCache::getInstance()->addImage(file);
    if (!t) ENG_LOG_ERROR("card sheet %s missing", file.c_str());
    return t;
}

// The names made once: every card shown asks for two sheets.
const std::string& backSheet() {
    static const std::string name(cardsheet::kBackground);
    return name;
}

const std::string& pointSheet() {
    static const std::string name(cardsheet::kPoints);
    return name;
}

}  // namespace

// The value is set right away because that is what gives the card its width and height; callers
// read both straight after creation.
QLPoker* QLPoker::create(uint8_t value) {
    QLPoker* p = eng::createWithInit<QLPoker>();
    if (p) p->setValue(value);
    return p;
}

// Fetches both sheets through the texture cache ahead of the first card. The wild sheet is not
// among them and is asked for when a wild card is set.
void QLPoker::loadSheets() {
    sheet(backSheet());
    sheet(pointSheet());
}

bool QLPoker::init() {
    if (!eng::Node::init()) return false;
    m_bg = eng::Sprite::create();
    m_bg->setAnchorPoint(eng::Point(0, 0));
    m_bg->setPosition(0, 0);
    addChild(m_bg, 0);
    return true;
}

// m_top stands for both sprites, as they are always made together. The const getters come through
// here too, hence the cast for adding children.
void QLPoker::ensurePoints() const {
    if (m_top) return;
    QLPoker* self = const_cast<QLPoker*>(this);
    m_top = eng::Sprite::create();
    m_top->setAnchorPoint(eng::Point(0, 1));
    m_top->setPosition(m_width * 0.05f, m_height * 0.95f);
    m_top->setVisible(false);
    self->addChild(m_top, 10);
    m_bottom = eng::Sprite::create();
    // Flipped both ways, the lower point appears turned by half a circle, as on a printed card.
    m_bottom->setFlipX(true);
    m_bottom->setFlipY(true);
    m_bottom->setAnchorPoint(eng::Point(1, 0));
    m_bottom->setPosition(m_width * 0.95f, m_height * 0.05f);
    m_bottom->setVisible(false);
    self->addChild(m_bottom, 0);
    // The touch cover stays over the points.
    if (m_cover) self->reorderChild(m_cover, 10);
}

eng::Sprite* QLPoker::getTopPoint() const {
    ensurePoints();
    return m_top;
}

eng::Sprite* QLPoker::getBottomPoint() const {
    ensurePoints();
    return m_bottom;
}

// The high four bits are the suit and the low four the point: 0x2B is suit 2, point 11. The
// background sheet holds four pictures side by side, so a quarter of its width is one card.
void QLPoker::setValue(uint8_t value) {
    m_value = value;
    int suit = value >> 4;
    int point = value & 15;

    eng::Texture2D* bg = sheet(backSheet());
    if (bg) {
        eng::Size s = bg->getContentSize();
        m_width = s.width * 0.25f;
        m_height = s.height;
        m_bg->setTexture(bg);
        m_bg->setTextureRect(eng::Rect(m_width * cardsheet::backgroundIndex(suit, point), 0, m_width, m_height));
    }
    // Points outside 1 to 13, such as that of value 0, show the background alone. Existing point
    // sprites are hidden, since the same card may have shown a face before.
    if (point < 1 || point > 13) {
        if (m_top) {
            m_top->setPosition(m_width * 0.05f, m_height * 0.95f);
            m_bottom->setPosition(m_width * 0.95f, m_height * 0.05f);
            m_top->setVisible(false);
            m_bottom->setVisible(false);
        }
        return;
    }
    ensurePoints();
    m_top->setPosition(m_width * 0.05f, m_height * 0.95f);
    m_bottom->setPosition(m_width * 0.95f, m_height * 0.05f);
    m_top->setVisible(true);
    m_bottom->setVisible(true);
    int row = cardsheet::pointRow(suit);
    if (row < 0) return;

    eng::Texture2D* points = sheet(pointSheet());
    if (!points) return;
    eng::Size ps = points->getContentSize();
    float cellW = ps.width / 13.f;
    eng::Texture2D* tex = points;
    // Thirteen columns by four rows: on a sheet 1300 wide, point 11 starts at x = 1000.
    eng::Rect cell(cellW * (point - 1), ps.height * 0.25f * row, cellW, ps.height * 0.25f);
    // Suit 15 takes its cell from a sheet of a single row, so y is 0 and the full height is used.
    if (suit == 15) {
        tex = sheet(cardsheet::kWildPoints);
        if (!tex) return;
        eng::Size ws = tex->getContentSize();
        // x steps by the point sheet's cell, the size is the wild sheet's.
        cell = eng::Rect(cellW * (point - 1), 0, ws.width / 13.f, ws.height);
    }
    m_top->setTexture(tex);
    m_top->setTextureRect(cell);
    m_bottom->setTexture(tex);
    m_bottom->setTextureRect(cell);
}

void QLPoker::setSelectTouch() {
    if (m_cover) return;
    eng::Sprite* cover = eng::Sprite::create(kCover);
    if (!cover) {
        ENG_LOG_ERROR("touch cover %s missing", kCover);
        // An empty sprite stands in for the missing image, so m_cover is set and later calls
        // return early instead of loading and logging again.
        cover = eng::Sprite::create();
    }
    eng::Size cs = cover->getContentSize();
    // An empty sprite has no size to divide by, so it stays unscaled.
    if (cs.width > 0 && cs.height > 0) {
        cover->setScaleX(m_width / cs.width);
        cover->setScaleY(m_height / cs.height);
    }
    cover->setAnchorPoint(eng::Point(0, 0));
    cover->setPosition(0, 0);
    addChild(cover, 10);
    m_cover = cover;
}

void QLPoker::setUnSelectTount() {
    if (!m_cover) return;
    m_cover->removeFromParent();
    // Clearing the pointer lets the next setSelectTouch() make a new cover and turns a repeated
    // removal into a no-op.
    m_cover = nullptr;
}
