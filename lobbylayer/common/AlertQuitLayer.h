#pragma once
// The dialog shown when the player leaves the hall: a purchase of goods the
// opener chose, or back to the login screen. It removes itself (a button, a
// touch outside its background) and reports to the opener every time it
// leaves the scene, whatever closed it. Touch priority -510, its menu -511;
// it swallows every touch. Main thread only.
#include <string>

#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"

class AlertQuitLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(AlertQuitLayer)
    bool init() override;

    // Reads "Hall/ccb/AlertQuit.ccbi"; null (logged) when it cannot.
    static AlertQuitLayer* read();

    void setTarget(eng::Ref* target, eng::SEL_MenuHandler close);
    // The goods of the offer (0 and 0 until set) and its text.
    void setData(int goodsId, int count, const std::string& text);
    int getGoodsId() const { return m_goodsId; }
    int getCount() const { return m_count; }

    void onGetCoinClick(eng::Ref* sender);
    void onQuitClick(eng::Ref* sender);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = -510;
    static constexpr int kMenuPriority = -511;

private:
    eng::RefPtr<eng::Menu> m_pMenu;
    eng::RefPtr<eng::Scale9Sprite> m_pSpriteBg;
    eng::RefPtr<eng::Label> m_LabelTitle;
    eng::RefPtr<eng::Label> m_LabelTips;
    eng::RefPtr<eng::Label> m_ItemGet;
    eng::RefPtr<eng::Label> m_ItemBack;
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_close = nullptr;
    int m_count = 0;
    int m_goodsId = 0;
};

ENG_LAYOUT_LOADER(AlertQuitLoader, AlertQuitLayer);
