#pragma once
// A nine-patch sprite: a picture cut by its cap insets into corners (kept at
// their size), edges (stretched along one axis) and a centre (stretched both
// ways) to fill the preferred size, which is the node's content size. Cap
// insets of zero size mean the middle third of the picture.
// Main thread only.
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null when the picture cannot be loaded.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    Scale9Sprite();
    ~Scale9Sprite() override;
    bool init() override;
    bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);

    // Replaces the picture, keeping the preferred size.
    bool setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    Texture2D* getTexture() const { return m_frame ? m_frame->getTexture() : nullptr; }

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const { return m_frame ? m_frame->getOriginalSize() : Size(); }
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    // The insets in use (the middle third when none were given).
    Rect getCapInsets() const;

    // Where patch i (0..8, row by row from the bottom left) is drawn, in the
    // node's space.
    Rect patchRect(int i) const;
    std::string describe() const override;

private:
    SpriteFrame* m_frame = nullptr;  // retained
    Rect m_capInsets;
};

}  // namespace eng
