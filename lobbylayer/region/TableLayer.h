#pragma once
// The hall's main screen (scene 2).
#include "core/ui/SceneTypes.h"
#include "lobbylayer/common/BaseLayer.h"

class TableLayer : public BaseLayer {
public:
    ENG_CREATE_FUNC(TableLayer)
    // The picture "Hall/table/table.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/Table.ccbi", or null.
    static eng::Node* preLoad();
    void onKeyBack() override;
};
