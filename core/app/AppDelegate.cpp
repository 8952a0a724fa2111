/*
 * Ties the game to the engine's life cycle: launch configures the Director before
 * g_game.initGame() asks for the first scene, and the background and foreground callbacks undo
 * each other for animation and music.
 */
#include "core/app/AppDelegate.h"

#include "core/app/Game.h"
#include "core/config/GameSoundEff.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* d = eng::Director::getInstance();
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60.0);
    d->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ExactFit);
    g_game.initGame();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    GameSoundEff::Instance()->parseBgMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    GameSoundEff::Instance()->resumeBgMusic();
}
