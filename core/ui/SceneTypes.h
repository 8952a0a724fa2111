#pragma once
// What a change of screen names, and what a screen registers for its id.
#include <string>
#include <vector>

namespace eng {
class Node;
}

// How the director switches: 0 run (first scene), 1 replace, 2 push, 3 pop.
enum SceneType { SCENE_RUN = 0, SCENE_REPLACE = 1, SCENE_PUSH = 2, SCENE_POP = 3 };

// The side the new scene moves in from; any other value: no transition.
enum SceneAction { ACTION_NONE = 0, ACTION_LEFT = 1, ACTION_RIGHT = 2, ACTION_TOP = 3, ACTION_BOTTOM = 4 };

struct SceneChange {
    int type = SCENE_RUN;
    int layerId = -1;
    int action = ACTION_NONE;
};

// Builds a screen's layer: a new node from the engine's create() (autoreleased),
// or null when it cannot be built.
typedef eng::Node* (*LayerCreator)();

struct ScenePreload {
    std::vector<std::string> pictures;
    LayerCreator creator = nullptr;
};

class ISceneAdapter {
public:
    virtual ~ISceneAdapter() = default;
    virtual void switchScene(SceneChange change) = 0;
};
