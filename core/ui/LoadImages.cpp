/*
 * Counts one batch of asynchronous picture loads down to zero and then asks the adapter to switch
 * the scene. onLoadImg sets the count, onLoadBack lowers it, and an empty batch reports at once.
 */
#include "core/ui/LoadImages.h"

#include "core/config/GameConfig.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

void LoadImages::onLoadImg(SceneChange change, std::vector<std::string> pictures) {
    if (!g_pGameConfig) {
        ENG_LOG("error:the game config is null");
        return;
    }
    // Change and count are set before the first request, since onLoadBack may already run inside
    // the loop.
    m_change = change;
    m_count = static_cast<int>(pictures.size());
    if (pictures.empty()) {
        report();
        return;
    }
    // Kept alive by this call: a cached picture calls back inside addImageAsync.
    retain();
    for (const std::string& picture : pictures) {
        ENG_LOG("%s", picture.c_str());
        eng::TextureCache::getInstance()->addImageAsync(picture, this, texture_selector(LoadImages::onLoadBack));
    }
    release();
}

void LoadImages::onLoadBack(eng::Texture2D* texture) {
    if (!texture) ENG_LOG("load image failed for layer:%d", m_change.layerId);
    if (m_count <= 0) return;
    if (--m_count == 0) report();
}

void LoadImages::report() {
    if (m_adapter) m_adapter->switchScene(m_change);
}
