#pragma once
// An empty holder the table scene and the deal keep; nothing is drawn in it.
#include "engine/Scene.h"

class QLOherShowHoldPokerManager : public eng::Layer {
public:
    ENG_CREATE_FUNC(QLOherShowHoldPokerManager)
};
