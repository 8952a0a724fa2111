#pragma once
// The texture cache: textures by full path.
//
// A name asked for before finds its texture without a file-system call
// (until the file utilities' search paths change).
//
// addImage loads at once. addImageAsync reads and checks the file on a
// worker thread and calls target->selector on the main thread (through the
// main-thread queue, so on a later director step) with the texture, or with
// null when the load failed. An image already in the cache calls back at
// once, inside the addImageAsync call. The target is retained until its
// callback has run.
//
// Main thread, except where marked.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/Selectors.h"
#include "engine/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Empties the cache and stops the worker (requests in flight still call
    // back, with null, when their result reaches the main thread).
    static void destroyInstance();

    // The cached or newly loaded texture; null when the file is missing or
    // not a PNG.
    Texture2D* addImage(const std::string& path);
    void addImageAsync(const std::string& path, Ref* target, SEL_TextureLoaded selector);

    Texture2D* textureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    size_t textureCount() const { return m_textures.size(); }
    // Requests not yet handed back to the main thread (any thread).
    size_t pendingAsync() const;

    ~TextureCache();

private:
    TextureCache() = default;
    struct Job;
    static std::string keyFor(const std::string& path);
    Texture2D* insert(const std::string& key, const PngInfo& info);
    Texture2D* byName(const std::string& name);
    void rememberName(const std::string& name, Texture2D* tex);
    void workerLoop();  // worker thread

    std::map<std::string, Texture2D*> m_textures;  // retained
    // Names asked for to their textures (held by m_textures).
    std::unordered_map<std::string, Texture2D*> m_byName;
    unsigned m_nameGeneration = 0;

    mutable std::mutex m_jobMutex;
    std::condition_variable m_jobCv;
    std::deque<std::shared_ptr<Job>> m_jobs;
    size_t m_inFlight = 0;
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace eng
