/*
 * Builds a dimmed overlay with a spinning picture and a text, and runs one time-out for each stay
 * in the scene. init builds the children, onEnter starts the timer, and onTimeout reports to the
 * target given through setTarget. m_fired links the last two with onExit, which cancels the timer
 * only if it is still pending.
 */
#include "lobbylayer/common/LoadingLayer.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

LoadingLayer* LoadingLayer::create() {
    return eng::createAndInit<LoadingLayer>([](LoadingLayer* l) { return l->init(); });
}

LoadingLayer::~LoadingLayer() { m_target = nullptr; }

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(m_touchPriorityValue);
    setSwallowsTouches(true);
    initLoading();
    return true;
}

void LoadingLayer::initLoading() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, 153), win.width, win.height);
    dim->setPosition(eng::Point(0, 0));
    addChild(dim);
    eng::Sprite* spin = eng::Sprite::create("Hall/common/sprite_loading.png");
    float spinHeight = 0;
    if (spin) {
        spin->setPosition(eng::Point(win.width / 2, win.height / 2));
        spin->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.5f, -360.f)));
        addChild(spin);
        spinHeight = spin->getContentSize().height;
    }
    m_label = eng::Label::create("Loading...", "", 20);
    m_label->setColor(eng::Color3B(48, 189, 225));
    // The text sits one picture height below the centre: in a window 720 high with a picture of 80
    // it is at 280. Without the picture it stays centred.
    m_label->setPosition(eng::Point(win.width / 2, win.height / 2 - spinHeight));
    addChild(m_label);
}

// The target is not retained, so it must outlive the overlay or be cleared with null before it
// goes.
void LoadingLayer::setTarget(eng::Ref* target, eng::SEL_MenuHandler callback) {
    m_target = target;
    m_callback = callback;
}

void LoadingLayer::setString(const std::string& text) {
    if (!text.empty() && m_label) m_label->setString(text);
}

void LoadingLayer::onEnter() {
    setTouchEnabled(true);
    Layer::onEnter();
    m_fired = false;
    schedule(schedule_selector(LoadingLayer::onTimeout), kTimeout);
}

void LoadingLayer::onExit() {
    setTouchEnabled(false);
    if (!m_fired) unschedule(schedule_selector(LoadingLayer::onTimeout));
    Layer::onExit();
}

void LoadingLayer::onTimeout(float) {
    // Unscheduling first turns the repeating schedule into a single shot.
    unschedule(schedule_selector(LoadingLayer::onTimeout));
    m_fired = true;
    // The callback may remove this overlay from its parent, so the guard keeps it alive until the
    // call returns.
    eng::RefGuard keep(this);
    if (m_target && m_callback) (m_target->*m_callback)(this);
}

bool LoadingLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return true; }
