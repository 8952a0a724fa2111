// The progress bar, the one-item menus and the sprite-frame helper.
#include <string>

#include "core/ui/MMenu.h"
#include "core/ui/MProgress.h"
#include "core/ui/TextureLoader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui_fixture.h"

namespace {

// The pictures have easy numbers: a background 200 wide, caps 10 wide and a middle 20 wide, all 12
// high. The expected scales and positions in these tests follow from those widths, so changing a
// picture size means working them out again.
class MProgressTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        putPng("bg.png", 200, 12);
        putPng("cap.png", 10, 12);
        putPng("mid.png", 20, 12);
        bar = MProgress::create("bg.png", "cap.png", "mid.png");
        ASSERT_NE(bar, nullptr);
    }
    // True only when both caps and the middle are visible. A false result shows that at least one
    // is hidden, not that all three are.
    bool filled() const {
        return bar->getLeftCap()->isVisible() && bar->getMiddle()->isVisible() && bar->getRightCap()->isVisible();
    }
    MProgress* bar = nullptr;
};

TEST_F(MProgressTest, ANewBarShowsOnlyItsBackground) {
    EXPECT_FALSE(filled());
    EXPECT_EQ(bar->getContentSize().width, 200.f);
    EXPECT_EQ(bar->getContentSize().height, 12.f);
    // One cap picture serves both ends, and the right one is mirrored.
    EXPECT_TRUE(bar->getRightCap()->isFlipX());
}

TEST_F(MProgressTest, LayoutByValue) {
    struct Case {
        int min, max, value;
        bool filled;
        float middleScale, rightCapX;
    };
    // The rows use W = 200, cap width c = 10 and middle width m = 20, with filled width d = W *
    // (value - min) / (max - min). For value 5 in 0..10, d = 100, the middle covers 100 - 2 * 10 =
    // 80, its scale is 80 / 20 = 4, and the right cap starts at 10 + 80 = 90. One bar goes through
    // all rows in order, so {5, 5, 5} after a full row also shows that hiding the bar puts the
    // shortest layout back.
    const Case cases[] = {
        {0, 10, 0, false, 1.f, 30.f},    // at min: background only
        {0, 10, -3, false, 1.f, 30.f},   // below min
        {0, 10, 1, true, 1.f, 30.f},     // d 20 < 2c + m: shortest bar
        {0, 10, 2, true, 1.f, 30.f},     // d 40 = 2c + m: scale 1 exactly
        {0, 10, 5, true, 4.f, 90.f},     // d 100
        {0, 10, 10, true, 9.f, 190.f},   // at max the right cap ends at W
        {0, 10, 25, true, 9.f, 190.f},   // above max: no overrun
        {5, 5, 6, true, 9.f, 190.f},     // empty range: full, no division by zero
        {5, 5, 5, false, 1.f, 30.f},
        {10, 0, 11, true, 9.f, 190.f},   // reversed range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " value " << c.value);
        bar->setMinValue(c.min);
        bar->setMaxValue(c.max);
        bar->setCurrentValue(c.value);
        EXPECT_EQ(filled(), c.filled);
        EXPECT_FLOAT_EQ(bar->getMiddle()->getPosition().x, 10.f);
        EXPECT_FLOAT_EQ(bar->getMiddle()->getScaleX(), c.middleScale);
        EXPECT_FLOAT_EQ(bar->getRightCap()->getPosition().x, c.rightCapX);
        // The cap's position is its left edge, so adding its width of 10 gives the end of the bar,
        // which must stay within the background.
        EXPECT_LE(bar->getRightCap()->getPosition().x + 10.f, 200.f);
    }
}

// Changing the maximum alone leaves the drawn bar as it was, here full at scale 9. Setting the
// value again, even to the same 10, lays it out against 0..20: d = 100 and the scale is 4. Value 1
// then gives d = 10, which is held at the shortest bar.
TEST_F(MProgressTest, BoundsApplyAtTheNextValue) {
    bar->setCurrentValue(10);
    bar->setMaxValue(20);
    EXPECT_FLOAT_EQ(bar->getMiddle()->getScaleX(), 9.f);
    bar->setCurrentValue(10);
    EXPECT_FLOAT_EQ(bar->getMiddle()->getScaleX(), 4.f);
    bar->setCurrentValue(1);
    EXPECT_FLOAT_EQ(bar->getMiddle()->getScaleX(), 1.f);
    EXPECT_EQ(bar->getCurrentValue(), 1);
    EXPECT_EQ(bar->getMaxValue(), 20);
}

