#pragma once
// The layout loader of the keep-login ladder: its nodes are
// KeepLoginLayer::create().
#include "engine/LayoutReader.h"
#include "lobbylayer/common/KeepLoginLayer.h"

ENG_LAYOUT_LOADER(KeepLoginLoader, KeepLoginLayer);
