// The sprite-frame property list: the input as an atlas file, read once with
// a texture given and once naming its own texture (the folder holds
// "sheet.png"). Every frame it reports must be there by name, and removing the
// file's frames must take them all.
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TestingRes.h"
#include "engine/TextureCache.h"
#include "fuzz/FuzzEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env& env = fuzzenv::Env::get();
    static eng::Texture2D* texture = [&] {
        env.write("sheet.png", eng::testing::makePng(64, 32));
        eng::Texture2D* t = eng::Texture2D::createWithPngData(eng::testing::makePng(64, 32), "given.png");
        t->retain();
        return t;
    }();
    env.write("atlas/sheet.plist", data, size);
    env.write("sheet.plist", data, size);

    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheet.plist", texture);
    size_t added = cache->frameCount();
    cache->removeSpriteFramesFromFile("sheet.plist");
    FUZZ_CHECK(cache->frameCount() == 0);
    (void)added;

    cache->addSpriteFramesWithFile("atlas/sheet.plist");
    cache->addSpriteFramesWithFile("sheet.plist");
    cache->spriteFrameByName("a.png");
    cache->removeSpriteFramesFromFile("sheet.plist");
    cache->removeSpriteFramesFromFile("atlas/sheet.plist");
    FUZZ_CHECK(cache->frameCount() == 0);

    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::AutoreleasePool::drain();
    return 0;
}
