#pragma once
// The help topic menu: each topic pushes the paged detail view straight on
// the director, starting on the topic's page. Main thread only.
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

class HelpLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(HelpLayer)
    void onHelpDetail(int page);

    void onJBWFClick(eng::Ref*) { onHelpDetail(0); }
    void onBPGZClick(eng::Ref*) { onHelpDetail(1); }
    void onTSPXClick(eng::Ref*) { onHelpDetail(2); }
    void onMCJSClick(eng::Ref*) { onHelpDetail(3); }
    void onDJSMClick(eng::Ref*) {}

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    eng::RefPtr<eng::Menu> m_pMenu;
};

ENG_LAYOUT_LOADER(HelpLayerLoader, HelpLayer);
