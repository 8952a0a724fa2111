#pragma once
// The information centre (scene 4): the own profile (head, nickname, id,
// coins, level and its progress, wins, losses, draws, win rate, VIP badge)
// with the nickname dialog, the head chooser (after the head pack is in),
// more coins, mail, help, the community page, log out and back. A change is
// shown only once the service accepted it (205). Main thread only.
#include "core/ui/SceneTypes.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/BaseLayer.h"

class MProgress;

class SelfInfoLayer : public BaseLayer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(SelfInfoLayer)
    // The picture "Hall/selfinfo/self_info.png" and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/SelfInfo.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    // Closes tag 101, else the head chooser (102), else the nickname dialog
    // (103), else goes back.
    void onKeyBack() override;
    void onGameEvent(int key, int eventId, void* data) override;

    void updateUserInfo(float dt);
    void updateHead(float dt);
    void updateNickname(float dt);
    // Confirmations of the nickname dialog and the head chooser.
    void onUpdateNickName(eng::Ref* sender);
    void onUpdateHead(eng::Ref* sender);
    // "M" for heads 0-9, "F" for 10-19, "" otherwise.
    static std::string genderOfHead(int index);

    void onBackClick(eng::Ref* sender);
    void onLogoutClick(eng::Ref* sender);
    void onMailClick(eng::Ref* sender);
    void onHelpClick(eng::Ref* sender);
    void onVelmoClick(eng::Ref* sender);
    void onModiyClick(eng::Ref* sender);
    void onModifyClick(eng::Ref* sender);
    void onMoreCoinClick(eng::Ref* sender);
    void onMyGiveChick(eng::Ref*) {}

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    MProgress* getProgress() const { return m_progress; }
    // The top sprite's whole picture size, taken when it was bound.
    const eng::Size& getProgressTopSize() const { return m_progressTopSize; }

    static constexpr int kOtherTag = 101;
    static constexpr int kHeadTag = 102;
    static constexpr int kNickTag = 103;
    static constexpr int kPopupZ = 100;
    static constexpr int kProgressZ = 10;
    static constexpr int kNicknameWidth = 8;
    static constexpr int kMoreCoinsPayId = 2;

    eng::RefPtr<eng::Sprite> m_pSpHead;
    eng::RefPtr<eng::Label> m_pLabNickname;
    eng::RefPtr<eng::Label> m_pLabID;
    eng::RefPtr<eng::Label> m_pLabCoin;
    eng::RefPtr<eng::Scale9Sprite> m_pS9SBg;
    eng::RefPtr<eng::Label> m_pLabLevel;
    eng::RefPtr<eng::Label> m_pLabLevelPro;
    eng::RefPtr<eng::Sprite> m_sptProgressTop;
    eng::RefPtr<eng::Label> m_pLabWin;
    eng::RefPtr<eng::Label> m_pLabPeace;
    eng::RefPtr<eng::Label> m_pLabWinRate;
    eng::RefPtr<eng::Sprite> m_pSpriteVIP;
    eng::RefPtr<eng::Label> m_LabelStatic0;
    eng::RefPtr<eng::Label> m_LabelStatic1;
    eng::RefPtr<eng::Label> m_LabelStatic2;
    eng::RefPtr<eng::Label> m_LabelStatic3;

private:
    void createProgress();
    void showVipLevel(int vipLevel);
    void showUserId();
    void openChooser();
    void openChooserLater(float dt);
    int selfId() const;

    MProgress* m_progress = nullptr;  // child, made on the first entry
    eng::Size m_progressTopSize;
};

ENG_LAYOUT_LOADER(SelfInfoLoader, SelfInfoLayer);
