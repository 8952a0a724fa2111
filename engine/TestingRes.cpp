/*
 * Returns the engine's services to a fresh state between tests, finds and taps nodes by the member
 * name a layout read gave them, checks a class's bindings against its tree, waits for picture
 * loads and builds PNG files. The name lookups rest on the layout reader's record, which a reset
 * forgets, so a layout has to be read after the reset. An image is built upwards from big-endian
 * numbers to chunks to a whole file in memory, which is then written out.
 */
#include "engine/TestingRes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TaskQueue.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"

namespace eng {
namespace testing {
namespace {

// Appends the high byte first, as PNG wants it: 258 becomes 00 00 01 02.
void put32(std::string& s, uint32_t v) {
    s += static_cast<char>(v >> 24);
    s += static_cast<char>(v >> 16);
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v);
}

// The length counts the data alone, while the CRC also covers the four type bytes. An empty IEND
// thus has length 0, a CRC over 4 bytes and 12 bytes in all.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, eng::crc32(body.data(), body.size()));
}

Node* findMember(Node* node, const std::string& name) {
    const std::string* n = LayoutReader::memberNameOf(node);
    if (n && *n == name) return node;
    for (Node* c : node->getChildren())
        if (Node* hit = findMember(c, name)) return hit;
    return nullptr;
}

}  // namespace

void reset() {
    resetCore();
    // Destroying the cache joins its worker, which first posts its remaining jobs to the
    // main-thread queue. The queue is therefore cleared afterwards, which releases the targets of
    // those jobs, and FileUtils, which the worker reads through, goes later still.
    TextureCache::destroyInstance();
    MainThreadQueue::clear();
    SpriteFrameCache::destroyInstance();
    AutoreleasePool::drain();
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
    AudioEngine::destroyInstance();
    LayoutReader::clearMemberNames();
}

std::vector<AudioCall> audioCalls() { return AudioEngine::getInstance()->calls(); }

void clearAudioCalls() { AudioEngine::getInstance()->clearCalls(); }

Node* findByMemberName(Node* root, const std::string& name) {
    if (!root) {
        Director* d = Director::peekInstance();
        root = d ? d->getRunningScene() : nullptr;
    }
    return root ? findMember(root, name) : nullptr;
}

TapResult tapMember(const std::string& name, Node* root) {
    Node* n = findByMemberName(root, name);
    if (!n) return TapResult::fail("no node bound as member " + name);
    return tapNode(n);
}

std::vector<std::string> missingBindings(Node* root, const std::vector<std::string>& optional) {
    std::vector<std::string> out;
    if (!root) return {"no root"};
    auto isOptional = [&](const std::string& n) {
        return std::find(optional.begin(), optional.end(), n) != optional.end();
    };
    std::vector<std::string> names;
    std::vector<std::string>*& listing = layoutNameListing();
    // While this shared pointer is set, the root's binding hook, called with an empty name, lists
    // its names there. It points at a local, so it must be null again before this function
    // returns.
    listing = &names;
    if (auto* a = dynamic_cast<LayoutMemberAssigner*>(root)) a->onAssignMember(root, "", nullptr);
    listing = nullptr;
    for (const std::string& n : names)
        if (!isOptional(n) && !findByMemberName(root, n)) out.push_back("member " + n + " is not in the layout");
    names.clear();
    listing = &names;
    if (auto* r = dynamic_cast<LayoutSelectorResolver*>(root)) r->onResolveMenuSelector(root, "");
    listing = nullptr;
    for (const std::string& n : names)
        if (!isOptional(n) && !findMenuItemByHandler(root, n)) out.push_back("handler " + n + " is not in the layout");
    return out;
}

bool pumpPictureLoads(double maxSeconds) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(maxSeconds));
    TextureCache* cache = TextureCache::getInstance();
    for (;;) {
        // Runs before the first check, so even a limit of 0 gives one frame. The deadline uses the
        // steady clock because these frames leave the engine's own time where it is.
        frame(0.f);  // delivers what the worker has handed back
        if (cache->pendingAsync() == 0) return true;
        if (clock::now() >= deadline) {
            ENG_LOG_ERROR("pumpPictureLoads: %zu picture loads still pending after %.1f s", cache->pendingAsync(),
                          maxSeconds);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string makePng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
    chunk(png, "IHDR", ihdr);
    // Scanlines of filter byte 0 and transparent pixels, in stored deflate blocks.
    std::string raw;
    // A row is one filter byte plus four per pixel, so 9 bytes at width 2.
    for (uint32_t y = 0; y < height; ++y) raw += std::string(1 + size_t(width) * 4, '\0');
    std::string z("\x78\x01", 2);
    size_t pos = 0;
    do {
        // A stored block holds at most 65535 bytes, its length being 16 bits. A 128x128 picture
        // has 65664 raw bytes and gives blocks of 65535 and 129, the second marked last.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        // Length, then its complement, both low byte first: 9 is written as 09 00 F6 FF.
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // The Adler-32 sum that ends a zlib stream, over the uncompressed bytes. With 9 zero bytes a
    // stays 1 and b reaches 9, giving 00 09 00 01.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", std::string());
    return png;
}

bool writeFile(const std::string& path, const std::string& data) {
    size_t slash = path.rfind('/');
    // A bare name or a file directly under the root has no folder to create.
    if (slash != std::string::npos && slash > 0) FileUtils::createDirectories(path.substr(0, slash));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing comes first so that the file is closed after a short write too; it can itself fail
    // when buffered data is flushed.
    return (std::fclose(f) == 0) && ok;
}

bool writePng(const std::string& path, uint32_t width, uint32_t height) {
    return writeFile(path, makePng(width, height));
}

}  // namespace testing
}  // namespace eng
