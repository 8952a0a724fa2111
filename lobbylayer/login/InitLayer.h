#pragma once
// The start screen (scene 0): fetches the game configuration, registers the
// channel's goods with the platform, asks for an update check, initialises
// the platform and starts its login; on a failure it offers a retry or
// leaving the app. Its look is the layout's alone. Main thread only.
#include "core/ui/SceneTypes.h"
#include "engine/RefPtr.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/common/DialogSlot.h"


class InitLayer : public BaseLayer {
public:
    ENG_CREATE_FUNC(InitLayer)
    ~InitLayer() override;
    // The scene-0 pictures of the screen table and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/InitLayer.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onKeyBack() override;
    void onGameEvent(int key, int eventId, void* data) override;

    void OnReLogin(eng::Ref* sender);
    void OnRefrushGetConfig(eng::Ref* sender);
    void OnExitGameCallBack(eng::Ref* sender);

    bool isConfigReceived() const { return m_configReceived; }

    static constexpr int kDialogZ = 101;

protected:
    void onGetonfig(float dt);
    void onLoginFair(float dt);

private:
    void requestConfig();
    void platformLogin();

    bool m_configReceived = false;
    DialogSlot m_netDialog{this};
};