// Only the background exists here, so creation must fail as a whole instead of returning a bar
// without its caps.
TEST_F(UiTest, MProgressWithAMissingPictureIsNull) {
    putPng("bg.png", 200, 12);
    EXPECT_EQ(MProgress::create("bg.png", "nocap.png", "nomid.png"), nullptr);
}

// Counts menu callbacks.
class Target : public eng::Node {
public:
    ENG_CREATE_FUNC(Target)
    void onClick(eng::Ref* sender) {
        ++clicks;
        lastSender = sender;
    }
    int clicks = 0;
    eng::Ref* lastSender = nullptr;
};

// The target is a child of the running scene, so it is part of the node tree while menus call it
// back.
class MMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        target = Target::create();
        scene->addChild(target);
    }
    // Needs a menu with at least one child, since front() on an empty list is undefined. Gives
    // null when the first child is not a menu item.
    eng::MenuItem* first(eng::Menu* m) { return dynamic_cast<eng::MenuItem*>(m->getChildren().front()); }
    eng::Scene* scene = nullptr;
    Target* target = nullptr;
};

TEST_F(MMenuTest, TextMenuTakesItsFontSizeAndCallsItsTargetOnATap) {
    // The font size is an engine-wide setting, so it is read before the menu is made and compared
    // afterwards. A menu that changed it for good would alter the text items created later.
    float before = eng::MenuItemFont::fontSize();
    eng::Menu* menu = MMenu::create(target, menu_selector(Target::onClick), "mail", 30.f);
    ASSERT_NE(menu, nullptr);
    auto* item = dynamic_cast<eng::MenuItemFont*>(first(menu));
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->fontSizeObj(), 30.f);
    EXPECT_EQ(eng::MenuItemFont::fontSize(), before) << "the engine default is left alone";
    auto* label = dynamic_cast<eng::Label*>(item->getLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "mail");
    EXPECT_EQ(label->getColor().b, 255);
    EXPECT_EQ(label->getColor().r, 0);

    // The menu has to be in the running scene, with one frame passed, before the tap is sent to
    // the menu's own position.
    menu->setPosition(eng::Point(300, 200));
    scene->addChild(menu);
    et::frame();
    et::tap(eng::Point(300, 200));
    EXPECT_EQ(target->clicks, 1);
    // The callback receives the item that was tapped, not the menu that holds it.
    EXPECT_EQ(target->lastSender, item);
}

