#pragma once
// The match sign-up screen over the hall: the match's facts and the sign-up
// button on the first page, the rules on the second, and after signing up a
// waiting view with the count signed up, a progress bar and rotating tips.
// A cancel takes two presses within 4 s; after one, sign-up stays disabled
// for the cooling time. While the player waits it swallows the touches meant
// for the hall below. The hall handles the back key for it. Main thread only.
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "lobbylayer/common/LConfig.h"

class MProgress;

class JinBiaoScreen : public eng::Layer,
                      public eng::LayoutSelectorResolver,
                      public eng::LayoutMemberAssigner,
                      public eng::ScrollViewDelegate {
public:
    ENG_CREATE_FUNC(JinBiaoScreen)
    bool init() override;
    // Reads "Hall/ccb/JinBiaoScreen.ccbi"; null (logged) when it cannot.
    static JinBiaoScreen* read();

    // Both selectors are called with the screen; the target is not owned.
    void setTarget(eng::Ref* target, eng::SEL_MenuHandler signUp, eng::SEL_MenuHandler cancel);
    void setInfoData(const MatchConfig& config);
    void setInfoData(const MatchCfgStruct& config);
    void setOtherCanTouch(bool waiting);
    void setCancleTime(int seconds);
    void setMatchStart(bool started) { m_matchStarted = started; }
    void setWaitData(int signedUp);
    void waitMatchTips(const std::vector<std::string>& tips);

    void onNextClick(eng::Ref* sender);
    void onJinBiaoBaoMingClick(eng::Ref* sender);
    void onJinBiaoCancleClick(eng::Ref* sender);

    bool isWaiting() const { return m_waiting; }
    bool isMatchStarted() const { return m_matchStarted; }
    bool isRulesShown() const { return m_secondPage; }
    MProgress* getProgress() const { return m_progress; }
    const MatchCfgStruct& getMatchConfig() const { return m_config; }
    // The cooling time of "MATCH_COOLING_TIME", in seconds.
    static int coolingTime();

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = -300;
    static constexpr int kMenuPriority = -305;
    static constexpr float kTipSeconds = 5.f;
    static constexpr long kDoublePressSeconds = 4;

protected:
    void runTips(float dt);
    void canBaoMing(float dt);
    void setBaoMingEnable(bool on);
    void showArrow(bool rules);
    void buildRules();

private:
    bool m_waiting = false;
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_signUp = nullptr;
    eng::SEL_MenuHandler m_cancel = nullptr;
    MProgress* m_progress = nullptr;  // a child of the waiting view
    MatchCfgStruct m_config;
    int m_cancelTime = 0;
    bool m_matchStarted = false;
    long m_clickTime = 0;
    std::vector<std::string> m_tips;
    bool m_secondPage = false;
    eng::ScrollView* m_ruleView = nullptr;  // a child of m_moveLayer
    eng::Node* m_ruleBg = nullptr;          // a child of m_moveLayer
    eng::Point m_touchPoint;

    eng::RefPtr<eng::LayerColor> m_pBlackColorLayer;
    eng::RefPtr<eng::Layer> m_pJinBiaoLayer;
    eng::RefPtr<eng::Layer> m_moveLayer;
    eng::RefPtr<eng::Layer> m_pJinBiaoWaitLayer;
    eng::RefPtr<eng::Menu> m_pMenuJinBiao;
    eng::RefPtr<eng::Menu> m_pMenuArrows;
    eng::RefPtr<eng::MenuItem> m_MenuItemNext0;
    eng::RefPtr<eng::MenuItem> m_MenuItemNext1;
    eng::RefPtr<eng::MenuItem> m_MenuItemNext2;
    eng::RefPtr<eng::MenuItem> m_MenuItemBaoMing;
    eng::RefPtr<eng::MenuItem> m_MenuItemCancle;
    eng::RefPtr<eng::Label> m_pLabelJinBiaoTuiSai;
    eng::RefPtr<eng::Label> m_pLabelJinBiaoBaoMing;
    eng::RefPtr<eng::Label> m_LabelMatchNum;
    eng::RefPtr<eng::Label> m_JinBiaoKaiSaiRenShu;
    eng::RefPtr<eng::Label> m_JinBiaoFireNum;
    eng::RefPtr<eng::Label> m_JBZhunRuCoins;
    eng::RefPtr<eng::Label> m_JinBiaoKeepTimes;
    eng::RefPtr<eng::Label> m_JinBiaoEntryFee;
    eng::RefPtr<eng::Label> m_labelWinCoins;
    eng::RefPtr<eng::Label> m_pLabelWaitMatchTips;
    eng::RefPtr<eng::Scale9Sprite> m_pRuleBg;
};

ENG_LAYOUT_LOADER(JinBiaoLoader, JinBiaoScreen);
