#pragma once
// Loads a change's pictures into the texture cache asynchronously and tells
// its adapter when the last one is in. A picture that fails to load counts
// as loaded. The texture cache keeps the loader alive while loads are
// pending. Main thread only.
#include <string>
#include <vector>

#include "core/ui/SceneTypes.h"
#include "engine/Ref.h"

namespace eng {
class Texture2D;
}

class LoadImages : public eng::Ref {
public:
    LoadImages() = default;

    void registAdapter(ISceneAdapter* adapter) { m_adapter = adapter; }
    void onLoadImg(SceneChange change, std::vector<std::string> pictures);
    // The texture cache's callback, once per picture (null when it failed).
    void onLoadBack(eng::Texture2D* texture);

    int pending() const { return m_count; }

private:
    void report();

    int m_count = 0;
    SceneChange m_change;
    ISceneAdapter* m_adapter = nullptr;  // not owned
};
