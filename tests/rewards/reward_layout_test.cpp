// The reward popups' layouts read with their real loaders: no reader error
// or warning (so no layout name the class does not bind), and every member
// and handler the class binds is in the layout. The demo configuration's
// reward sections read as the popups read them.
#include <functional>

#include "RewardFixture.h"
#include "core/config/GameConfig.h"
#include "core/ui/TextureLoader.h"
#include "lobbylayer/common/DayItem.h"
#include "lobbylayer/common/NewSevenDaysLayer.h"
#include "lobbylayer/common/NewerGiveLayer.h"

namespace {

template <class T>
bool all(std::initializer_list<T> members) {
    for (const T& m : members)
        if (!m) return false;
    return true;
}

// Each case pairs a class's own loader with a function that looks at the members the loader should
// have filled. That function casts the plain node back to the class, so cls, read and complete
// have to name the same type.
TEST_F(RewardTest, EachRewardLayoutReadsWholeWithItsLoader) {
    struct Case {
        const char* cls;
        std::function<eng::Node*()> read;
        std::function<bool(eng::Node*)> complete;
        std::vector<const char*> handlers;
    };
    const Case cases[] = {
        {"KeepLoginLayer", [] { return KeepLoginLayer::read(); },
         [](eng::Node* n) {
             auto* k = static_cast<KeepLoginLayer*>(n);
             // One index serves the circle, coin and day label of a rung, so a layout with five of
             // six circles fails at i = 5.
             for (int i = 0; i < KeepLoginLayer::kRungs; ++i)
                 if (!k->m_circle[i] || !k->m_coins[i] || !k->m_Labelday[i]) return false;
             for (auto& l : k->m_LabelStatic)
                 if (!l) return false;
             return k->m_ItemLingJiang && k->m_proess && k->m_maxLogin && k->m_curLogin && k->m_curReward &&
                    k->m_CanClick && k->m_menuLayer && k->m_pBGSprite;
         },
         {"onRewardClick"}},
        {"ContinueLoginLayer", [] { return ContinueLoginLayer::read(calendarLayout()); },
         [](eng::Node* n) {
             auto* c = static_cast<ContinueLoginLayer*>(n);
             return c->m_pLabCoins && c->m_pLabCost && c->m_pLabSevenCost && c->m_7FareIcon && c->m_pNowTime &&
                    c->m_pNowDay && c->m_pCalendar && c->m_pPrecent && c->m_labPrecentNum && c->m_menuLayer &&
                    c->m_pSpriteBg && c->m_progressCurrent && c->m_progressTomorrow && c->m_tomorrowClaimBg &&
                    c->m_pGiftIcon && c->m_fullProgressBg && c->m_fullProgress && c->m_BtnClaim && c->m_BtnOk;
         },
         {"onRewardClick", "OnQueryClick"}},
        {"DayItem", [] { return DayItem::read(); },
         [](eng::Node* n) {
             auto* d = static_cast<DayItem*>(n);
             return d->m_pSpriteBg && d->m_daSign && d->m_sevenSign && d->m_dayNum;
         },
         {}},
        {"NewerGiveLayer", [] { return NewerGiveLayer::read(); },
         [](eng::Node* n) {
             auto* g = static_cast<NewerGiveLayer*>(n);
             return g->m_pMenuGameStar && g->m_LabelHuaFei && g->m_LabelCoin;
         },
         {"onGameStartClick"}},
        {"NewSevenDaysLayer", [] { return NewSevenDaysLayer::read(); },
         [](eng::Node* n) {
             auto* s = static_cast<NewSevenDaysLayer*>(n);
             return s->m_LabelStatic1 && s->m_LabelStatic2 && s->m_LabelStatic3 && s->m_LabelDays &&
                    s->m_LabelCoins && s->m_LabelHuaFei && s->m_ItemOk && s->m_pMenuOk;
         },
         {"onOkClick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The capture has to exist before read() runs, since the reader's messages are logged
        // while the layout loads.
        et::LogCapture log;
        eng::RefPtr<eng::Node> node(c.read());
        // A null node ends the test here, because complete() goes straight to the members of the
        // node it is given.
        ASSERT_NE(node.get(), nullptr);
        EXPECT_EQ(et::className(node), c.cls);
        EXPECT_TRUE(c.complete(node));
        // A DayItem has an empty handler list, so this loop does nothing for it.
        for (const char* h : c.handlers) EXPECT_NE(et::findMenuItemByHandler(node, h), nullptr) << h;
        // Each entry holds a priority and its text. Anything below Warn may be logged, and a
        // message at Warn or above fails and prints its text.
        for (const auto& entry : log.entries()) EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
    }
    // The ladder's frame is in the frame cache once its layout is read.
    EXPECT_GT(TextureLoader::sharedTextureLoader()->getTextureRectByName("proess.png").size.width, 0);
}

TEST(DemoRewardData, TheDemoConfigurationHasTheLadderTargetAndGift) {
    std::string text = eng::FileUtils::getInstance()->getFileData(QC_SOURCE_DIR "/tests/peers/demo-data/config/1_V1.xml");
    ASSERT_FALSE(text.empty());
    GameConfig* saved = g_pGameConfig;
    GameConfig config;
    // Parsing is asserted before the global is replaced, so a failure that leaves the test here
    // leaves g_pGameConfig as it was.
    ASSERT_TRUE(config.parseGameConfig(text.data(), text.size()));
    // init() is given only a section name, so the parsed configuration is put in the global for
    // the three calls.
    g_pGameConfig = &config;
    LConfig sections;
    sections.init("keeplogins");
    sections.init("keepCons");
    sections.init("newgives");
    // The old pointer goes back before the assertions that can return early. Otherwise the global
    // would still point at the local config after it is destroyed.
    g_pGameConfig = saved;
    const std::vector<KeepLoginConfig> ladder = sections.getKeepLoginConfig();
    ASSERT_EQ(ladder.size(), 6u);
    // The days must rise strictly, so two rungs on the same day fail. The size check above comes
    // first because the ladder needs exactly six rungs.
    for (size_t i = 1; i < ladder.size(); ++i) EXPECT_GT(ladder[i].day, ladder[i - 1].day);
    ASSERT_EQ(sections.getKeepConFareConfig().size(), 1u);
    EXPECT_GT(sections.getKeepConFareConfig()[0].fareNum, 0);
    // The size is asserted first, because the next line reads element 0.
    ASSERT_EQ(sections.getNewGiveConfig().size(), 1u);
    EXPECT_GT(sections.getNewGiveConfig()[0].coins, 0);
}

}  // namespace
