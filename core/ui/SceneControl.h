#pragma once
// Every change of screen: a screen is a layer id with its preload record;
// a change loads the target's pictures first and switches when they are in.
// Keeps the history of visited ids (each once, the most recent last) and
// ignores a back within 400 ms of the previous one. Main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "core/ui/SceneTypes.h"

namespace eng {
class Scene;
}

// Told the layer id of a change that was not made: its screen could not be
// built, or another change superseded it before its pictures were in.
typedef void (*SceneFailureHandler)(int layerId);
// Told the layer id of a change when it is made: its screen is built and the
// director is about to switch (the outgoing screen is still running).
typedef void (*SceneSwitchHandler)(int layerId);

class SceneControl : public ISceneAdapter {
public:
    static SceneControl* instance();
    // Drops the single instance (registrations, history); for tests.
    static void destroyInstance();

    void registScene(int layerId, ScenePreload preload);
    bool isRegistered(int layerId) const { return m_scenes.count(layerId) != 0; }

    void changeScene(SceneChange change);
    // Back to the previous id of the history.
    void popScene(SceneType type, SceneAction action);
    void switchScene(SceneChange change) override;

    void runScene(int layerId);
    void replaceScene(int layerId, SceneAction action);
    void pushScene(int layerId);
    void popScene();

    // A new scene holding the id's layer (autoreleased), or null.
    eng::Scene* getScene(int layerId);
    eng::Scene* getTransition(eng::Scene* scene, SceneAction action);
    void replaceScene(eng::Scene* scene, SceneAction action);

    void addLayerToStore(int layerId);
    void delLayerFromStore(int layerId);
    void delLastLayerFromStore();

    void setFailureHandler(SceneFailureHandler handler) { m_onFailure = handler; }
    void setSwitchHandler(SceneSwitchHandler handler) { m_onSwitch = handler; }

    int getCurrentLayer() const { return m_currentLayer; }
    const std::vector<int>& getStores() const { return m_scenceStores; }

    static constexpr float kTransitionTime = 0.3f;
    static constexpr int64_t kPopDebounceMs = 400;

private:
    SceneControl() = default;
    // The screen could not be built: back to the id and history last shown.
    void restoreShown();
    void markShown();
    // Scenes pushed straight on the director (detail pages) are popped
    // before a replace, so no screen stays underneath.
    void popForeignScenes();

    std::map<int, ScenePreload> m_scenes;
    std::vector<int> m_scenceStores;
    int m_currentLayer = -1;
    int64_t m_preTime = 0;
    // What was on the screen after the last switch that was made.
    int m_shownLayer = -1;
    std::vector<int> m_shownStores;
    SceneFailureHandler m_onFailure = nullptr;
    SceneSwitchHandler m_onSwitch = nullptr;
    // Scenes this control pushed above the first one.
    int m_ownPushes = 0;
};
