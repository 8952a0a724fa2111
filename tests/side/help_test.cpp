// Help and service: topics push the paged detail straight on the director;
// drags turn its pages; a switch made over it leaves nothing underneath.
#include "SideFixture.h"
#include "core/manager/GameEvents.h"
#include "lobbylayer/help/HelpDetailLayer.h"
#include "lobbylayer/help/HelpLayer.h"
#include "lobbylayer/help/HelpServiceLayer.h"

namespace {

class HelpTest : public SideTest {
protected:
    void SetUp() override {
        SideTest::SetUp();
        loggedIn();
        ASSERT_TRUE(go(8, "HelpServiceLayer"));
    }
    HelpServiceLayer* help() { return et::shownScreenAs<HelpServiceLayer>(); }
    HelpDetailLayer* detail() { return et::shownScreenAs<HelpDetailLayer>(); }
    // Opens a topic and lets the push happen.
    HelpDetailLayer* open(const char* handler) {
        EXPECT_TRUE(et::tapNode(et::findMenuItemByHandler(et::shownScreen(), handler)));
        et::frame();
        return detail();
    }
    float x() { return detail()->m_pDetailLayer->getPosition().x; }
    static constexpr float W = 960.f;
};

TEST_F(HelpTest, TopicsOpenTheirPagesOnAPushedScene) {
    EXPECT_TRUE(help()->m_pHelpLayer->isVisible());
    EXPECT_FALSE(help()->m_pSpServiceBG->isVisible());
    struct Case {
        const char* handler;
        int page;
    };
    for (const Case& c : {Case{"onJBWFClick", 0}, Case{"onBPGZClick", 1}, Case{"onTSPXClick", 2}, Case{"onMCJSClick", 3}}) {
        SCOPED_TRACE(c.handler);
        ASSERT_NE(open(c.handler), nullptr);
        EXPECT_EQ(eng::Director::getInstance()->getSceneCount(), 2u);
        EXPECT_EQ(detail()->getPage(), c.page);
        EXPECT_EQ(x(), -W * c.page);
        ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(detail(), "onBackClick")));
        et::frame();
        ASSERT_NE(help(), nullptr);
        EXPECT_EQ(eng::Director::getInstance()->getSceneCount(), 1u);
    }
    // The empty topic opens nothing.
    ASSERT_TRUE(et::tapNode(et::findMenuItemByHandler(et::shownScreen(), "onDJSMClick")));
    et::frame();
    EXPECT_EQ(eng::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(HelpTest, DragsTurnPagesOnlyPastThirtyPercent) {
    ASSERT_NE(open("onBPGZClick"), nullptr);
    const eng::Point mid(480, 300);
    struct Case {
        float dx, dy;
        int page;
    };
    // From page 1: too short, 0.29 W back; 0.3 W to the left turns; to the right back.
    const Case cases[] = {{-15, 0, 1}, {-0.29f * W, 0, 1}, {-0.3f * W, 0, 2}, {0.3f * W, 0, 1}, {0.5f * W, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        et::drag(mid, eng::Point(mid.x + c.dx, mid.y + c.dy));
        et::advance(0.25f);
        EXPECT_EQ(detail()->getPage(), c.page);
        EXPECT_EQ(x(), -W * c.page);
    }
    // 30 px right with 40 px up does not move while moving.
    et::touchDown(mid);
    et::touchMove(eng::Point(mid.x + 30, mid.y + 40));
    EXPECT_EQ(x(), 0.f);
    et::touchMove(eng::Point(mid.x + 60, mid.y + 10));
    EXPECT_EQ(x(), 60.f);
    et::touchUp(eng::Point(mid.x + 60, mid.y + 10));
    et::advance(0.25f);
    EXPECT_EQ(x(), 0.f);
}

TEST_F(HelpTest, TheLastPageSlidesBackAndNoPageStaysAtZero) {
    ASSERT_NE(open("onMCJSClick"), nullptr);
    EXPECT_EQ(detail()->pageCount(), 4);
    et::drag(eng::Point(700, 300), eng::Point(100, 300));
    et::advance(0.1f);
    EXPECT_NE(x(), -W * 3);  // sliding back
    et::advance(0.15f);
    EXPECT_EQ(detail()->getPage(), 3);
    EXPECT_EQ(x(), -W * 3);
    // Content narrower than a window: no page exists, the view stays on 0.
    detail()->m_pDetailLayer->setContentSize(eng::Size(500, 576));
    detail()->setPage(2, false);
    EXPECT_EQ(detail()->getPage(), 3);
}

TEST_F(HelpTest, ASwitchOverThePushedDetailLeavesItAlone) {
    ASSERT_NE(open("onBPGZClick"), nullptr);
    // A lost connection: the detail is a base screen, the switch goes to scene 0.
    gs.closeClient();
    ASSERT_TRUE(showsScreen("InitLayer"));
    et::advance(0.5f);
    EXPECT_EQ(eng::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(shown(), "InitLayer");
}

TEST_F(HelpTest, BackKeyPopsTheDetailThenLeavesHelp) {
    ASSERT_NE(open("onTSPXClick"), nullptr);
    BaseLayer::resetBackKeyTime();
    EXPECT_TRUE(et::pressBack());
    et::frame();
    EXPECT_EQ(eng::Director::getInstance()->getSceneCount(), 1u);
    ASSERT_NE(help(), nullptr);
    et::advance(0.5f);
    BaseLayer::resetBackKeyTime();
    EXPECT_TRUE(et::pressBack());
    EXPECT_TRUE(showsScreen("LoginLayer"));
}

}  // namespace
