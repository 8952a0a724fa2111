#pragma once
// The four seat heads of the table (layout class "UserInfoLayer"). Seat n's
// head is m_pUserHeadn; its layout place is view seat n. When the own player
// sits down, the heads travel along the rim so that the own seat ends at
// view seat 0. A tap on a free seat calls the table's sit callback; a tap on
// a seated player opens the player detail. Main thread only.
#include <map>
#include <vector>

#include "Classes/GameLayer/UserHeadBase.h"
#include "Classes/GameLogicRecords.h"
#include "core/manager/GameRecords.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"


class UserInfoLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutNodeLoadedListener {
public:
    ENG_CREATE_FUNC(UserInfoLayer)
    static constexpr int kDetailZ = 100;

    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    // Logs every member the layout did not give.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    // Called with this layer as sender when a free seat is tapped.
    void setCallBack(eng::Ref* target, eng::SEL_CallFuncN selector);
    // Popups opened from now on show the user id.
    void setSeeID() { m_seeId = true; }
    bool getSeeID() const { return m_seeId; }
    int getClickedSeat() const { return m_clickedSeat; }

    UserHeadBase* getUserHead(int seat) const;
    UserHeadBase* getHeadByUserid(int userId) const;
    void setPlayerInfo(PlayerInfo info);
    void onSelfSitDown(PlayerInfo info);
    void onSelfStandup(PlayerInfo info);
    void onPlayerState(PlayerGeneralAction action);
    bool meIsLooker() const;
    void onGameStart();
    void clearBanker();
    void setAllWinnerDisable();
    void clearAllInfo();

    const std::vector<eng::Point>& getHomes() const { return m_homes; }
    const eng::Point& getTarget(int seat) const { return m_targets[seat & 3]; }

    // The heads' callbacks.
    void onSitCallBack(eng::Node* head);
    void onItemTouch(eng::Node* head);

    eng::RefPtr<UserHeadBase> m_pUserHead[4];

private:
    void onSelfSitDownAc();
    void onSitdownActionEnd();

    std::map<int, UserHeadBase*> m_heads;  // by seat; the members hold them
    std::vector<eng::Point> m_homes = std::vector<eng::Point>(4);
    eng::Point m_targets[4];
    int m_clickedSeat = -1;
    bool m_seeId = false;
    eng::Ref* m_target = nullptr;  // not owned
    eng::SEL_CallFuncN m_selector = nullptr;
};

ENG_LAYOUT_LOADER(UserInfoLayerLoader, UserInfoLayer);
