// The init and login screens' layout files read with the screens' real
// loaders and without a reader error or warning.
#include "ScreenFixture.h"
#include "lobbylayer/login/InitLayer.h"
#include "lobbylayer/login/LoginLayer.h"

namespace {

TEST_F(ScreenTest, TheInitAndLoginLayoutsReadWithTheirScreensLoaders) {
    start();
    struct Case {
        const char* screen;
        // preLoad is a plain function pointer, so a case can build its screen with that screen's
        // own loader.
        eng::Node* (*build)();
    };
    const Case cases[] = {{"InitLayer", &InitLayer::preLoad}, {"LoginLayer", &LoginLayer::preLoad}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The capture has to exist before the build, because the reader reports its problems while
        // it loads.
        et::LogCapture log;
        eng::Node* node = c.build();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(et::className(node), c.screen);
        for (const auto& entry : log.entries()) EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
    }
    // Looks each handler up in a newly loaded login layout. The names must match the layout's
    // spelling exactly, or the lookup returns null.
    for (const char* handler : {"OnAnnoucement", "OnQuickStart", "OnEnterHall", "OnChangeUser", "onCopyQQ",
                                "OnYRMoreGameClick", "OnYRLunTanClick", "onMoreGameClick", "onAboutGameClick",
                                "onHelpClick"})
        EXPECT_NE(et::findMenuItemByHandler(LoginLayer::preLoad(), handler), nullptr) << handler;
}

}  // namespace