TEST_F(MMenuTest, PictureForms) {
    putPng("btn.png", 40, 20);
    putPng("strip.png", 90, 20);
    putPng("on.png", 40, 20);

    eng::Menu* single = MMenu::create("btn.png", target, menu_selector(Target::onClick));
    ASSERT_NE(single, nullptr);
    auto* item = dynamic_cast<eng::MenuItemSprite*>(first(single));
    ASSERT_NE(item, nullptr);
    // With a single picture the selected state is the same picture darkened by a tint, so its red
    // channel drops from 255 to 166.
    EXPECT_EQ(item->getSelectedImage()->getColor().r, 166);
    EXPECT_EQ(MMenu::getContentSize(single).width, 40.f);

    // The strip is cut into equal frames side by side: 90 / 3 = 30, so normal, selected and
    // disabled start at x = 0, 30 and 60, and the menu reports the width of one frame.
    eng::Menu* three = MMenu::create("strip.png", 3, target, menu_selector(Target::onClick));
    ASSERT_NE(three, nullptr);
    auto* strip = dynamic_cast<eng::MenuItemSprite*>(first(three));
    // The cast is unchecked, so it may be used only on state images that are sprites.
    auto rectOf = [](eng::Node* n) { return static_cast<eng::Sprite*>(n)->getTextureRect(); };
    EXPECT_FLOAT_EQ(rectOf(strip->getNormalImage()).origin.x, 0.f);
    EXPECT_FLOAT_EQ(rectOf(strip->getSelectedImage()).origin.x, 30.f);
    EXPECT_FLOAT_EQ(rectOf(strip->getDisabledImage()).origin.x, 60.f);
    EXPECT_FLOAT_EQ(MMenu::getContentSize(three).width, 30.f);

    // A strip of two has no frame for the disabled state, which falls back to the normal frame at
    // x = 0.
    eng::Menu* two = MMenu::create("strip.png", 2, target, menu_selector(Target::onClick));
    auto* twoItem = dynamic_cast<eng::MenuItemSprite*>(first(two));
    EXPECT_FLOAT_EQ(rectOf(twoItem->getDisabledImage()).origin.x, 0.f);

    // Capturing starts before the failing calls so that their messages are seen. A strip of 4
    // states and a missing second picture both give null, each with its own message.
    et::LogCapture log;
    EXPECT_EQ(MMenu::create("strip.png", 4, target, menu_selector(Target::onClick)), nullptr);
    EXPECT_TRUE(log.contains("the state of MMenu is ilegal"));
    EXPECT_EQ(MMenu::create("btn.png", "none.png", target, menu_selector(Target::onClick)), nullptr);
    EXPECT_TRUE(log.contains("at least one of image is null of MMenu::Create"));
    EXPECT_NE(MMenu::create("btn.png", "on.png", target, menu_selector(Target::onClick)), nullptr);
}

// A null menu and a menu without items are refused with false and a message. Otherwise the flag
// reaches the item inside the menu, which is where the test reads it.
TEST_F(MMenuTest, SetEnable) {
    et::LogCapture log;
    EXPECT_FALSE(MMenu::setEnable(nullptr, true));
    EXPECT_TRUE(log.contains("the pMenu is NULL in MMenu::setEnable"));
    EXPECT_FALSE(MMenu::setEnable(eng::Menu::create(), true));
    EXPECT_TRUE(log.contains("the pMenu has no child in MMenu::setEnable"));
    eng::Menu* menu = MMenu::create(target, menu_selector(Target::onClick), "x", 20.f);
    EXPECT_TRUE(MMenu::setEnable(menu, false));
    EXPECT_FALSE(first(menu)->isEnabled());
}

TEST_F(UiTest, TextureLoaderFramesAndFallback) {
    putPng("sheet.png", 64, 32);
    putPng("plain.png", 8, 6);
    // The sheet describes one 16 x 16 frame whose left edge is at x = 32 in the 64 x 32 picture.
    // The checks below look for that 32 and that 16.
    ASSERT_TRUE(et::writeFile(root + "sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>frame</key><string>{{32,0},{16,16}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)"));
    TextureLoader* tl = TextureLoader::sharedTextureLoader();
    tl->loadTextureFile("sheet.plist");
    ASSERT_NE(tl->makeSpriteFrameByName("a.png"), nullptr);
    EXPECT_FLOAT_EQ(tl->getTextureRectByName("a.png").origin.x, 32.f);
    eng::Sprite* fromFrame = tl->makeSpriteByName("a.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_FLOAT_EQ(fromFrame->getContentSize().width, 16.f);

    // A loose file is not a frame: the frame lookup gives null and the rectangle is empty. Only
    // makeSpriteByName goes on to try the name as a picture file, and it gives null when that is
    // missing too.
    EXPECT_EQ(tl->makeSpriteFrameByName("plain.png"), nullptr);
    EXPECT_FLOAT_EQ(tl->getTextureRectByName("plain.png").size.width, 0.f);
    eng::Sprite* fromFile = tl->makeSpriteByName("plain.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_FLOAT_EQ(fromFile->getContentSize().width, 8.f);
    EXPECT_EQ(tl->makeSpriteByName("nothing.png"), nullptr);

    // Unloading by the same plist name takes its frames out again, so the lookup that worked above
    // now gives null.
    tl->unloadTextureFile("sheet.plist");
    EXPECT_EQ(tl->makeSpriteFrameByName("a.png"), nullptr);
}

}  // namespace
