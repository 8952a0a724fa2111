// The PNG header read: the input as image bytes, straight and through the
// texture cache from a file. Its CRC is checked against zlib's.
#include <zlib.h>

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "fuzz/FuzzEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env& env = fuzzenv::Env::get();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(eng::crc32(data, size) == static_cast<uint32_t>(::crc32(0L, data, static_cast<uInt>(size))));

    eng::PngInfo info;
    bool ok = eng::readPngHeader(bytes, &info);
    if (ok) {
        // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data,
        // 4 CRC. This check must precede the reads up to data[32] below.
        FUZZ_CHECK(size >= 33);
        // The upper bound keeps the int casts further down from going negative.
        FUZZ_CHECK(info.width > 0 && info.width <= 0x7FFFFFFFu && info.height > 0 && info.height <= 0x7FFFFFFFu);
        // The CRC covers type and data, bytes 12 to 28, and is stored big-endian in bytes 29 to
        // 32.
        FUZZ_CHECK(::crc32(0L, data + 12, 17) == ((uLong(data[29]) << 24) | (data[30] << 16) | (data[31] << 8) | data[32]));
    }
    eng::Texture2D* t = eng::Texture2D::createWithPngData(bytes, "in.png");
    FUZZ_CHECK((t != nullptr) == ok);
    if (t) {
        FUZZ_CHECK(t->getPixelsWide() == static_cast<int>(info.width));
        FUZZ_CHECK(t->getPixelsHigh() == static_cast<int>(info.height));
    }

    env.write("img/in.png", bytes);
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    FUZZ_CHECK((cache->addImage("img/in.png") != nullptr) == ok);
    // Each input uses the same file name, so a texture left cached could answer for the next one.
    cache->removeAllTextures();
    eng::AutoreleasePool::drain();
    return 0;
}
