/*
 * Builds nodes that show a sprite frame as nine patches and computes where each patch goes. The
 * create functions turn a picture file, a part of one or a frame name into a SpriteFrame, and
 * make() builds the autoreleased node from it, or gives null without a frame. patchRect() works
 * from the current frame, insets and content size on each call, so no stored layout has to be
 * refreshed when one of them changes.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

Scale9Sprite* make(SpriteFrame* frame, const Rect& insets) {
    if (!frame) return nullptr;
    return createAndInit<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFrame(frame, insets); });
}

// A null rect selects the whole picture.
SpriteFrame* frameOfFile(const std::string& file, const Rect* rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) {
        eng::logPriority(LogPriority::Warn, "nine-patch picture not loaded: %s", file.c_str());
        return nullptr;
    }
    return SpriteFrame::createWithTexture(tex, rect ? *rect : Rect(Point(), tex->getContentSize()));
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createWithInit<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return make(frameOfFile(file, nullptr), Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make(frameOfFile(file, &rect), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return make(frameOfFile(file, nullptr), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make(SpriteFrameCache::getInstance()->spriteFrameByName(name), capInsets);
}

Scale9Sprite::Scale9Sprite() { m_anchorPoint = Point(0.5f, 0.5f); }

Scale9Sprite::~Scale9Sprite() { ENG_SAFE_RELEASE(m_frame); }

bool Scale9Sprite::init() { return Node::init(); }

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init() || !frame) return false;
    m_capInsets = capInsets;
    // This reference is given back by setSpriteFrame() or the destructor.
    frame->retain();
    m_frame = frame;
    setContentSize(frame->getOriginalSize());
    return true;
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    // Retained before the old frame is released: when both are the same object and this node holds
    // its last reference, the other order would delete it.
    frame->retain();
    ENG_SAFE_RELEASE(m_frame);
    m_frame = frame;
    return true;
}

Rect Scale9Sprite::getCapInsets() const {
    // Both sides must be positive, otherwise the stored insets are ignored, origin included. A 90
    // x 60 picture then gives the rect (30, 20, 30, 20).
    if (m_capInsets.size.width > 0 && m_capInsets.size.height > 0) return m_capInsets;
    Size o = getOriginalSize();
    return Rect(o.width / 3.f, o.height / 3.f, o.width / 3.f, o.height / 3.f);
}

Rect Scale9Sprite::patchRect(int i) const {
    if (i < 0 || i > 8) return Rect();
    Size o = getOriginalSize();
    Rect c = getCapInsets();
    Size s = getContentSize();
    // Caps keep their size, shrunk evenly when the node is smaller than both caps.
    float left = c.origin.x, right = std::max(0.f, o.width - c.getMaxX());
    // The far caps are what is left of the picture beyond the centre rect; the clamp keeps them at
    // 0 when the insets reach past its edge.
    float bottom = c.origin.y, top = std::max(0.f, o.height - c.getMaxY());
    // With caps of 30 and 30 in a node 40 wide, k is 40/60, so each cap becomes 20 and the middle
    // column gets width 0.
    if (left + right > s.width && left + right > 0) {
        float k = s.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > s.height && bottom + top > 0) {
        float k = s.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float xs[3] = {0, left, s.width - right};
    float ws[3] = {left, s.width - left - right, right};
    float ys[3] = {0, bottom, s.height - top};
    float hs[3] = {bottom, s.height - bottom - top, top};
    // Patch 5 is column 2, row 1: the right edge between its two corners.
    int col = i % 3, row = i / 3;
    return Rect(xs[col], ys[row], ws[col], hs[row]);
}

std::string Scale9Sprite::describe() const {
    std::string file = getTexture() ? getTexture()->getPath() : std::string();
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace eng
