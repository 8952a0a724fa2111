/*
 * Makes textures from PNG headers alone, without decoding pixels. The bytes are checked by
 * readPngHeader, and the resulting PngInfo initialises the texture. The check touches no shared
 * state but the CRC table, so a worker can run it and leave creating the texture to the main
 * thread.
 */
#include "engine/Texture2D.h"

#include "engine/Log.h"

namespace eng {
namespace {

uint32_t crc32Of(const unsigned char* p, size_t n) {  // any thread
    static uint32_t table[256];
    // Initialising a function-local static runs once even when threads arrive together, so the
    // table is full before a caller reads it.
    static bool ready = [] {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return true;
    }();
    (void)ready;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

uint32_t crc32(const void* data, size_t size) { return crc32Of(static_cast<const unsigned char*>(data), size); }

bool readPngHeader(const std::string& bytes, PngInfo* out) {
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // signature 8, length 4, "IHDR" 4, data 13, CRC 4
    if (bytes.size() < 33) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < 8; ++i)
        if (p[i] != kSig[i]) return false;
    if (be32(p + 8) != 13 || p[12] != 'I' || p[13] != 'H' || p[14] != 'D' || p[15] != 'R') return false;
    // The CRC covers type and data, 4 + 13 = 17 bytes from offset 12, and is stored right after
    // them at offset 29.
    if (crc32Of(p + 12, 17) != be32(p + 29)) return false;
    PngInfo info;
    info.width = be32(p + 16);
    info.height = be32(p + 20);
    info.bitDepth = p[24];
    info.colorType = p[25];
    // The upper limit is PNG's own and also lets both sizes fit the int getters. The caller's
    // struct is written after this last check, so a failure leaves it unchanged.
    if (info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFFu || info.height > 0x7FFFFFFFu) return false;
    if (out) *out = info;
    return true;
}

Texture2D* Texture2D::createWithPngData(const std::string& bytes, const std::string& path) {
    PngInfo info;
    if (!readPngHeader(bytes, &info)) {
        eng::logPriority(LogPriority::Warn, "not a PNG image: %s", path.c_str());
        return nullptr;
    }
    return createWithInfo(info, path);
}

Texture2D* Texture2D::createWithInfo(const PngInfo& info, const std::string& path) {
    return createWithInit<Texture2D>(info, path);
}

bool Texture2D::init(const PngInfo& info, const std::string& path) {
    if (info.width == 0 || info.height == 0) return false;
    m_info = info;
    m_path = path;
    return true;
}

}  // namespace eng
