// Every layout file of the app package reads with its screen's real loader
// and without a reader error or warning.
#include <functional>
#include <string>

#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/UserDetailLayer.h"
#include "Classes/GameLayer/PokerGroupItem.h"
#include "app_fixture.h"
#include "lobbylayer/login/InitLayer.h"
#include "lobbylayer/login/LoginLayer.h"
#include "lobbylayer/region/TableLayer.h"

namespace {

TEST_F(AppTest, EveryLayoutFileReadsWithItsScreensLoader) {
    launch();
    struct Case {
        const char* screen;
        std::function<eng::Node*()> build;
    };
    const Case cases[] = {
        {"InitLayer", &InitLayer::preLoad},
        {"LoginLayer", &LoginLayer::preLoad},
        {"TableLayer", &TableLayer::preLoad},
        {"GameLayer", &GameLayer::preLoad},
        // The player detail, read the way a tap on a seat head reads it.
        {"UserDetailLayer",
         [] {
             eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
             lib->registerNodeLoader("UserDetailLayer", UserDetailLayerLoader::loader());
             return eng::LayoutReader::create(lib)->readNodeGraphFromFile("ccb/UserDetail.ccbi");
         }},
        {"PokerGroupItem", [] { return PokerGroupItem::readPanel(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        et::LogCapture log;
        eng::Node* node = c.build();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(et::className(node), c.screen);
        for (const auto& entry : log.entries())
            EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
    }
}

TEST_F(AppTest, EachScreensPreloadNamesItsPictureAndCreator) {
    struct Case {
        ScenePreload preload;
        const char* picture;
        LayerCreator creator;
    };
    const Case cases[] = {
        {InitLayer::getPreLoad(), "Hall/common/game_bg.png", &InitLayer::preLoad},
        {LoginLayer::getPreLoad(), "Hall/login/login.png", &LoginLayer::preLoad},
        {TableLayer::getPreLoad(), "Hall/table/table.png", &TableLayer::preLoad},
        {GameLayer::getPreLoad(), "game/game_game.png", &GameLayer::preLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(c.preload.pictures, std::vector<std::string>({c.picture}));
        EXPECT_EQ(c.preload.creator, c.creator);
        EXPECT_NE(eng::TextureCache::getInstance()->addImage(c.picture), nullptr) << "packaged";
    }
}

}  // namespace
