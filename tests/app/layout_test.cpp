// Every layout file of the app package reads with its screen's real loader
// and without a reader error or warning.
#include <functional>
#include <string>

#include "Classes/GameLayer/ChatCombineLayer.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/UserDetailLayer.h"
#include "Classes/GameLayer/PokerGroupItem.h"
#include "app_fixture.h"
#include "core/app/ResFolders.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/KeepLoginLayer.h"
#include "lobbylayer/common/NewSevenDaysLayer.h"
#include "lobbylayer/common/NewerGiveLayer.h"
#include "lobbylayer/login/InitLayer.h"
#include "lobbylayer/login/LoginLayer.h"
#include "lobbylayer/region/TableLayer.h"
#include "lobbylayer/help/HelpServiceLayer.h"
#include "lobbylayer/mail/MailLayer.h"
#include "lobbylayer/rank/RankListLayer.h"
#include "lobbylayer/shop/ShopLayer.h"

namespace {

TEST_F(AppTest, EveryLayoutFileReadsWithItsScreensLoader) {
    launch();
    // Each layout against its root's class, both ways: the reader logs a
    // layout name the class does not bind; missingBindings lists what the
    // class binds that the layout lacks (optional: members only some of the
    // class's layouts carry).
    struct Case {
        const char* screen;
        std::function<eng::Node*()> build;
        std::vector<std::string> optional;
    };
    const std::vector<std::string> offerOnly = {"m_pCost", "m_pNowCost", "m_pNameAndTips"};
    const Case cases[] = {
        {"InitLayer", &InitLayer::preLoad, {}},
        {"LoginLayer", &LoginLayer::preLoad, {}},
        {"TableLayer", &TableLayer::preLoad, {"m_pDidUdaFlag"}},  // its presence picks the hall variant
        {"GameLayer", &GameLayer::preLoad, {}},
        {"RankListLayer", &RankListLayer::preLoad, {}},
        {"ShopLayer", &ShopLayer::preLoad, {"m_pNode"}},  // its presence picks the column layout
        {"MailLayer", &MailLayer::preLoad, {}},
        {"HelpServiceLayer", &HelpServiceLayer::preLoad, {}},
        {"AlertDialogLayer", [] { return AlertDialogLayer::read(g_strHallCcb + "AlertDialog.ccbi"); }, offerOnly},
        {"AlertDialogLayer", [] { return AlertDialogLayer::read(g_strHallCcb + "AlertYouHui.ccbi"); },
         {"m_btnCheck", "m_LabelTiShi", "onCheckClick"}},
        // The player detail, read the way a tap on a seat head reads it.
        {"UserDetailLayer",
         [] {
             eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
             lib->registerNodeLoader("UserDetailLayer", UserDetailLayerLoader::loader());
             return eng::LayoutReader::create(lib)->readNodeGraphFromFile("ccb/UserDetail.ccbi");
         },
         {}},
        {"PokerGroupItem", [] { return PokerGroupItem::readPanel(nullptr); }, {}},
        // The package's "ContinueLogin.ccbi" is the ladder's variant.
        {"KeepLoginLayer", [] { return KeepLoginLayer::read(); }, {}},
        {"NewerGiveLayer", [] { return NewerGiveLayer::read(); }, {}},
        {"NewSevenDaysLayer", [] { return NewSevenDaysLayer::read(); }, {}},
        // The chat panel, and the chat bubbles inside the table scene's layout.
        {"ChatCombineLayer", [] { return ChatCombineLayer::read(); }, {}},
        {"ChatShowLayer", [] { return et::findByMemberName(GameLayer::preLoad(), "m_pChatShowLayer"); }, {}},
        {"ChatShowItemLayer", [] { return et::findByMemberName(GameLayer::preLoad(), "m_pItem3"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        et::LogCapture log;
        eng::Node* node = c.build();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(et::className(node), c.screen);
        for (const auto& entry : log.entries())
            EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
        for (const std::string& missing : et::missingBindings(node, c.optional)) ADD_FAILURE() << missing;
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
