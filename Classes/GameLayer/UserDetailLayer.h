#pragma once
// The player detail popup (root of "ccb/UserDetail.ccbi", layout class
// "UserDetailLayer"): head picture, nickname, VIP badge, sex, coins, level
// and win rate of one seated player, the user id only when asked. It takes
// every touch while open and closes itself on a tap outside its background
// or on the back key. Main thread only.
#include <string>

#include "core/manager/GameRecords.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace eng {
class Texture2D;
}

class UserDetailLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutNodeLoadedListener {
public:
    ENG_CREATE_FUNC(UserDetailLayer)
    static constexpr int kTouchPriority = -400;

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;
    void keyBackClicked() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    // Logs every member the layout did not give.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void setCanSeeID(bool on) { m_canSeeId = on; }
    void setUserDetail(PlayerInfo info);
    void setHeadText(eng::Texture2D* texture);

    // Wins in percent of all games, truncated; 0 without games.
    static int winRate(int wins, int losses, int draws);

    eng::RefPtr<eng::Scale9Sprite> m_pSpBG;
    eng::RefPtr<eng::Sprite> m_pSpHead;
    eng::RefPtr<eng::Sprite> m_pSpSex;
    eng::RefPtr<eng::Label> m_pLabWinRate;
    eng::RefPtr<eng::Label> m_pLabNickname;
    eng::RefPtr<eng::Label> m_pLabID;
    eng::RefPtr<eng::Label> m_pCoin;
    eng::RefPtr<eng::Label> m_pLabLevel;
    eng::RefPtr<eng::Label> m_pLabWin;
    eng::RefPtr<eng::Label> m_pLabLose;
    eng::RefPtr<eng::Label> m_pLabDraw;
    eng::RefPtr<eng::Sprite> m_pSpriteVIP;

private:
    bool m_canSeeId = false;
};

ENG_LAYOUT_LOADER(UserDetailLayerLoader, UserDetailLayer);
