/*
 * Checks label metrics, progress bars, nine-patch sprites and menu touches by their computed
 * sizes, rectangles and states, not by drawn pixels. The label tests need no engine setup; the
 * others use the shared fixture, whose temp folder holds the images they write. Nodes that take
 * actions or touches go into a running scene first, and one director step of zero length comes
 * before any time passes or any touch is sent. Menu handlers are methods of small receiver objects
 * on the test's stack, which the test reads afterwards.
 */
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "res_fixture.h"

using NodesTest = ResTest;

// The expected sizes follow from three numbers: a narrow character is half the font size wide, a
// CJK one the full size, and a line is 1.2 times the font size high. At size 20, two CJK and two
// narrow characters give 20 + 20 + 10 + 10 = 60 by 24.
TEST(LabelMetric, WidthsLinesAndWrapping) {
    struct Case {
        const char* text;
        float fontSize;
        // A zero side is left to the text and a non-zero one is fixed: {25, 0} grows to 36, three
        // lines of 12, while {20, 50} stays 50 high though its two lines need just 24.
        eng::Size box;
        eng::Size size;
        size_t lines;
    } cases[] = {
        {"", 20, {}, {0, 0}, 1},
        {"abcd", 20, {}, {40, 24}, 1},
        {"\xE7\x8E\xA9\xE5\xAE\xB6" "ab", 20, {}, {60, 24}, 1},  // two CJK + two narrow
        {"ab\nabcdef", 10, {}, {30, 24}, 2},
        {"\xFF\xFE", 10, {}, {10, 12}, 1},                        // malformed bytes: one narrow each
        {"aaaa bbbb cc", 10, {25, 0}, {25, 36}, 3},              // wraps at the spaces
        {"abcdefgh", 10, {20, 50}, {20, 50}, 2},                 // no space: cut by width
    };
    for (const auto& c : cases) {
        eng::Label* l = eng::Label::create(c.text, "", c.fontSize, c.box, eng::TextHAlignment::LEFT);
        EXPECT_EQ(l->getContentSize(), c.size) << c.text;
        EXPECT_EQ(l->getLines().size(), c.lines) << c.text;
    }
    // The space at a break stays at the end of its line, so "aaaa " counts five characters of 5
    // and just fits the width of 25.
    eng::Label* l = eng::Label::create("aaaa bbbb cc", "", 10, eng::Size(25, 0), eng::TextHAlignment::LEFT);
    EXPECT_EQ(l->getLines(), (std::vector<std::string>{"aaaa ", "bbbb ", "cc"}));
}

TEST(LabelMetric, AlignmentPlacesLinesInTheBox) {
    eng::Label* l = eng::Label::create("ab", "", 10, eng::Size(100, 40), eng::TextHAlignment::CENTER,
                                       eng::TextVAlignment::CENTER);
    // The line is 10 by 12, so centring it in 100 by 40 gives (100 - 10) / 2 = 45 and (40 - 12) /
    // 2 = 14.
    EXPECT_EQ(l->lineOrigin(0), eng::Point(45, 14));
    l->setHorizontalAlignment(eng::TextHAlignment::RIGHT);
    l->setVerticalAlignment(eng::TextVAlignment::TOP);
    // Y grows upwards: a line at the top starts at 40 - 12 = 28, one at the right at 100 - 10 =
    // 90.
    EXPECT_EQ(l->lineOrigin(0), eng::Point(90, 28));
}

