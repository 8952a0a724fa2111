/*
 * Opens the paged detail in a director scene of its own and moves it to the tapped topic's page.
 * The layout reader binds the menu and the topic buttons by name through the two functions at the
 * end.
 */
#include "lobbylayer/help/HelpLayer.h"

#include "core/app/ResFolders.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "lobbylayer/help/HelpDetailLayer.h"

void HelpLayer::onHelpDetail(int page) {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // The reader can build the custom class only once its loader is registered.
    lib->registerNodeLoader("HelpDetailLayer", HelpDetailLoader::loader());
    const std::string file = g_strHallCcb + "HelpDetail.ccbi";
    auto* detail = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<HelpDetailLayer>(file, this);
    if (!detail) {
        ENG_LOG("the layout %s gives no %s", file.c_str(), "HelpDetailLayer");
        return;
    }
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(detail);
    eng::Director::getInstance()->pushScene(scene);
    // Must follow the layout read: until m_pDetailLayer is bound, pageCount() is 0 and setPage
    // would keep page 0 whatever the topic.
    detail->setPage(page, false);
}

bool HelpLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
    return false;
}

eng::SEL_MenuHandler HelpLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onJBWFClick", HelpLayer::onJBWFClick);
    BIND_MENU_HANDLER(this, "onBPGZClick", HelpLayer::onBPGZClick);
    BIND_MENU_HANDLER(this, "onTSPXClick", HelpLayer::onTSPXClick);
    BIND_MENU_HANDLER(this, "onMCJSClick", HelpLayer::onMCJSClick);
    BIND_MENU_HANDLER(this, "onDJSMClick", HelpLayer::onDJSMClick);
    return nullptr;
}
