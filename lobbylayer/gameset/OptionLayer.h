#pragma once
// The options popup: music and effects volume sliders and the shake, power
// saving and auto switches; every change is applied and saved at once. A
// touch outside its background closes it. It does not take the back key:
// the screen that opened it removes it by its tag. Touch priority -500, its
// sliders and switch menu -501; it swallows every touch. Main thread only.
#include "engine/LayoutReader.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"

class OptionLayer : public eng::Layer, public eng::LayoutSelectorResolver, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(OptionLayer)
    bool init() override;

    // Reads "Hall/ccb/Option.ccbi"; null (logged) when it cannot.
    static OptionLayer* read();

    void onShackClick(eng::Ref* sender);
    void onElectricClick(eng::Ref* sender);
    void onAutoClick(eng::Ref* sender);
    void onMusicVolChange(eng::Ref* sender, unsigned event);
    void onVolChange(eng::Ref* sender, unsigned event);

    void setShack(bool on);
    void setElectric(bool on);
    void setAuto(bool on);
    // A switch is on exactly when its on face is visible.
    bool isShackOn() const;
    bool isElectricOn() const;
    bool isAutoOn() const;
    eng::Slider* getMusicSlider() const { return m_musicSlider; }
    eng::Slider* getEffectSlider() const { return m_effectSlider; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = -500;
    static constexpr int kInnerPriority = -501;

private:
    void createSliders();
    eng::Slider* makeSlider(eng::Sprite* icon, float fallbackY, eng::SEL_ValueChanged handler);
    void volumeChanged(eng::Slider* slider, const char* key, bool music);
    static void showSwitch(eng::Sprite* off, eng::Sprite* on, eng::Sprite* light, bool value);

    eng::RefPtr<eng::Scale9Sprite> m_pSpriteBg;
    eng::RefPtr<eng::Sprite> m_pShackOff, m_pShackOn, m_pShackLight;
    eng::RefPtr<eng::Sprite> m_pElectricOff, m_pElectricOn, m_pElectricLight;
    eng::RefPtr<eng::Sprite> m_pAutoOff, m_pAutoOn, m_pAutoLight;
    eng::RefPtr<eng::Menu> m_pSetMenu;
    eng::RefPtr<eng::Sprite> m_musicPic, m_effectPic;
    eng::RefPtr<eng::Label> m_pStaticLab1, m_pStaticLab2, m_pStaticLab3, m_pStaticLab4, m_pStaticLab5;
    eng::Slider* m_musicSlider = nullptr;  // children
    eng::Slider* m_effectSlider = nullptr;
};

ENG_LAYOUT_LOADER(OptionLoader, OptionLayer);
