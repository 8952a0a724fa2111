#pragma once
// Sprites and frames by name over the engine's sprite-frame cache.
// Main thread only.
#include <string>

#include "engine/Geometry.h"

namespace eng {
class Sprite;
class SpriteFrame;
}

class TextureLoader {
public:
    static TextureLoader* sharedTextureLoader();

    // Adds the frames of an atlas description file to the frame cache.
    void loadTextureFile(std::string plist);
    // The cached frame, or null.
    eng::SpriteFrame* makeSpriteFrameByName(std::string name);
    // A sprite of the cached frame; without one, of the image file of that
    // name; null when neither exists.
    eng::Sprite* makeSpriteByName(std::string name);
    // The cached frame's rectangle; the zero rectangle without one.
    eng::Rect getTextureRectByName(std::string name);
    void unloadTextureFile(std::string plist);
    void unloadAllTextureFile();

private:
    TextureLoader() = default;
};
