// Drawing card faces and head pictures on engine sprites.
#include "Classes/CGameLogic.h"

#include "Classes/CardSheet.h"

#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

const char* const kPokerBg = cardsheet::kBackground;
const char* const kPokerValue = cardsheet::kPoints;
// The two corner sprites a card face puts on its sprite.
constexpr int kTopLeftTag = 0x5C01;
// The tags let reuseCorners tell these two sprites from children that other code put on the card.
constexpr int kBottomRightTag = 0x5C02;

// The corners a former face left on the sprite, made blank again; false
// when the sprite has other children (they all go then).
bool reuseCorners(eng::Sprite* sprite, eng::Sprite** topLeft, eng::Sprite** bottomRight) {
    // Accepts just the layout setPockerTexture builds: two children, top left first. The matching
    // tags are what justifies the casts to Sprite.
    const std::vector<eng::Node*>& kids = sprite->getChildren();
    if (kids.size() != 2 || kids[0]->getTag() != kTopLeftTag || kids[1]->getTag() != kBottomRightTag) return false;
    eng::Sprite* corners[2] = {static_cast<eng::Sprite*>(kids[0]), static_cast<eng::Sprite*>(kids[1])};
    for (eng::Sprite* c : corners) {
        // Blanked here because setPockerTexture can return before it gives the corners a new
        // picture, and the index of the former card must not stay.
        c->setTexture(nullptr);
        c->setTextureRect(eng::Rect());
        c->setVisible(true);
    }
    *topLeft = corners[0];
    *bottomRight = corners[1];
    return true;
}

}  // namespace

void CGameLogic::setPockerTexture(eng::Sprite* sprite, int card) {
    if (!sprite) return;
    // The corners of the face before are set anew rather than made again:
    // the table sets every slot of every seat at each hand's start.
    eng::Sprite* topLeft = nullptr;
    eng::Sprite* bottomRight = nullptr;
    if (!reuseCorners(sprite, &topLeft, &bottomRight)) sprite->removeAllChildren();
    // The suit is in the high four bits and the point in the low four: 0x2B gives suit 2 and point
    // 11.
    int suit = card >> 4 & 15;
    int point = card & 15;

    eng::Texture2D* bg = eng::TextureCache::getInstance()->addImage(kPokerBg);
    if (!bg) {
        ENG_LOG_ERROR("card background %s missing", kPokerBg);
        // Without a background no corner may remain, though the sprite keeps the texture it had.
        sprite->removeAllChildren();
        return;
    }
    eng::Size bgSize = bg->getContentSize();
    // The background sheet holds four pictures side by side, and backgroundIndex picks the column.
    float w = bgSize.width * 0.25f;
    sprite->setTexture(bg);
    sprite->setTextureRect(eng::Rect(w * cardsheet::backgroundIndex(suit, point), 0, w, bgSize.height));
    eng::Size frame(w, bgSize.height);

    if (!topLeft) {
        topLeft = eng::Sprite::create();
        bottomRight = eng::Sprite::create();
        // Each corner is anchored at its own outer corner, so the positions below are insets of 5%
        // from the card's edges. Flipping the second one both ways turns it by 180 degrees.
        topLeft->setAnchorPoint(eng::Point(0, 1));
        bottomRight->setFlipX(true);
        bottomRight->setFlipY(true);
        bottomRight->setAnchorPoint(eng::Point(1, 0));
        sprite->addChild(topLeft, 10, kTopLeftTag);
        sprite->addChild(bottomRight, 10, kBottomRightTag);
    }
    topLeft->setPosition(frame.width * 0.05f, frame.height * 0.95f);
    bottomRight->setPosition(frame.width * 0.95f, frame.height * 0.05f);

    // Such points have no cell in the index sheet, so the background stands alone. reuseCorners
    // makes the hidden corners visible again for the next card.
    if (point < 1 || point > 13) {
        topLeft->setVisible(false);
        bottomRight->setVisible(false);
        return;
    }
    int row = cardsheet::pointRow(suit);
    if (row < 0) return;
    eng::Texture2D* values = eng::TextureCache::getInstance()->addImage(kPokerValue);
    if (!values) {
        ENG_LOG_ERROR("card index %s missing", kPokerValue);
        return;
    }
    eng::Size vSize = values->getContentSize();
    // The index sheet has 13 columns by point and four rows by suit: point 1 is column 0, point 13
    // column 12.
    float cw = vSize.width / 13.0f;
    float ch = vSize.height * 0.25f;
    eng::Rect cell(cw * (point - 1), ch * row, cw, ch);
    topLeft->setTexture(values);
    topLeft->setTextureRect(cell);
    bottomRight->setTexture(values);
    bottomRight->setTextureRect(cell);
}

void CGameLogic::setHeadImg(eng::Sprite* sprite, const std::string& path) {
    if (!sprite) return;
    eng::Texture2D* tex = eng::TextureCache::getInstance()->addImage(path);
    if (!tex) {
        eng::log("head picture %s missing", path.c_str());
        return;
    }
    sprite->setTexture(tex);
    eng::Size size = tex->getContentSize();
    // The rect is set along with the texture, as the one from a former picture of another size
    // would crop or overrun this one.
    sprite->setTextureRect(eng::Rect(0, 0, size.width, size.height));
}

void CGameLogic::setHeadImg(eng::Sprite* sprite, int headIndex) {
    if (!sprite || !m_headPathSource) return;
    setHeadImg(sprite, m_headPathSource(headIndex));
}
