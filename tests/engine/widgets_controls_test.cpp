// Slider and edit box.
#include "engine/EditBox.h"
#include "engine/Slider.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

Sprite* bar(float w, float h) {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, w, h));
    return s;
}

// A 200-wide slider centred at (480, 300): track x 380..580.
Slider* makeSlider(Scene* s) {
    Slider* sl = Slider::create(bar(200, 10), bar(200, 10), bar(20, 30));
    sl->setPosition(Point(480, 300));
    s->addChild(sl);
    return sl;
}

// Options-like handlers: each notes the value it read; `onChange` may set
// a value again.
class Volumes : public Ref {
public:
    std::vector<float> seen;
    std::function<void(Slider*)> onChange;
    void changed(Ref* sender, unsigned events) {
        auto* sl = static_cast<Slider*>(sender);
        EXPECT_EQ(events, kControlEventValueChanged);
        seen.push_back(sl->getValue());
        if (onChange) onChange(sl);
    }
};

}  // namespace

TEST_F(CoreTest, SliderValueEventsFromCodeAndTouch) {
    Scene* s = runScene();
    Slider* sl = makeSlider(s);
    Volumes v;
    sl->addTargetWithActionForControlEvents(&v, valuechanged_selector(Volumes::changed), kControlEventValueChanged);
    EXPECT_EQ(sl->getContentSize(), Size(200, 30));
    sl->setValue(0.5f);
    sl->setValue(0.5f);  // the same value is sent again
    sl->setValue(7.f);
    EXPECT_EQ(v.seen, (std::vector<float>{0.5f, 0.5f, 1.f}));
    EXPECT_EQ(sl->getThumbSprite()->getPositionX(), 200.f);
    EXPECT_EQ(sl->getProgressSprite()->getContentSize().width, 200.f);

    et::frame();
    v.seen.clear();
    et::touchDown(Point(430, 300));  // a quarter along the track
    EXPECT_TRUE(sl->isThumbPressed());
    et::touchMove(Point(380 + 180, 320));
    et::touchMove(Point(900, 300));  // past the end: clamped
    et::touchUp(Point(900, 300));
    EXPECT_EQ(v.seen, (std::vector<float>{0.25f, 0.9f, 1.f}));
    EXPECT_EQ(sl->getProgressSprite()->getContentSize().width, 200.f);
    et::tap(Point(480, 350));  // above the slider
    EXPECT_EQ(v.seen.size(), 3u);

    et::LogCapture cap;
    sl->setMaximumValue(0.f);  // not above the minimum
    EXPECT_EQ(sl->getMaximumValue(), 1.f);
    sl->setMaximumValue(0.5f);  // the value is clamped and sent
    EXPECT_EQ(sl->getValue(), 0.5f);
    EXPECT_EQ(v.seen.back(), 0.5f);
    EXPECT_TRUE(cap.contains("not above the minimum"));
}

// The options popup's rule: a handler that turns power saving off sets both
// sliders to 0.5 (their handlers run at once) and then saves its own value.
TEST_F(CoreTest, SliderHandlersThatSetValuesAgain) {
    Scene* s = runScene();
    Slider* music = makeSlider(s);
    Slider* effects = makeSlider(s);
    Volumes vm, ve;
    std::vector<std::string> saved;
    bool saving = true;
    vm.onChange = [&](Slider* sl) {
        float v = sl->getValue();
        if (v >= 0.01f && saving) {
            saving = false;
            effects->setValue(0.5f);
            music->setValue(0.5f);
        }
        saved.push_back("music " + std::to_string(v));
    };
    ve.onChange = [&](Slider* sl) { saved.push_back("effects " + std::to_string(sl->getValue())); };
    music->addTargetWithActionForControlEvents(&vm, valuechanged_selector(Volumes::changed), kControlEventValueChanged);
    effects->addTargetWithActionForControlEvents(&ve, valuechanged_selector(Volumes::changed),
                                                 kControlEventValueChanged);
    music->setValue(0.3f);
    EXPECT_EQ(saved, (std::vector<std::string>{"effects 0.500000", "music 0.500000", "music 0.300000"}));
    EXPECT_EQ(music->getValue(), 0.5f);

    // A handler that sets its own slider to what it holds ends at once.
    Volumes same;
    same.onChange = [](Slider* sl) { sl->setValue(sl->getValue()); };
    Slider* a = makeSlider(s);
    a->addTargetWithActionForControlEvents(&same, valuechanged_selector(Volumes::changed), kControlEventValueChanged);
    a->setValue(0.2f);
    EXPECT_EQ(same.seen.size(), 1u);

    // One that never settles is cut off, logged, with its last value kept.
    Volumes flip;
    flip.onChange = [](Slider* sl) { sl->setValue(sl->getValue() > 0.5f ? 0.f : 1.f); };
    Slider* b = makeSlider(s);
    b->addTargetWithActionForControlEvents(&flip, valuechanged_selector(Volumes::changed), kControlEventValueChanged);
    et::LogCapture cap;
    b->setValue(1.f);
    EXPECT_EQ(flip.seen.size(), static_cast<size_t>(Slider::kMaxNestedValueEvents));
    EXPECT_TRUE(cap.containsAt(LogPriority::Error, "levels deep"));
}

TEST_F(CoreTest, EditBoxCountsCharactersNotBytes) {
    Scene* s = runScene();
    EditBox* box = EditBox::create(Size(300, 60), Scale9Sprite::create());
    ASSERT_NE(box, nullptr);
    box->setPosition(Point(480, 400));
    box->setMaxLength(4);
    box->setInputMode(EditBoxInputMode::SINGLE_LINE);
    box->setFontColor(Color3B(0, 0, 0));
    box->setPlaceHolder("nick");
    s->addChild(box);
    et::frame();
    EXPECT_EQ(box->getLabel()->getString(), "nick");
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(300, 60));

    // Three-byte characters: four of them fill the box (12 bytes).
    ASSERT_TRUE(et::typeInto(box, "王\n者之风"));
    EXPECT_EQ(box->getText(), "王者之风");
    EXPECT_FALSE(box->isEditing()) << "return closes the input";
    EXPECT_EQ(box->getLabel()->getColor(), Color3B(0, 0, 0));

    box->openInput();
    box->deleteBackward();  // a whole character
    EXPECT_EQ(box->insertText("ab"), 1u);
    EXPECT_EQ(box->getText(), "王者之a");
    box->closeInput();
    box->setText("a longer text from code");
    EXPECT_EQ(box->getText(), "a longer text from code") << "the limit is for typing";

    // A four-byte character and a malformed byte each count as one.
    box->setText("");
    box->setMaxLength(2);
    box->openInput();
    EXPECT_EQ(box->insertText("\xF0\x9F\x98\x80\xFFz"), 2u);
    EXPECT_EQ(box->getText(), "\xF0\x9F\x98\x80\xFF");
    box->closeInput();

    EXPECT_NE(EditBox::create(Size(10, 10), Scale9Sprite::create("missing.png")), nullptr);

    box->setVisible(false);
    EXPECT_FALSE(et::typeInto(box, "x"));
    box->setVisible(true);
    box->setEnabled(false);
    EXPECT_FALSE(et::typeInto(box, "x"));
}