TEST_F(NodesTest, ProgressBarShowsThePartOfItsMidpointAndRate) {
    putPng("bar.png", 200, 20);
    eng::ProgressTimer* p = eng::ProgressTimer::create(eng::Sprite::create("bar.png"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(eng::ProgressTimer::create(nullptr), nullptr);
    p->setType(eng::ProgressTimer::Type::BAR);
    struct Case {
        // For a share f of the percentage, a side with rate r shows 1 - r + r * f of its length,
        // and the midpoint m shifts that part by m times the hidden rest. In the third row both
        // sides show half, 100 by 10, moved by 0.5 * 100 and 0.5 * 10. Rate 0 keeps the full side
        // at any percentage.
        eng::Point mid, rate;
        float percent;
        eng::Rect shown;
    } cases[] = {
        {{0, 0}, {1, 0}, 25, {0, 0, 50, 20}},     // grows from the left
        {{1, 0}, {1, 0}, 25, {150, 0, 50, 20}},   // grows from the right
        {{0.5f, 0.5f}, {1, 1}, 50, {50, 5, 100, 10}},
        {{0, 0}, {1, 0}, 150, {0, 0, 200, 20}},   // clamped
        {{0, 0}, {0, 1}, 0, {0, 0, 200, 0}},
    };
    // One timer runs through all rows, so each row sets all three values and inherits none from
    // the row before.
    for (const auto& c : cases) {
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        EXPECT_EQ(p->visibleRect(), c.shown) << c.percent;
    }
}

TEST_F(NodesTest, ProgressActionsMoveThePercentageOnExactTimes) {
    putPng("bar.png", 100, 10);
    eng::Scene* scene = runScene();
    eng::ProgressTimer* p = eng::ProgressTimer::create(eng::Sprite::create("bar.png"));
    scene->addChild(p);
    p->setPercentage(10);
    p->runAction(eng::Sequence::create(eng::ProgressTo::create(1.f, 50), eng::ProgressFromTo::create(0.5f, 100, 0)));
    auto* d = eng::Director::getInstance();
    d->step(0);
    // Whole microseconds add up exactly: 500000 + 499999 + 1 lands on the one-second border
    // between the two actions, which sums of float seconds could miss.
    d->stepMicros(500000);
    EXPECT_FLOAT_EQ(p->getPercentage(), 30);
    d->stepMicros(499999);
    // One microsecond before the end the value is 10 + 40 * 0.999999, just below 50, hence the
    // tolerance.
    EXPECT_NEAR(p->getPercentage(), 50, 0.001);
    d->stepMicros(1);
    EXPECT_FLOAT_EQ(p->getPercentage(), 100) << "at 1 s the from-to has begun at its own value";
    // A quarter of the second action's half second, so 100 has fallen by 25.
    d->stepMicros(125000);
    EXPECT_FLOAT_EQ(p->getPercentage(), 75);
    d->stepMicros(375000);
    EXPECT_FLOAT_EQ(p->getPercentage(), 0);
    // The reverse swaps both ends and runs from 80 down to 20.
    auto* rev = static_cast<eng::ProgressFromTo*>(eng::ProgressFromTo::create(1, 20, 80)->reverse());
    p->runAction(rev);
    d->step(0);
    d->stepMicros(1000000);
    EXPECT_FLOAT_EQ(p->getPercentage(), 20);

    // Ends exactly on the value asked for (33.3 + (12.7 - 33.3) is not 12.7 in float).
    p->setPercentage(33.3f);
    p->runAction(eng::ProgressTo::create(1, 12.7f));
    d->step(0);
    d->stepMicros(1000000);
    // Compared exactly, since EXPECT_FLOAT_EQ accepts a few units in the last place and could let
    // the rounding error pass.
    EXPECT_EQ(p->getPercentage(), 12.7f);
    p->runAction(eng::ProgressFromTo::create(1, 33.3f, 99.9f));
    d->step(0);
    d->stepMicros(1000000);
    EXPECT_EQ(p->getPercentage(), 99.9f);
}

TEST_F(NodesTest, NinePatchKeepsCornersAndStretchesTheMiddle) {
    putPng("box.png", 30, 30);
    // The second rectangle is the part of the image that stretches; 30 - 5 - 20 leaves caps of 5
    // on each side.
    eng::Scale9Sprite* s = eng::Scale9Sprite::create("box.png", eng::Rect(0, 0, 30, 30), eng::Rect(5, 5, 20, 20));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPreferredSize(), eng::Size(30, 30));
    s->setPreferredSize(eng::Size(100, 50));
    EXPECT_EQ(s->getContentSize(), eng::Size(100, 50));
    // Patches are numbered along x first, then along y: 0 and 8 are opposite corners and 4 is the
    // middle, which gets what the caps leave, 100 - 10 by 50 - 10.
    EXPECT_EQ(s->patchRect(0), eng::Rect(0, 0, 5, 5));
    EXPECT_EQ(s->patchRect(4), eng::Rect(5, 5, 90, 40));
    EXPECT_EQ(s->patchRect(8), eng::Rect(95, 45, 5, 5));
    s->setPreferredSize(eng::Size(6, 6));  // smaller than both caps: caps shrink evenly
    // Two caps of 5 have to share 6, so each becomes 3 and nothing is left for the middle.
    EXPECT_EQ(s->patchRect(2), eng::Rect(3, 0, 3, 3));
    EXPECT_EQ(eng::Scale9Sprite::create("nope.png"), nullptr);
    // Without insets the middle is the centre third of the image, 30 / 3 = 10.
    eng::Scale9Sprite* third = eng::Scale9Sprite::create("box.png");
    EXPECT_EQ(third->getCapInsets(), eng::Rect(10, 10, 10, 10));
}

namespace {

// Keeps the senders in call order as bare pointers, which the tests count and compare but never
// dereference.
class Clicks : public eng::Ref {
public:
    void onClick(eng::Ref* sender) { senders.push_back(sender); }
    std::vector<eng::Ref*> senders;
};

}  // namespace

TEST_F(NodesTest, MenuActivatesTheItemUnderTheEndOfTheTouch) {
    putPng("n.png", 100, 40);
    putPng("s.png", 100, 40);
    putPng("d.png", 100, 40);
    eng::Scene* scene = runScene();
    Clicks clicks;
    auto* a = eng::MenuItemImage::create("n.png", "s.png", "d.png", &clicks, menu_selector(Clicks::onClick));
    auto* b = eng::MenuItemImage::create("n.png", "s.png", "d.png", &clicks, menu_selector(Clicks::onClick));
    ASSERT_TRUE(a && b);
    a->setPosition(100, 100);  // covers 50..150 x 80..120
    b->setPosition(300, 100);
    eng::Menu* menu = eng::Menu::createWithItems({a, b});
    scene->addChild(menu);
    eng::Director::getInstance()->step(0);

    // The finger slides from a into the gap before b, which starts at x = 250. The selection has
    // to end with the move, not just with the release.
    et::touchDown(eng::Point(60, 90));
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->currentImage(), a->getSelectedImage());
    et::touchMove(eng::Point(200, 90));
    EXPECT_FALSE(a->isSelected());
    et::touchUp(eng::Point(200, 90));
    EXPECT_TRUE(clicks.senders.empty()) << "ended outside every item";

    // Pressed on a and released on b: the item under the release is activated, not the one first
    // pressed.
    et::touchDown(eng::Point(60, 90));
    et::touchMove(eng::Point(320, 110));
    EXPECT_TRUE(b->isSelected());
    et::touchUp(eng::Point(320, 110));
    ASSERT_EQ(clicks.senders.size(), 1u);
    EXPECT_EQ(clicks.senders[0], b);
    EXPECT_FALSE(b->isSelected());

    // Three taps that must reach nobody. They share one check at the end, so its failure does not
    // tell which tap got through.
    b->setEnabled(false);
    EXPECT_EQ(b->currentImage(), b->getDisabledImage());
    et::tap(eng::Point(300, 100));
    menu->setEnabled(false);
    et::tap(eng::Point(100, 100));
    menu->setEnabled(true);
    menu->setVisible(false);
    et::tap(eng::Point(100, 100));
    EXPECT_EQ(clicks.senders.size(), 1u) << "disabled item, disabled menu, hidden menu";
    // The counter-check: with the menu enabled and visible again the same point works, so the
    // silence came from the switches.
    menu->setVisible(true);
    et::tap(eng::Point(100, 100));
    EXPECT_EQ(clicks.senders.size(), 2u);
}

