#pragma once
// The newcomer welcome gift: a phone-fare and a coin amount and one button
// that closes it; nothing goes to the server. It swallows every touch
// (-505, its menu -506); the opener's back-key order closes it too.
// Main thread only.
#include <string>

#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

class NewerGiveLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(NewerGiveLayer)
    bool init() override;

    // Reads "Hall/ccb/NewGive.ccbi"; null (logged) when it cannot.
    static NewerGiveLayer* read();

    void setHuaFei(int fare);
    void setCoin(int coins);

    void onGameStartClick(eng::Ref* sender);

    void onEnter() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = -505;
    static constexpr int kMenuPriority = -506;

    eng::RefPtr<eng::Menu> m_pMenuGameStar;
    eng::RefPtr<eng::Label> m_LabelHuaFei;
    eng::RefPtr<eng::Label> m_LabelCoin;
};

ENG_LAYOUT_LOADER(NewerGiveLoader, NewerGiveLayer);
