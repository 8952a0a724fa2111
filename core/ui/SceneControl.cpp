/*
 * Changes screens in two steps: changeScene records the target as current and starts loading its
 * pictures, and switchScene, called back once they are in, builds the layer and drives the
 * director. Both steps share the current id, which is how a change overtaken by a later one is
 * noticed. As id and history are updated before the switch, a second copy of both is taken after a
 * switch that was made, to return to when a screen cannot be built.
 */
#include "core/ui/SceneControl.h"

#include <algorithm>
#include <cstdlib>

#include "core/ui/LoadImages.h"
#include "core/util/Util.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transition.h"

namespace {
// A plain pointer, so that destroyInstance can drop the object and the next instance() call builds
// a fresh one.
SceneControl* g_sceneControl = nullptr;
}

SceneControl* SceneControl::instance() {
    if (!g_sceneControl) g_sceneControl = new SceneControl();
    return g_sceneControl;
}

void SceneControl::destroyInstance() {
    delete g_sceneControl;
    g_sceneControl = nullptr;
}

void SceneControl::registScene(int layerId, ScenePreload preload) { m_scenes[layerId] = preload; }

void SceneControl::changeScene(SceneChange change) {
    ENG_LOG("%s enter layerid:%d", "changeScene", change.layerId);
    // A repeat of the current id is ignored, whether that screen is shown or still loading. With
    // an empty history even the current id goes through.
    if (!m_scenceStores.empty() && change.layerId == m_currentLayer) return;
    auto it = m_scenes.find(change.layerId);
    if (it == m_scenes.end()) return;
    // Id and history are set before loading starts, because switchScene may run inside onLoadImg
    // and compares its id with this one.
    m_currentLayer = change.layerId;
    addLayerToStore(change.layerId);

    LoadImages* loader = new LoadImages();
    loader->registAdapter(this);
    // Copy: a creator run inside this call may register again.
    std::vector<std::string> pictures = it->second.pictures;
    loader->onLoadImg(change, pictures);
    // The texture cache holds the loader until its pending pictures call back.
    loader->release();
}

void SceneControl::popScene(SceneType type, SceneAction action) {
    int64_t now = getCurrentTime();
    // The absolute difference copes with a clock that was set back: after a back at 10000, one at
    // 10400 or 9600 is ignored, one at 10401 or 9599 is taken.
    if (std::llabs(now - m_preTime) <= kPopDebounceMs) {
        ENG_LOG("curTime-m_preTime <= 400 curTime:%lld, preTime:%lld", static_cast<long long>(now),
                static_cast<long long>(m_preTime));
        return;
    }
    // Stored for an accepted back only, so ignored taps do not prolong the wait.
    m_preTime = now;
    // The last entry is the screen being left: a history of 3, 5, 7 becomes 3, 5 and the change
    // goes to 5.
    delLastLayerFromStore();
    if (m_scenceStores.empty()) {
        ENG_LOG("m_scenceStores.size() <= 0");
        return;
    }
    SceneChange change;
    change.type = type;
    change.layerId = m_scenceStores.back();
    change.action = action;
    changeScene(change);
}

void SceneControl::switchScene(SceneChange change) {
    ENG_LOG("%s enter layerid:%d", "switchScene", change.layerId);
    if (change.layerId != m_currentLayer) {
        // Another change superseded this one while its pictures loaded: it
        // is not made, and whoever waits for it hears so.
        ENG_LOG("change to layer %d dropped: layer %d was asked for since", change.layerId, m_currentLayer);
        if (m_onFailure) m_onFailure(change.layerId);
        return;
    }
    switch (change.type) {
    case SCENE_RUN:
        runScene(change.layerId);
        break;
    case SCENE_REPLACE:
        replaceScene(change.layerId, static_cast<SceneAction>(change.action));
        break;
    case SCENE_PUSH:
        pushScene(change.layerId);
        break;
    case SCENE_POP:
        popScene();
        break;
    default:
        break;
    }
}

void SceneControl::runScene(int layerId) {
    addLayerToStore(layerId);
    // getScene refuses an id that is not the current one, so a direct call with another id
    // switches nothing.
    eng::Scene* scene = getScene(layerId);
    if (!scene) return;
    if (m_onSwitch) m_onSwitch(layerId);
    eng::Director::getInstance()->runWithScene(scene);
    // The scene run here is the bottom of the stack, so the count of pushes above it starts over.
    m_ownPushes = 0;
    markShown();
}

