#pragma once
// A sprite: a node showing a rectangle of a texture. Its content size is the
// rectangle's size (a trimmed atlas frame: its untrimmed size).
//
// setTexture(t) puts t on the sprite; when the sprite showed its whole old
// texture (or had none) it shows the whole new one, otherwise it keeps its
// texture rectangle. Main thread only.
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite (no texture, zero size).
    static Sprite* create();
    // Null when the picture cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);

    virtual void setTexture(Texture2D* texture);
    // Shows the whole picture of a file. When it does not load, the sprite
    // keeps the picture it shows (logged) and the result is false.
    bool setPicture(const std::string& file);
    Texture2D* getTexture() const { return m_texture; }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Point& getOffsetPosition() const { return m_offset; }

    // Shows the frame's texture and rectangle.
    virtual void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // A new frame of what is shown now (autoreleased); null without a texture.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip) override { m_flipX = flip; }
    bool isFlipX() const override { return m_flipX; }
    void setFlipY(bool flip) override { m_flipY = flip; }
    bool isFlipY() const override { return m_flipY; }

    // The picture's file (the texture's path), empty without one.
    std::string getPictureFile() const;
    std::string describe() const override;

protected:
    Texture2D* m_texture = nullptr;  // retained
    Rect m_rect;
    bool m_rectRotated = false;
    Point m_offset;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace eng
