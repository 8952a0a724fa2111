#pragma once
// One seat head of the table (layout class "UserHeadItem"): a free seat to
// tap, an empty place, or a seated player with head picture, nickname and
// VIP badge. The seat-head layer sets its seat and view seat and listens to
// its sit button and to taps on a seated player's picture. Main thread only.
#include <string>

#include "core/manager/GameRecords.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace eng {
class Texture2D;
}

class UserHeadBase : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver,
                     public eng::LayoutNodeLoadedListener {
public:
    static constexpr int kTouchPriority = -300;

    bool init() override;
    // Hiding empties the head; showing one without a player leaves an empty place.
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;
    // Logs every member the layout did not give.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    virtual void onSeatClick(eng::Ref* sender);
    virtual void setNicknameMaxLength(int width) { m_nickLimit = width; }
    virtual void setNickname(const std::string& text);
    virtual void setBobo(int coins) { m_bobo = coins; }
    virtual void setHeadIcon(int index);
    virtual void setInfoNickname(const std::string& text) { m_info.nickName = text; }
    virtual void setNotSeat();
    virtual void setCanSitdown();
    virtual void setUserSit();
    virtual void setBanker(bool) {}
    virtual void setOther(bool) {}
    virtual void setUserInfo(const PlayerInfo& info);
    // Both selectors are called on target with the head as sender.
    virtual void setCallBack(eng::Ref* target, eng::SEL_CallFuncN sit, eng::SEL_CallFuncN touch);
    virtual void setSeatId(int seat) { m_seat = seat; }
    virtual int getSeatId() const { return m_seat; }
    virtual void allDisable();

    void setVipLevel(int level);
    void setWinnerVisiable(bool) {}
    void hideBank() {}
    eng::Texture2D* getHeadText() const;

    void setViewSeat(int view) { m_viewSeat = view; }
    int getViewSeat() const { return m_viewSeat; }
    const PlayerInfo& getInfo() const { return m_info; }
    bool isEmpty() const { return m_empty; }
    int getBobo() const { return m_bobo; }
    int getNicknameMaxLength() const { return m_nickLimit; }

    eng::RefPtr<eng::Layer> m_pSeatLayer;
    eng::RefPtr<eng::Sprite> m_pSpriteArrow;
    eng::RefPtr<eng::Sprite> m_pSpSeatDisable;
    eng::RefPtr<eng::Layer> m_pHeadLayer;
    eng::RefPtr<eng::Label> m_pLabNickname;
    eng::RefPtr<eng::Label> m_pLabBobo;
    eng::RefPtr<eng::Sprite> m_pSpHeadIcon;
    eng::RefPtr<eng::Sprite> m_pSpriteVIP;

protected:
    UserHeadBase();

    int m_seat = -1;
    int m_viewSeat = 0;
    PlayerInfo m_info;
    bool m_empty = true;
    int m_nickLimit = 4;
    int m_bobo = 0;
    eng::Ref* m_target = nullptr;  // not owned
    eng::SEL_CallFuncN m_sitSelector = nullptr;
    eng::SEL_CallFuncN m_touchSelector = nullptr;
};
