#pragma once
// The web requests' callback interface (main thread). Every call has an
// empty default.
#include <string>
#include <vector>

#include "core/web/ActiveConfigStr.h"
#include "core/web/SenceServer.h"

class IWeb {
public:
    virtual ~IWeb() = default;
    // ret -1: the change failed, text is the server's message; else ret is
    // the changed field (0 nickname, 1 gender, 2 icon) and text its value.
    virtual void onModifyRet(int /*ret*/, std::string /*text*/) {}
    virtual void onGameConfigFailed() {}
    virtual void onGameConfig(std::string /*text*/) {}
    virtual void onRecommondServer(bool /*ok*/, std::vector<SenceServer> /*servers*/) {}
    virtual void onActiveConfigFailed() {}
    virtual void onActiveConfig(ActiveConfigList /*list*/) {}
};
