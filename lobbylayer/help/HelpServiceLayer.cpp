/*
 * Builds the help screen from its layout and switches between two views of it, the topic menu and
 * the service background. The scene control gets preLoad as the creator through getPreLoad;
 * entering the screen then selects the topic menu, and both back paths pop it through the scene
 * control.
 */
#include "lobbylayer/help/HelpServiceLayer.h"

#include "core/app/ResFolders.h"
#include "core/ui/SceneControl.h"
#include "engine/Log.h"
#include "lobbylayer/help/HelpLayer.h"

ScenePreload HelpServiceLayer::getPreLoad() {
    ScenePreload preload;
    preload.creator = &HelpServiceLayer::preLoad;
    return preload;
}

eng::Node* HelpServiceLayer::preLoad() {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // The topic menu is a HelpLayer nested in this layout, so its loader must be registered before
    // the file is read.
    lib->registerNodeLoader("HelpLayer", HelpLayerLoader::loader());
    const std::string file = g_strHallCcb + "HelpService.ccbi";
    eng::Node* node = eng::readLayoutAs<HelpServiceLayer>("HelpServiceLayer", file, lib);
    if (!node) ENG_LOG("the layout %s gives no %s", file.c_str(), "HelpServiceLayer");
    return node;
}

void HelpServiceLayer::onEnter() {
    BaseLayer::onEnter();
    setHelp(true);
}

void HelpServiceLayer::onKeyBack() { onBackClick(nullptr); }

void HelpServiceLayer::onBackClick(eng::Ref*) { SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT); }

void HelpServiceLayer::setHelp(bool show) {
    // Either node may be missing from the layout; the other one is still switched.
    if (m_pSpServiceBG) m_pSpServiceBG->setVisible(!show);
    if (m_pHelpLayer) m_pHelpLayer->setVisible(show);
}

bool HelpServiceLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpServiceBG", eng::Sprite*, m_pSpServiceBG);
    BIND_MEMBER(this, "m_pHelpLayer", HelpLayer*, m_pHelpLayer);
    return false;
}

eng::SEL_MenuHandler HelpServiceLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", HelpServiceLayer::onBackClick);
    return nullptr;
}
