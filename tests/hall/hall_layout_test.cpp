// The hall main screen's layouts and popups read with their real loaders:
// no reader error or warning, and every member the class binds is there.
#include <functional>

#include "HallMainFixture.h"
#include "engine/MenuItem.h"
#include "lobbylayer/common/AlertFirstPayLayer.h"
#include "lobbylayer/common/AlertQuitLayer.h"
#include "lobbylayer/gameset/OptionLayer.h"
#include "lobbylayer/region/JinBiaoScreen.h"
#include "lobbylayer/region/SenceItemLayer.h"

namespace {

// Each case reads one layout through its class and then looks the names up as strings, so a name
// changed on one side alone shows up as a null lookup. The lists are kept by hand: a binding added
// to a class goes unchecked until its name is added to the case.
TEST_F(HallMainTest, EachLayoutReadsWithItsLoaderAndBindsEveryMemberAndHandler) {
    struct Case {
        const char* file;
        std::function<eng::Node*()> read;
        // SenceItemLayer::read(), for one, returns its own class, so the result type is the common
        // base and the conversion happens inside the call. That lets one loop run loaders of
        // different types.
        std::vector<const char*> members;
        std::vector<const char*> handlers;
    };
    const Case cases[] = {
        {"Table.ccbi", &TableLayer::preLoad,
         {"m_pRegionLayer", "m_pLabNickname", "m_pLabTime", "m_pRegionCount", "m_pCoin", "m_pHead", "m_pMailLayer",
          "m_pMailCount", "m_pCastLayer", "m_pSpriteMoreGame", "m_pSpriteLight", "m_pMoreCoinsLight", "m_pSpriteVIP",
          "m_pAliveBg", "m_pPlayTypeLayer", "m_pAutoPlayType"},
         {"onMyCenterClick", "onMoreCoins", "onMyFare", "onShopClick", "onMyBack", "onRankClick", "onSettingClick",
          "onReturnClick", "onActClick", "onHelpClick", "onRuleClick", "onMoreGame", "onMsgHistoryClick", "onHunClick",
          "onNormalClick", "onWorldClick", "onJinBiaoPlayClick"}},
        {"SenceItem.ccbi", [] { return SenceItemLayer::read(); },
         {"m_SenceName", "m_pSenceBg", "m_pCoinsIn", "m_pUpLowCoins", "m_pSenceFare", "m_pFare", "m_pText2",
          "m_pText1", "m_pNodeFlag", "m_pFlagBg"},
         {"onSenceClick"}},
        {"AlertFirstPay.ccbi", [] { return AlertFirstPayLayer::read(); },
         {"m_pMenu", "m_pSpriteBg"},
         {"on2YuanClick", "on30YuanClick", "on50YuanClick", "on100YuanClick"}},
        {"AlertQuit.ccbi", [] { return AlertQuitLayer::read(); },
         {"m_pMenu", "m_pSpriteBg", "m_LabelTitle", "m_LabelTips", "m_ItemGet", "m_ItemBack"},
         {"onGetCoinClick", "onQuitClick"}},
        {"Option.ccbi", [] { return OptionLayer::read(); },
         {"m_pSpriteBg", "m_pShackOff", "m_pShackOn", "m_pShackLight", "m_pElectricOff", "m_pElectricOn",
          "m_pElectricLight", "m_pAutoOff", "m_pAutoOn", "m_pAutoLight", "m_pSetMenu", "m_musicPic", "m_effectPic",
          "m_pStaticLab1", "m_pStaticLab2", "m_pStaticLab3", "m_pStaticLab4", "m_pStaticLab5"},
         {"onShackClick", "onElectricClick", "onAutoClick"}},
        {"JinBiaoScreen.ccbi", [] { return JinBiaoScreen::read(); },
         {"m_pBlackColorLayer", "m_pJinBiaoLayer", "m_moveLayer", "m_pJinBiaoWaitLayer", "m_pMenuJinBiao",
          "m_pMenuArrows", "m_MenuItemNext0", "m_MenuItemNext1", "m_MenuItemNext2", "m_MenuItemBaoMing",
          "m_MenuItemCancle", "m_pLabelJinBiaoTuiSai", "m_pLabelJinBiaoBaoMing", "m_LabelMatchNum",
          "m_JinBiaoKaiSaiRenShu", "m_JinBiaoFireNum", "m_JBZhunRuCoins", "m_JinBiaoKeepTimes", "m_JinBiaoEntryFee",
          "m_labelWinCoins", "m_pLabelWaitMatchTips", "m_pRuleBg"},
         {"onNextClick", "onJinBiaoBaoMingClick", "onJinBiaoCancleClick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The capture has to exist before c.read() runs, or the reader's messages would be missed.
        // It is made anew for each case, so a warning is reported under the layout that caused it.
        et::LogCapture log;
        eng::RefPtr<eng::Node> node(c.read());
        // The lookups below need a tree to search, so a null node ends the whole test here and the
        // remaining layouts are not read.
        ASSERT_NE(node.get(), nullptr);
        // Entries pair a priority with its text. Those below Warn are allowed, and the text of an
        // offending one is printed with the failure.
        for (const auto& entry : log.entries()) EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
        for (const char* m : c.members) EXPECT_NE(et::findByMemberName(node, m), nullptr) << m;
        for (const char* h : c.handlers) EXPECT_NE(et::findMenuItemByHandler(node, h), nullptr) << h;
    }
    // The case table can only state that a member is present, so this absence is checked apart
    // from it, on a second tree read by the same loader.
    EXPECT_EQ(et::findByMemberName(TableLayer::preLoad(), "m_pDidUdaFlag"), nullptr) << "the plain hall variant";
}

}  // namespace
