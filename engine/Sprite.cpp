/*
 * Ties a retained texture to a rectangle of it and keeps the node's content size in step. Creation
 * from a picture, texture or frame passes through initWithTexture; later changes go through
 * setTexture, setPicture or setDisplayFrame. Rectangle changes meet in the three-argument
 * setTextureRect, which also clears the trim offset, so an offset has to be set after it.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

// Without a texture the result is an empty rectangle, which gives the sprite zero size.
Rect wholeOf(Texture2D* t) { return t ? Rect(Point(), t->getContentSize()) : Rect(); }

}  // namespace

Sprite* Sprite::create() { return createAndInit<Sprite>([](Sprite* s) { return s->init(); }); }

Sprite* Sprite::create(const std::string& file) {
    return createAndInit<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    return tex ? createWithTexture(tex, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) { return createWithTexture(texture, wholeOf(texture)); }

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    return createAndInit<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAndInit<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) {
        eng::logPriority(LogPriority::Warn, "no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() { m_anchorPoint = Point(0.5f, 0.5f); }

Sprite::~Sprite() { ENG_SAFE_RELEASE(m_texture); }

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    m_anchorPoint = Point(0.5f, 0.5f);
    // Retaining first matters when the same texture is passed again: releasing first could free
    // it.
    ENG_SAFE_RETAIN(texture);
    ENG_SAFE_RELEASE(m_texture);
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) {
        eng::logPriority(LogPriority::Warn, "sprite picture not loaded: %s", file.c_str());
        return false;
    }
    return initWithTexture(tex, wholeOf(tex));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The call above sized the sprite to the trimmed rectangle; this one brings in the frame's
    // untrimmed size and offset.
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    // Has to be worked out before m_texture is replaced. A sprite showing the whole of a 64x64
    // texture takes the full 128x32 of a new one, while one showing a 16x16 part keeps that part.
    bool whole = !m_texture || m_rect == wholeOf(m_texture);
    ENG_SAFE_RETAIN(texture);
    ENG_SAFE_RELEASE(m_texture);
    m_texture = texture;
    if (whole) setTextureRect(wholeOf(texture));
}

bool Sprite::setPicture(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) {
        eng::logPriority(LogPriority::Warn, "sprite picture not loaded: %s (the sprite keeps its picture)",
                         file.c_str());
        return false;
    }
    setTexture(tex);
    // Needed although setTexture may have done it: that call keeps a partial rectangle, and
    // returns early when the texture is the same.
    setTextureRect(wholeOf(tex));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_offset = Point();
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    Texture2D* tex = frame->getTexture();
    if (tex != m_texture) {
        ENG_SAFE_RETAIN(tex);
        ENG_SAFE_RELEASE(m_texture);
        m_texture = tex;
    }
    // A frame trimmed to 40x30 out of 64x64 draws from the 40x30 rectangle but gives the node a
    // content size of 64x64.
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Must follow setTextureRect, which resets the offset to zero.
    m_offset = frame->getOffset();
}

SpriteFrame* Sprite::displayFrame() const {
    if (!m_texture) return nullptr;
    // The content size goes in as the untrimmed size, the reverse of what setDisplayFrame does
    // with it.
    return SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_offset, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares content, not frame pointers, so a different frame object for the same texture and
    // rectangle also matches; rotation and offset are not compared.
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

std::string Sprite::getPictureFile() const { return m_texture ? m_texture->getPath() : std::string(); }

std::string Sprite::describe() const {
    std::string file = getPictureFile();
    size_t slash = file.rfind('/');
    // "ui/button.png" gives "button.png"; a name without a slash is returned whole.
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace eng
