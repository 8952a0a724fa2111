/*
 * A front without state of its own to the engine's shared frame cache: atlas files are loaded into
 * it, and names are then looked up among their frames.
 */
#include "core/ui/TextureLoader.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

TextureLoader* TextureLoader::sharedTextureLoader() {
    static TextureLoader loader;
    return &loader;
}

void TextureLoader::loadTextureFile(std::string plist) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

eng::SpriteFrame* TextureLoader::makeSpriteFrameByName(std::string name) {
    return eng::SpriteFrameCache::getInstance()->spriteFrameByName(name);
}

eng::Sprite* TextureLoader::makeSpriteByName(std::string name) {
    // The atlas frame wins over an image file of the same name, so the result depends on which
    // atlases are loaded.
    if (eng::SpriteFrame* frame = makeSpriteFrameByName(name)) return eng::Sprite::createWithSpriteFrame(frame);
    return eng::Sprite::create(name);
}

eng::Rect TextureLoader::getTextureRectByName(std::string name) {
    eng::SpriteFrame* frame = makeSpriteFrameByName(name);
    return frame ? frame->getRect() : eng::Rect();
}

void TextureLoader::unloadTextureFile(std::string plist) {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}

// Clears the shared cache, so frames added by other code go too.
void TextureLoader::unloadAllTextureFile() { eng::SpriteFrameCache::getInstance()->removeSpriteFrames(); }
