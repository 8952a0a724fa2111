#pragma once
// The attendance popup, ladder variant: six rungs (days and coins), a bar
// filled up to the rung reached, the longest and current runs of login
// days, today's reward and a claim button. Read from
// "Hall/ccb/ContinueLogin.ccbi" through KeepLoginLoader; the opener calls
// setData before adding it. A claim sends the award request and closes;
// a touch outside the background closes. It swallows every touch (-404,
// its menu -405); the opener's back-key order closes it. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/LConfig.h"

class KeepLoginLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(KeepLoginLayer)
    bool init() override;

    // The layout file read with this class as its root; null (logged) when
    // it gives none.
    static KeepLoginLayer* read(const std::string& file);
    static KeepLoginLayer* read();

    // Fills the popup; the third argument is not used.
    void setData(int maxKeep, int curKeep, int reserved, int canGet);

    void onRewardClick(eng::Ref* sender);

    void onEnter() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    // Where k keep days stand on a ladder: the reward, the circles lit, the
    // days made in the current segment and its length (at least 1).
    struct Rung {
        int reward = 0;
        int lit = 0;
        int made = 0;
        int length = 1;
    };
    static Rung rungFor(const std::vector<int>& days, const std::vector<int>& coins, int k);
    // The bar's filled width for a rung, bar width W and circle width w.
    static int filledWidth(const Rung& rung, float barWidth, float circleWidth);

    static constexpr int kTouchPriority = -404;
    static constexpr int kMenuPriority = -405;
    static constexpr int kRungs = 6;

    eng::RefPtr<eng::Sprite> m_circle[kRungs];
    eng::RefPtr<eng::Label> m_coins[kRungs];
    eng::RefPtr<eng::Label> m_Labelday[kRungs];
    eng::RefPtr<eng::Label> m_LabelStatic[9];
    eng::RefPtr<eng::Label> m_ItemLingJiang;
    eng::RefPtr<eng::Sprite> m_proess;
    eng::RefPtr<eng::Label> m_maxLogin;
    eng::RefPtr<eng::Label> m_curLogin;
    eng::RefPtr<eng::Label> m_curReward;
    eng::RefPtr<eng::MenuItem> m_CanClick;
    eng::RefPtr<eng::Menu> m_menuLayer;
    eng::RefPtr<eng::Scale9Sprite> m_pBGSprite;

private:
    // The configured ladder's rows (six or more), else none.
    static std::vector<KeepLoginConfig> ladderRows();
    void fillLabels();
    void close();

    std::map<int, eng::Label*> m_rungLabels;  // bound members
    // The bar's whole width, taken before its first cut.
    float m_barWidth = -1.f;
};
