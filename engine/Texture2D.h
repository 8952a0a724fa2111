#pragma once
// A texture. Nothing is drawn here, so a texture is its file and its pixel
// size, which is read from the PNG header (signature, then the IHDR chunk
// with its CRC). Anything else fails the load. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

struct PngInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colorType = 0;
};

// The CRC-32 of PNG chunks (and zlib, gzip).
uint32_t crc32(const void* data, size_t size);

// Reads the header of PNG bytes. False for anything that is not a PNG with a
// sound IHDR chunk (any thread).
bool readPngHeader(const std::string& bytes, PngInfo* out);

class Texture2D : public Ref {
public:
    // The PNG bytes of a file; path is kept as the texture's name.
    static Texture2D* createWithPngData(const std::string& bytes, const std::string& path);
    static Texture2D* createWithInfo(const PngInfo& info, const std::string& path);

    bool init(const PngInfo& info, const std::string& path);

    int getPixelsWide() const { return static_cast<int>(m_info.width); }
    int getPixelsHigh() const { return static_cast<int>(m_info.height); }
    // In points; one point per pixel.
    Size getContentSize() const { return Size(static_cast<float>(m_info.width), static_cast<float>(m_info.height)); }
    const std::string& getPath() const { return m_path; }
    bool hasAlpha() const { return m_info.colorType == 4 || m_info.colorType == 6; }

private:
    PngInfo m_info;
    std::string m_path;
};

}  // namespace eng