void SceneControl::replaceScene(int layerId, SceneAction action) {
    addLayerToStore(layerId);
    eng::Scene* scene = getScene(layerId);
    if (!scene) return;
    // Done only once the new scene exists, so a failed build leaves the director's stack alone.
    popForeignScenes();
    if (m_onSwitch) m_onSwitch(layerId);
    replaceScene(scene, action);
    markShown();
}

void SceneControl::pushScene(int layerId) {
    addLayerToStore(layerId);
    eng::Scene* scene = getScene(layerId);
    if (!scene) return;
    if (m_onSwitch) m_onSwitch(layerId);
    eng::Director::getInstance()->pushScene(scene);
    ++m_ownPushes;
    markShown();
}

void SceneControl::popScene() {
    delLastLayerFromStore();
    if (m_onSwitch) m_onSwitch(m_currentLayer);
    eng::Director::getInstance()->popScene();
    if (m_ownPushes > 0) --m_ownPushes;
    markShown();
}

void SceneControl::popForeignScenes() {
    eng::Director* d = eng::Director::getInstance();
    // The first scene plus the pushes made here: with one push and four scenes on the stack, own
    // is 2 and two are popped. The early return below also keeps the unsigned subtraction from
    // wrapping.
    const size_t own = static_cast<size_t>(m_ownPushes) + 1;
    if (d->getSceneCount() <= own) return;
    const int extra = static_cast<int>(d->getSceneCount() - own);
    ENG_LOG("switchScene: popping %d scene(s) pushed outside the scene control", extra);
    d->popScenes(extra);
}

eng::Scene* SceneControl::getScene(int layerId) {
    auto it = m_scenes.find(layerId);
    eng::Node* layer = (it != m_scenes.end() && it->second.creator) ? it->second.creator() : nullptr;
    // The id is compared after the creator has run, since the creator may itself have asked for
    // another change.
    if (!layer || layerId != m_currentLayer) {
        // A layer built for a change that another has superseded is not kept:
        // the creator's autoreleased node goes with the frame's pool.
        ENG_LOG("push scene error : the pLayer is null");
        if (layerId == m_currentLayer) {
            // The rollback comes before the handler, so a change that the handler starts is not
            // undone by it.
            restoreShown();
            if (m_onFailure) m_onFailure(layerId);
        }
        return nullptr;
    }
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    ENG_LOG("%s enter layer:%d  currentlayer:%d", "getScene", layerId, m_currentLayer);
    return scene;
}

// A transition is itself a scene wrapping the new one, so the director takes either in the same
// way.
eng::Scene* SceneControl::getTransition(eng::Scene* scene, SceneAction action) {
    if (!scene) {
        ENG_LOG("get transition error : the pScene is null");
        return nullptr;
    }
    switch (action) {
    case ACTION_LEFT:
        return eng::TransitionMoveInL::create(kTransitionTime, scene);
    case ACTION_RIGHT:
        return eng::TransitionMoveInR::create(kTransitionTime, scene);
    case ACTION_TOP:
        return eng::TransitionMoveInT::create(kTransitionTime, scene);
    case ACTION_BOTTOM:
        return eng::TransitionMoveInB::create(kTransitionTime, scene);
    default:
        return scene;
    }
}

void SceneControl::replaceScene(eng::Scene* scene, SceneAction action) {
    if (!scene) {
        ENG_LOG("replace scene error : the pScene is null");
        return;
    }
    eng::Director::getInstance()->replaceScene(getTransition(scene, action));
}

void SceneControl::addLayerToStore(int layerId) {
    // Removing the id first keeps it in the history once: adding 3 to 3, 5, 7 gives 5, 7, 3.
    delLayerFromStore(layerId);
    m_scenceStores.push_back(layerId);
}

void SceneControl::delLayerFromStore(int layerId) {
    // std::remove only moves the kept ids forward; erase then cuts the leftover tail. An absent id
    // changes nothing.
    m_scenceStores.erase(std::remove(m_scenceStores.begin(), m_scenceStores.end(), layerId), m_scenceStores.end());
}

void SceneControl::delLastLayerFromStore() {
    if (!m_scenceStores.empty()) m_scenceStores.pop_back();
}

// Takes back what was recorded ahead of the switch: with 4 shown and a failed change to 9, the
// current id is 4 again and 9 leaves the history. Before a first switch this gives -1 and an empty
// history.
void SceneControl::restoreShown() {
    m_currentLayer = m_shownLayer;
    m_scenceStores = m_shownStores;
}

// Called after the director has been told; a failed build returns earlier, so it never becomes the
// state to go back to.
void SceneControl::markShown() {
    m_shownLayer = m_currentLayer;
    m_shownStores = m_scenceStores;
}
