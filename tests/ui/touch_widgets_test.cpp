// The touch widgets of the kit, driven by taps and drags through the
// engine's touch dispatcher.
#include <string>

#include "core/ui/MArrowRadio.h"
#include "core/ui/MButton.h"
#include "core/ui/MCheck.h"
#include "core/ui/MRadio.h"
#include "core/ui/MSlider.h"
#include "core/ui/MStretch.h"
#include "core/ui/MTextField.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui_fixture.h"

namespace {

// Receives the menu callbacks of the widgets under test and counts them, so a test can tell one
// call from none or two.
class Target : public eng::Node {
public:
    ENG_CREATE_FUNC(Target)
    void onTouch(eng::Ref*) { ++calls; }
    int calls = 0;
};

class TouchWidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The pictures give the widgets their sizes. The expected widths, thumb positions and hit
        // points below follow from these numbers.
        putPng("a.png", 40, 20);
        putPng("b.png", 40, 20);
        putPng("c.png", 40, 20);
        putPng("track.png", 200, 10);
        putPng("thumb.png", 20, 20);
        scene = eng::Scene::create();
        // The scene has to be running before widgets are added, since they take touches only once
        // they have entered it.
        eng::Director::getInstance()->runWithScene(scene);
        target = Target::create();
        scene->addChild(target);
    }
    // Adds the widget at (100, 100) and lets it enter.
    template <class W>
    W* place(W* w) {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(w, nullptr);
        w->setPosition(eng::Point(100, 100));
        scene->addChild(w);
        et::frame();
        return w;
    }
    eng::SEL_MenuHandler sel() { return menu_selector(Target::onTouch); }
    eng::Scene* scene = nullptr;
    Target* target = nullptr;
};

// 10 px right of and above the point where place() puts a widget, within a 40 by 20 picture.
const eng::Point kInside(110, 110);
const eng::Point kOutside(300, 300);

TEST_F(TouchWidgetTest, ButtonCallsBackOnlyWhenTheTouchEndsOnIt) {
    MButton* b = place(MButton::create("a.png", "b.png", target, sel(), 7));
    EXPECT_EQ(b->getButtonId(), 7);
    EXPECT_EQ(b->getwidth(), 40.f);
    EXPECT_TRUE(b->isAddTouchTarget());

    et::touchDown(kInside);
    EXPECT_TRUE(b->isPressed());
    et::touchUp(kInside);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(target->calls, 1);

    // The touch starts on the button but ends elsewhere, so the count stays at 1.
    et::drag(kInside, kOutside);
    EXPECT_EQ(target->calls, 1) << "moved off before the end";
    et::tap(kOutside);
    EXPECT_EQ(target->calls, 1);
}

TEST_F(TouchWidgetTest, WidgetsTakeTouchesOnlyWhileInTheSceneAndSetPriorityRegisters) {
    MButton* b = MButton::create("a.png", "b.png", target, sel(), 0);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isAddTouchTarget());
    // Setting a priority registers the button although it is in no scene yet.
    b->setPriority(-5);
    EXPECT_TRUE(b->isAddTouchTarget());
    EXPECT_EQ(eng::Director::getInstance()->getTouchDispatcher()->getPriority(b), -5);

    place(b);
    // Removing the button drops its parent's hold on it. The guard keeps it alive for the check
    // that follows.
    eng::RefGuard keep(b);
    b->removeFromParent();
    EXPECT_FALSE(b->isAddTouchTarget());
}

TEST_F(TouchWidgetTest, CheckTogglesOnTapAndIgnoresTouchesWhileNotTouchVisible) {
    MCheck* c = place(MCheck::create("a.png", "b.png", "c.png", target, sel(), 3));
    et::tap(kInside);
    EXPECT_TRUE(c->isSelect());
    EXPECT_EQ(target->calls, 1);
    et::tap(kInside);
    EXPECT_FALSE(c->isSelect());
    EXPECT_EQ(target->calls, 2);

    // The check stays in the scene but takes no touches, so neither its state nor the count
    // changes.
    c->setTouchVisible(false);
    et::tap(kInside);
    EXPECT_FALSE(c->isSelect());
    EXPECT_EQ(target->calls, 2);
}

TEST_F(TouchWidgetTest, RadioCallsBackOnlyWhenNotYetSelected) {
    MRadio* r = place(MRadio::create("a.png", "b.png", target, sel(), 1));
    et::tap(kInside);
    EXPECT_EQ(target->calls, 1);
    EXPECT_FALSE(r->isSelect()) << "the owner sets the selection";
    // A tap does not select the radio itself. Once the owner has selected it, further taps make no
    // call.
    r->setSelect(true);
    et::tap(kInside);
    EXPECT_EQ(target->calls, 1);
}

TEST_F(TouchWidgetTest, ArrowRadioLooksAndTap) {
    putPng("arrow.png", 10, 6);
    MArrowRadio* r = place(MArrowRadio::create("a.png", "c.png", "arrow.png", target, sel()));
    EXPECT_FALSE(r->getBackground()->isVisible());
    EXPECT_FALSE(r->getArrow()->isVisible());
    // The middle picture is tinted grey, 166, while unselected and turns to 255 when selected.
    EXPECT_EQ(r->getMiddle()->getColor().r, 166);
    // Half of the 40 px width, so the arrow is centred on the lower edge.
    EXPECT_FLOAT_EQ(r->getArrow()->getPosition().x, 20.f);
    EXPECT_FLOAT_EQ(r->getArrow()->getPosition().y, 0.f);

    et::tap(kInside);
    EXPECT_TRUE(r->isSelect());
    EXPECT_TRUE(r->getArrow()->isVisible());
    EXPECT_EQ(r->getMiddle()->getColor().r, 255);
    et::tap(kInside);
    // Unlike MRadio, this one selects itself on the first tap. The second tap finds it selected
    // and makes no call.
    EXPECT_EQ(target->calls, 1);

    r->setColor(eng::Color3B(1, 2, 3), eng::Color3B(4, 5, 6));
    // The radio is selected, so the second colour applies, at once and without another tap.
    EXPECT_EQ(r->getMiddle()->getColor().r, 4);
}

