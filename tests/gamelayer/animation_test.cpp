// The table scene's frame animations when the sheet is missing.
#include "Classes/GameLayer/GameLayer.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "table_fixture.h"

namespace {

using AnimationTest = TableWidgetTest;

TEST_F(AnimationTest, MissingSheetGivesAnAnimationOfTheSameLength) {
    eng::Sprite* s = place(eng::Sprite::create());
    eng::ActionInterval* anim = GameLayer::createFrameAnimation("game/images/no_such_sheet", 0.1f, 5, 2);
    ASSERT_NE(anim, nullptr);
    // Five frames of 0.1 s played twice give 5 * 0.1 * 2 = 1.0 s, even with no pictures to show.
    EXPECT_FLOAT_EQ(anim->getDuration(), 1.0f);
    s->runAction(anim);
    // Stops 10 ms short of the end, so the next step lands exactly on one second.
    run(990000);
    EXPECT_EQ(s->numberOfRunningActions(), 1u);
    run(10000);
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

}  // namespace
