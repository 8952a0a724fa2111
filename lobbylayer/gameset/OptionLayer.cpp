/*
 * Runs the options popup: three switches and two volume sliders, whose changes are saved through
 * GameInfoSave as they are made. The switches have no flags of their own; the visible pictures are
 * the state, and isShackOn and its siblings read it back. Shack and electric exclude each other,
 * and electric also pulls both volumes to zero, so the click handlers and slider callbacks can
 * call one another. Each handler flips its own switch before it calls on, which is what ends such
 * a chain.
 */
#include "lobbylayer/gameset/OptionLayer.h"

#include "core/app/ResFolders.h"
#include "core/config/GameInfoSave.h"
#include "core/config/GameSoundEff.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/common/TouchBox.h"

namespace {
// The change handlers write under these keys and onEnter reads them back, so a renamed key loses
// the player's saved value.
const char* const kMusicKey = "BGMusicVol";
const char* const kEffectsKey = "EffectsVol";
const char* const kAutoKey = "AutoSee";
// A missing picture counts as hidden, so a switch without its "on" picture reads as off.
bool shown(const eng::Node* n) { return n && n->isVisible(); }
}  // namespace

bool OptionLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

OptionLayer* OptionLayer::read() {
    auto* p = eng::readLayoutAs<OptionLayer>("OptionLayer", g_strHallCcb + "Option.ccbi");
    if (!p) ENG_LOG_ERROR("the options could not be read");
    return p;
}

void OptionLayer::showSwitch(eng::Sprite* off, eng::Sprite* on, eng::Sprite* light, bool value) {
    // All three pictures or no change: a partly bound switch keeps its look, and with it the state
    // read from that look.
    if (!off || !on || !light) return;
    light->setVisible(value);
    on->setVisible(value);
    off->setVisible(!value);
}

void OptionLayer::setShack(bool on) { showSwitch(m_pShackOff, m_pShackOn, m_pShackLight, on); }
void OptionLayer::setElectric(bool on) { showSwitch(m_pElectricOff, m_pElectricOn, m_pElectricLight, on); }
void OptionLayer::setAuto(bool on) { showSwitch(m_pAutoOff, m_pAutoOn, m_pAutoLight, on); }
bool OptionLayer::isShackOn() const { return shown(m_pShackOn); }
bool OptionLayer::isElectricOn() const { return shown(m_pElectricOn); }
bool OptionLayer::isAutoOn() const { return shown(m_pAutoOn); }

// The slider lines up with its icon; without one, fallbackY is a share of the window height, so
// 0.704 of 600 gives 422.4.
eng::Slider* OptionLayer::makeSlider(eng::Sprite* icon, float fallbackY, eng::SEL_ValueChanged handler) {
    eng::Slider* s = eng::Slider::create(g_strHallOption + "images/set_progress_bg.png",
                                         g_strHallOption + "images/set_progress_pro.png",
                                         g_strHallOption + "images/set_progress_btn.png");
    if (!s) return nullptr;
    s->setMinimumValue(0.f);
    s->setMaximumValue(1.f);
    // Registered after the range is set, so setting the range cannot reach the volume handlers.
    s->addTargetWithActionForControlEvents(this, handler, eng::kControlEventValueChanged);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    s->setPosition(eng::Point(0.582f * win.width, icon ? icon->getPosition().y : fallbackY * win.height));
    addChild(s, 10);
    return s;
}

void OptionLayer::createSliders() {
    // Sliders from an earlier entry are kept, so entering again adds no second pair.
    if (!m_musicSlider)
        m_musicSlider = makeSlider(m_musicPic, 0.704f, cccontrol_selector(OptionLayer::onMusicVolChange));
    if (!m_effectSlider) m_effectSlider = makeSlider(m_effectPic, 0.573f, cccontrol_selector(OptionLayer::onVolChange));
}

void OptionLayer::volumeChanged(eng::Slider* slider, const char* key, bool music) {
    if (!slider) return;
    // Read before electric may be switched off below, since that moves both sliders to 0.5; the
    // volume applied and saved here stays the one read.
    const float v = slider->getValue();
    // Raising a volume ends electric: 0.3 switches it off, 0.005 does not. The threshold also
    // keeps the zeros set by onElectricClick from undoing the switch that caused them.
    if (v >= 0.01f && shown(m_pElectricLight)) onElectricClick(nullptr);
    GameSoundEff* sound = GameSoundEff::Instance();
    if (music)
        sound->setBackgroundMusicVolume(v);
    else
        sound->setEffectsVolume(v);
    GameInfoSave::instance()->setFloatForKey(key, v);
}

void OptionLayer::onMusicVolChange(eng::Ref*, unsigned) { volumeChanged(m_musicSlider, kMusicKey, true); }

void OptionLayer::onVolChange(eng::Ref*, unsigned) { volumeChanged(m_effectSlider, kEffectsKey, false); }

void OptionLayer::onShackClick(eng::Ref*) {
    setShack(!isShackOn());
    GameInfoSave::instance()->setGameShock(isShackOn());
    // Shack is already on and saved here. onElectricClick then turns electric off, and because it
    // calls back only when electric goes on, the chain stops there.
    if (isShackOn() && isElectricOn()) onElectricClick(nullptr);
}

