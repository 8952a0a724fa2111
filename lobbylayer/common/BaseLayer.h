#pragma once
// The base of every screen with a scene id and the main listener of the UI
// events: the manager's from construction, the platform bridge's and the
// resource downloader's while the screen is in the scene. Events that change
// the screen are carried out on the next frame; entering a table (106)
// switches at once. Main thread only.
#include "core/manager/IGameEvent.h"
#include "engine/Scene.h"

class BaseLayer : public eng::Layer, public IGameEvent {
public:
    BaseLayer();
    ~BaseLayer() override;

    // The screen's own back action.
    virtual void onKeyBack() = 0;
    void onGameEvent(int key, int eventId, void* data) override;

    // Switches to the scene of the entered table.
    void changeToGame(float dt);

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override { onKeyBack(); }

    // The scene a table of that scene id is played in: 101 for a region of
    // play type 3, 100 otherwise (also without a region record).
    static int tableSceneFor(int sceneId);

protected:
    void loginSucess(float dt);
    void onPlatAuthFailed(float dt);
};