TEST_F(TouchWidgetTest, SliderMapsTouchesToClampedValues) {
    // Track 200 long, thumb 20, ratio 0.5: inset 10, usable length 180.
    MSlider* s = place(MSlider::create("track.png", "a.png", "thumb.png", target, sel(), 1, 0.5f));
    s->setMinValue(0);
    s->setMaxValue(90);
    EXPECT_FLOAT_EQ(s->valueAt(10), 0.f);
    // (100 - 10) / 180 * 90 = 45.
    EXPECT_FLOAT_EQ(s->valueAt(100), 45.f);
    EXPECT_FLOAT_EQ(s->valueAt(190), 90.f);

    // The slider stands at x = 100, so this touch lands at 100 along the track.
    et::tap(eng::Point(100 + 100, 105));
    EXPECT_FLOAT_EQ(s->getValue(), 45.f);
    EXPECT_FLOAT_EQ(s->getThumb()->getPosition().x, 100.f);
    // At least one call, since a tap may report a value more than once.
    EXPECT_GE(target->calls, 1);

    s->setValue(500);
    // 500 is cut to the maximum, 90, and the thumb stops at 10 + 180 = 190.
    EXPECT_FLOAT_EQ(s->getValue(), 90.f);
    EXPECT_FLOAT_EQ(s->getThumb()->getPosition().x, 190.f);
    s->setValue(-4);
    EXPECT_FLOAT_EQ(s->getValue(), 0.f);

    s->setEnable(false);
    // An enabled slider would take this as (50 - 10) / 180 * 90 = 20.
    et::tap(eng::Point(150, 105));
    EXPECT_FLOAT_EQ(s->getValue(), 0.f);

    et::LogCapture log;
    s->setMaxValue(0);
    EXPECT_TRUE(log.contains("the maxValue <= minValue in MSlider setMaxValue"));
    // The maximum is stored despite the message, which leaves an empty range from 0 to 0.
    EXPECT_FLOAT_EQ(s->getMaxValue(), 0.f);
    s->setValue(5);  // an empty range must not divide by zero
    EXPECT_FLOAT_EQ(s->getValue(), 0.f);
}

TEST_F(TouchWidgetTest, StretchKeepsAtLeastEndsAndOneMiddle) {
    putPng("end.png", 10, 8);
    putPng("mid.png", 20, 8);
    MStretch* h = MStretch::create("end.png", "mid.png", 100, MStretch::kHorizontal);
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->getContentSize().width, 100.f);
    // The two ends take 20 of the 100, and the 20 px middle is stretched over the other 80, hence
    // 4. The far end starts at 100 - 10 = 90 and is mirrored.
    EXPECT_FLOAT_EQ(h->getMiddle()->getScaleX(), 4.f);
    EXPECT_FLOAT_EQ(h->getFarEnd()->getPosition().x, 90.f);
    EXPECT_TRUE(h->getFarEnd()->isFlipX());
    h->setLength(5);
    // The shortest length is both ends and an unscaled middle: 10 + 20 + 10 = 40.
    EXPECT_FLOAT_EQ(h->getLength(), 40.f);

    MStretch* v = MStretch::create("end.png", "mid.png", 10, MStretch::kVertical);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->getContentSize().height, 24.f);  // 2 x 8 + 8
    EXPECT_TRUE(v->getFarEnd()->isFlipY());
}

TEST_F(TouchWidgetTest, TextFieldLimitPasswordAndInputMethodByTaps) {
    MTextField* f = place(MTextField::create("name", "Arial", 20));
    EXPECT_FALSE(f->insertText("x")) << "closed input method";

    et::tap(eng::Point(105, 105));
    ASSERT_TRUE(f->isAttached());
    EXPECT_TRUE(f->getCursor()->isVisible());
    f->setLimitNum(4);
    EXPECT_TRUE(f->insertText("ab"));
    // "ab" and "cde" would make five characters against a limit of four. The text is refused
    // whole, not cut to fit, so the single "c" still goes in afterwards.
    EXPECT_FALSE(f->insertText("cde"));
    EXPECT_TRUE(f->insertText("c"));
    EXPECT_EQ(f->getString(), "abc");
    // The cursor stands 3 px after the text and has to move with each insertion.
    EXPECT_FLOAT_EQ(f->getCursor()->getPosition().x, f->getLabel()->getContentSize().width + 3.0f);

    f->setIsPsw(true);
    // One star for each character of "abc".
    EXPECT_EQ(f->getLabel()->getString(), "***");

    et::tap(kOutside);
    EXPECT_FALSE(f->isAttached());

    f->setIsPsw(false);
    f->setLimitNum(10);
    // One letter followed by a single character of three bytes in UTF-8. Deleting byte by byte
    // would leave a broken character behind.
    f->setString("a\xE4\xB8\xAD");
    f->deleteBackward();
    EXPECT_EQ(f->getString(), "a") << "a multi-byte character goes whole";
    f->deleteBackward();
    EXPECT_EQ(f->getLabel()->getString(), "name") << "placeholder when empty";
}

}  // namespace
