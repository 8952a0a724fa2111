#pragma once
// Help and service (scene 8): the topic menu over the service background.
// Main thread only.
#include "core/ui/SceneTypes.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/BaseLayer.h"

#include "lobbylayer/help/HelpLayer.h"

class HelpServiceLayer : public BaseLayer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(HelpServiceLayer)
    // No pictures first; preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/HelpService.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onKeyBack() override;
    void onBackClick(eng::Ref* sender);
    // The topic menu shown (the service background hidden), or the other way.
    void setHelp(bool show);

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    eng::RefPtr<eng::Sprite> m_pSpServiceBG;
    eng::RefPtr<HelpLayer> m_pHelpLayer;
};

ENG_LAYOUT_LOADER(HelpServiceLoader, HelpServiceLayer);
