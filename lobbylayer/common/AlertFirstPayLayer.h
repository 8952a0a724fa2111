#pragma once
// The first-purchase offer: four price buttons, each a platform purchase of
// fixed goods. A touch outside the background reports the close to the
// opener, which removes the popup; a price button reports it and removes the
// popup itself. The close is reported once. Touch priority -500, its menu
// -501; it swallows every touch. Main thread only.
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

class AlertFirstPayLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(AlertFirstPayLayer)
    bool init() override;

    // Reads "Hall/ccb/AlertFirstPay.ccbi"; null (logged) when it cannot.
    static AlertFirstPayLayer* read();

    // The close handler is called with the popup; the target is not owned.
    void setTarget(eng::Ref* target, eng::SEL_MenuHandler close);
    bool isPurchased() const { return m_purchased; }

    void on2YuanClick(eng::Ref* sender);
    void on30YuanClick(eng::Ref* sender);
    void on50YuanClick(eng::Ref* sender);
    void on100YuanClick(eng::Ref* sender);

    void onEnter() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = -500;
    static constexpr int kMenuPriority = -501;

private:
    void buy(int goodsId, int count);
    void reportClose();

    bool m_purchased = false;
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_close = nullptr;
    eng::RefPtr<eng::Menu> m_pMenu;
    eng::RefPtr<eng::Scale9Sprite> m_pSpriteBg;
    bool m_closeReported = false;
};

ENG_LAYOUT_LOADER(AlertFirstPayLoader, AlertFirstPayLayer);
