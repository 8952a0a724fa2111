/*
 * Keeps one retained texture per full path, with a second map from requested names to the same
 * textures that saves resolving a path again. A synchronous load fills both maps directly. An
 * asynchronous one becomes a job that the worker reads and checks, then posts to the main thread,
 * where the texture is created and the callback runs. The maps belong to the main thread; the
 * mutex guards the job queue, the stop flag and the pending count.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TaskQueue.h"

namespace eng {
namespace {

TextureCache* g_instance = nullptr;
// Tells a job whether the cache that counted it is still the current one. A job from generation 1
// must not lower the count of, or insert into, a cache created as generation 2.
unsigned g_generation = 0;

}  // namespace

// One async request. The target's retain is given back when the job is
// delivered, or when it is dropped undelivered (a cleared main-thread queue).
struct TextureCache::Job {
    std::string key;  // full path, empty when the file was not found
    std::string name;
    Ref* target = nullptr;  // retained
    SEL_TextureLoaded selector = nullptr;
    unsigned generation = 0;
    bool counted = true;  // still in the cache's pending count
    bool ok = false;
    PngInfo info;

    // Main thread: leaves the pending count of the cache that counted it.
    // Also when the delivery is dropped undelivered, so a wait for the
    // pending loads cannot hang on it.
    void settle() {
        // Delivery settles the job and the destructor calls this again, so the flag keeps it from
        // being counted down twice.
        if (!counted) return;
        counted = false;
        TextureCache* cache = generation == g_generation ? g_instance : nullptr;
        if (!cache) return;
        // The mutex is not recursive, so a job's last reference must not be dropped while it is
        // held.
        std::lock_guard<std::mutex> lock(cache->m_jobMutex);
        if (cache->m_inFlight) --cache->m_inFlight;
    }
    void deliver(Texture2D* tex) {
        Ref* t = target;
        // Cleared first so that the destructor does not release the target a second time; the
        // local pointer keeps the retain until the callback has returned.
        target = nullptr;
        TextureLoadedCallback(t, selector)(tex);
        if (t) t->release();
    }
    ~Job() {
        settle();
        if (target) target->release();
    }
};

TextureCache* TextureCache::getInstance() {
    if (!g_instance) {
        g_instance = new TextureCache();
        ++g_generation;
    }
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. The lock is let go before the join because the worker needs it to finish.
        m_stop = true;
    }
    m_jobCv.notify_all();
    if (m_worker.joinable()) m_worker.join();
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& path) {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::insert(const std::string& key, const PngInfo& info) {
    auto it = m_textures.find(key);
    // Two requests for one file can both be in flight; the later one gets the texture the earlier
    // one inserted.
    if (it != m_textures.end()) return it->second;
    Texture2D* tex = Texture2D::createWithInfo(info, key);
    if (!tex) return nullptr;
    tex->retain();
    m_textures[key] = tex;
    return tex;
}

Texture2D* TextureCache::byName(const std::string& name) {
    const unsigned generation = FileUtils::pathGeneration();
    // After a change of search paths the same name may lead to another file, so all remembered
    // names are dropped.
    if (generation != m_nameGeneration) {
        m_byName.clear();
        m_nameGeneration = generation;
        return nullptr;
    }
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

void TextureCache::rememberName(const std::string& name, Texture2D* tex) {
    // A failed load is not remembered, so the next request for that name tries the file again.
    if (!tex) return;
    const unsigned generation = FileUtils::pathGeneration();
    if (generation != m_nameGeneration) {
        m_byName.clear();
        m_nameGeneration = generation;
    }
    m_byName[name] = tex;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* known = byName(path)) return known;
    std::string key = keyFor(path);
    if (key.empty()) {
        eng::logPriority(LogPriority::Warn, "texture file not found: %s", path.c_str());
        return nullptr;
    }
    // Different names can resolve to one full path; they then share its texture, and the new name
    // is remembered too.
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        rememberName(path, it->second);
        return it->second;
    }
    bool ok = false;
    std::string bytes = FileUtils::getInstance()->getFileData(key, &ok);
    PngInfo info;
    if (!ok || !readPngHeader(bytes, &info)) {
        eng::logPriority(LogPriority::Warn, "cannot load texture %s", path.c_str());
        return nullptr;
    }
    Texture2D* tex = insert(key, info);
    rememberName(path, tex);
    return tex;
}

void TextureCache::addImageAsync(const std::string& path, Ref* target, SEL_TextureLoaded selector) {
    if (Texture2D* known = byName(path)) {
        TextureLoadedCallback(target, selector)(known);
        return;
    }
    std::string key = keyFor(path);
    if (!key.empty()) {
        auto it = m_textures.find(key);
        if (it != m_textures.end()) {
            rememberName(path, it->second);
            TextureLoadedCallback(target, selector)(it->second);
            return;
        }
    }
    // A file that was not found also becomes a job, with an empty key, so its null callback comes
    // later from the main-thread queue like other load failures.
    auto job = std::make_shared<Job>();
    job->key = key;
    job->name = path;
    job->target = target;
    job->selector = selector;
    job->generation = g_generation;
    if (target) target->retain();
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        m_jobs.push_back(job);
        ++m_inFlight;
        // The thread starts with the first queued request and waits for this lock before it looks
        // at the queue.
        if (!m_worker.joinable()) m_worker = std::thread(&TextureCache::workerLoop, this);
    }
    m_jobCv.notify_one();
}

void TextureCache::workerLoop() {  // worker thread
    for (;;) {
        std::shared_ptr<Job> job;
        bool stopping;
        {
            std::unique_lock<std::mutex> lock(m_jobMutex);
            m_jobCv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // An empty queue here means stop. With jobs left, a stopping worker still posts them,
            // unread and with ok false, so their targets are released on the main thread.
            if (m_jobs.empty()) return;  // stopping
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            stopping = m_stop;
        }
        if (!stopping && !job->key.empty()) {
            bool ok = false;
            std::string bytes = FileUtils::getInstance()->getFileData(job->key, &ok);
            job->ok = ok && readPngHeader(bytes, &job->info);
        }
        // The main thread owns the job from here (its target is released there).
        MainThreadQueue::post([job = std::move(job)] {
            TextureCache* cache = job->generation == g_generation ? g_instance : nullptr;
            // Settled before the callback, which therefore sees a pending count without its own
            // request.
            job->settle();
            Texture2D* tex = nullptr;
            if (cache && job->ok) tex = cache->insert(job->key, job->info);
            if (cache) cache->rememberName(job->name, tex);
            if (!tex) eng::logPriority(LogPriority::Warn, "async texture load failed: %s", job->name.c_str());
            job->deliver(tex);
        });
    }
}

// Counts requests that are queued, being read, or posted but not yet run on the main thread.
size_t TextureCache::pendingAsync() const {  // any thread
    std::lock_guard<std::mutex> lock(m_jobMutex);
    return m_inFlight;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    // This method is const and cannot clear outdated names, so it passes over them and looks up by
    // full path.
    if (FileUtils::pathGeneration() == m_nameGeneration) {
        auto known = m_byName.find(path);
        if (known != m_byName.end()) return known->second;
    }
    std::string key = FileUtils::isAbsolutePath(path) ? path : keyFor(path);
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            // Several names may point at this texture without a retain of their own, so they go
            // before the release that could free it.
            for (auto n = m_byName.begin(); n != m_byName.end();) n = n->second == texture ? m_byName.erase(n) : std::next(n);
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    Texture2D* tex = textureForKey(path);
    if (tex) removeTexture(tex);
}

void TextureCache::removeAllTextures() {
    // Both maps are emptied before the first release, so code run by a release finds no entry for
    // a texture that is going away.
    auto textures = std::move(m_textures);
    m_textures.clear();
    m_byName.clear();
    for (auto& kv : textures) kv.second->release();
}

}  // namespace eng
