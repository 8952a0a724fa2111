#pragma once
// The login screen (scene 1), shown after a successful login.
#include "core/ui/SceneTypes.h"
#include "lobbylayer/common/BaseLayer.h"

class LoginLayer : public BaseLayer {
public:
    ENG_CREATE_FUNC(LoginLayer)
    // The picture "Hall/login/login.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/Login.ccbi", or null.
    static eng::Node* preLoad();
    void onKeyBack() override;
};