void OptionLayer::onElectricClick(eng::Ref*) {
    setElectric(!isElectricOn());
    const bool on = isElectricOn();
    // Leaving electric does not restore the earlier volumes; both sliders go to the middle, 0.5.
    const float volume = on ? 0.f : 0.5f;
    // onShackClick sees electric on already, but turns shack off first and so does not call back.
    if (on && isShackOn()) onShackClick(nullptr);
    if (m_effectSlider) m_effectSlider->setValue(volume);
    if (m_musicSlider) m_musicSlider->setValue(volume);
    GameInfoSave::instance()->setGameElec(on);
}

void OptionLayer::onAutoClick(eng::Ref*) {
    setAuto(!isAutoOn());
    GameInfoSave::instance()->setBoolForKey(kAutoKey, isAutoOn());
}

void OptionLayer::onEnter() {
    createSliders();
    GameInfoSave* save = GameInfoSave::instance();
    // Auto counts as on until a choice has been saved.
    if (m_pAutoOff && m_pAutoOn && m_pAutoLight) setAuto(save->getBoolForKey(kAutoKey, true));
    const bool saving = save->getGameElec();
    // Set ahead of the sliders, because volumeChanged looks at the electric light: if a restored
    // volume of 0.3 reports a change while an old light still shows, electric would be clicked
    // off.
    setElectric(saving);
    if (saving) {
        // Saved electric wins over saved shack, so the pair is never restored with both on; the
        // stored shack value is corrected as well.
        setShack(false);
        save->setGameShock(false);
        if (m_effectSlider) m_effectSlider->setValue(0.f);
        if (m_musicSlider) m_musicSlider->setValue(0.f);
    } else {
        setShack(save->getGameShock());
        if (m_effectSlider) m_effectSlider->setValue(save->getFloatForKey(kEffectsKey, 0.5f));
        if (m_musicSlider) m_musicSlider->setValue(save->getFloatForKey(kMusicKey, 0.5f));
    }
    Layer::onEnter();
    setTouchEnabled(true);
    // This layer swallows touches and ccTouchBegan claims each one, so the controls work only
    // while kInnerPriority is served ahead of kTouchPriority.
    for (eng::Layer* inner : {static_cast<eng::Layer*>(m_musicSlider), static_cast<eng::Layer*>(m_effectSlider),
                              static_cast<eng::Layer*>(m_pSetMenu.get())})
        if (inner) inner->setTouchPriority(kInnerPriority);
    eng::Label* captions[] = {m_pStaticLab1, m_pStaticLab2, m_pStaticLab3, m_pStaticLab4, m_pStaticLab5};
    // The keys count from 1: captions[0] takes "OPTION_STR_STATICLAB1".
    for (int i = 0; i < 5; ++i)
        if (captions[i]) captions[i]->setString(tipText("OPTION_STR_STATICLAB" + std::to_string(i + 1)));
}

void OptionLayer::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

bool OptionLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    // Without a background there is no inside, so any touch closes the popup.
    if (!m_pSpriteBg || !insideBox(m_pSpriteBg, touch->getLocation())) {
        // Removal from the parent may drop the last reference; the guard keeps this object alive
        // until the block is left.
        eng::RefGuard keep(this);
        if (getParent()) removeFromParentAndCleanup(true);
    }
    // Claimed inside the box too, so that touches on the popup do not reach what lies beneath.
    return true;
}

bool OptionLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpriteBg", eng::Scale9Sprite*, m_pSpriteBg);
    BIND_MEMBER(this, "m_pShackOff", eng::Sprite*, m_pShackOff);
    BIND_MEMBER(this, "m_pShackOn", eng::Sprite*, m_pShackOn);
    BIND_MEMBER(this, "m_pShackLight", eng::Sprite*, m_pShackLight);
    BIND_MEMBER(this, "m_pElectricOff", eng::Sprite*, m_pElectricOff);
    BIND_MEMBER(this, "m_pElectricOn", eng::Sprite*, m_pElectricOn);
    BIND_MEMBER(this, "m_pElectricLight", eng::Sprite*, m_pElectricLight);
    BIND_MEMBER(this, "m_pAutoOff", eng::Sprite*, m_pAutoOff);
    BIND_MEMBER(this, "m_pAutoOn", eng::Sprite*, m_pAutoOn);
    BIND_MEMBER(this, "m_pAutoLight", eng::Sprite*, m_pAutoLight);
    BIND_MEMBER(this, "m_pSetMenu", eng::Menu*, m_pSetMenu);
    BIND_MEMBER(this, "m_musicPic", eng::Sprite*, m_musicPic);
    BIND_MEMBER(this, "m_effectPic", eng::Sprite*, m_effectPic);
    BIND_MEMBER(this, "m_pStaticLab1", eng::Label*, m_pStaticLab1);
    BIND_MEMBER(this, "m_pStaticLab2", eng::Label*, m_pStaticLab2);
    BIND_MEMBER(this, "m_pStaticLab3", eng::Label*, m_pStaticLab3);
    BIND_MEMBER(this, "m_pStaticLab4", eng::Label*, m_pStaticLab4);
    BIND_MEMBER(this, "m_pStaticLab5", eng::Label*, m_pStaticLab5);
    return false;
}

eng::SEL_MenuHandler OptionLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onShackClick", OptionLayer::onShackClick);
    BIND_MENU_HANDLER(this, "onElectricClick", OptionLayer::onElectricClick);
    BIND_MENU_HANDLER(this, "onAutoClick", OptionLayer::onAutoClick);
    return nullptr;
}
