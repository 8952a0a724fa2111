#pragma once
// The start screen (scene 0): its look is the layout's alone.
#include "core/ui/SceneTypes.h"
#include "lobbylayer/common/BaseLayer.h"

class InitLayer : public BaseLayer {
public:
    ENG_CREATE_FUNC(InitLayer)
    // The picture "Hall/common/game_bg.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/InitLayer.ccbi", or null.
    static eng::Node* preLoad();
    void onKeyBack() override;
};