namespace {

// An item handler that removes the whole menu during its call.
class Remover : public eng::Ref {
public:
    // Set after construction, because the item that calls this object has to exist before the menu
    // that holds it.
    eng::Menu* menu = nullptr;
    int calls = 0;
    void onClick(eng::Ref*) {
        ++calls;
        // The menu leaves the scene while a call made from its own touch handling is still
        // running.
        menu->removeFromParent();
    }
};

}  // namespace

TEST_F(NodesTest, HandlerMayRemoveItsMenuAndThePriorityDecides) {
    eng::Scene* scene = runScene();
    Remover r;
    auto* item = eng::MenuItemFont::create("Quit", &r, menu_selector(Remover::onClick));
    item->setPosition(100, 100);
    r.menu = eng::Menu::create(item);
    // Both items lie on the same point, so the priority alone decides which menu gets the tap; the
    // other menu keeps its default.
    r.menu->setTouchPriority(-300);
    scene->addChild(r.menu);
    Clicks under;
    auto* other = eng::MenuItemFont::create("Quit", &under, menu_selector(Clicks::onClick));
    other->setPosition(100, 100);
    scene->addChild(eng::Menu::create(other));
    eng::Director::getInstance()->step(0);

    et::tap(eng::Point(100, 100));
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(under.senders.empty()) << "the menu of lower priority number swallowed the touch";
    // With the first menu gone, the same tap has to get through to the one beneath it.
    eng::Director::getInstance()->step(0);
    et::tap(eng::Point(100, 100));
    EXPECT_EQ(under.senders.size(), 1u);
}

TEST_F(NodesTest, MenuTurnedOffDuringATouchTakesTheNextOne) {
    eng::Scene* scene = runScene();
    Clicks clicks;
    auto* item = eng::MenuItemFont::create("OK", &clicks, menu_selector(Clicks::onClick));
    item->setPosition(100, 100);
    eng::Menu* menu = eng::Menu::create(item);
    scene->addChild(menu);
    eng::Director::getInstance()->step(0);

    et::touchDown(eng::Point(100, 100));
    EXPECT_TRUE(item->isSelected());
    // Switching touches off drops the touch in progress and deselects the item at once.
    menu->setTouchEnabled(false);  // e.g. a popup opens over it
    EXPECT_FALSE(item->isSelected());
    et::touchUp(eng::Point(100, 100));
    // Touches return only after the release, so the menu never sees the end of its first touch. A
    // menu still waiting for that end would refuse the next tap.
    menu->setTouchEnabled(true);
    EXPECT_TRUE(clicks.senders.empty());
    et::tap(eng::Point(100, 100));
    EXPECT_EQ(clicks.senders.size(), 1u) << "the menu is not stuck on the dropped touch";
}
