#pragma once
// The login screen (scene 1), shown after a successful login: the player's
// nickname, coins, head and the app version; quick start, the hall, another
// account, the announcement and help pages, more games, about, the player
// group and the publisher's pages. On entering it shows a pending kick
// notice, opens running activity pages and makes sure the resource packs
// "sound", "head" and "active" are present. Main thread only.
#include <string>

#include "core/ui/SceneTypes.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/common/DialogSlot.h"


class LoginLayer : public BaseLayer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(LoginLayer)
    ~LoginLayer() override;
    // The scene-1 pictures of the screen table and preLoad.
    static ScenePreload getPreLoad();
    // The screen from "Hall/ccb/Login.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onKeyBack() override;
    void onGameEvent(int key, int eventId, void* data) override;

    void OnAnnoucement(eng::Ref* sender);
    void OnQuickStart(eng::Ref* sender);
    void OnEnterHall(eng::Ref* sender);
    void OnChangeUser(eng::Ref* sender);
    void onCopyQQ(eng::Ref* sender);
    void OnYRMoreGameClick(eng::Ref* sender);
    void OnYRLunTanClick(eng::Ref* sender);
    void onMoreGameClick(eng::Ref* sender);
    void onAboutGameClick(eng::Ref* sender);
    void onHelpClick(eng::Ref* sender);
    void onDownRes(eng::Ref* sender);
    void onDownResCancle(eng::Ref* sender);

    // 0 none, 1 quick start, 2 the hall: carried out once the user
    // information arrives after a login started here.
    int getPendingAction() const { return m_pendingAction; }

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kDialogTag = 102;
    static constexpr int kDialogZ = 100;

protected:
    void updateUserInfo(float dt);
    void showActivation(float dt);
    void onCheckSound(float dt);
    void onKickshow(float dt);

private:
    void onBanBenShow();
    // Queues the download of every missing pack, in the order sound, head, active.
    void downloadMissing();
    AlertDialogLayer* openOwnDialog(int type, const std::string& text);
    void openPage(int action, const std::string& key);

    eng::RefPtr<eng::Label> m_pLabNickname;
    eng::RefPtr<eng::Label> m_pCoin;
    eng::RefPtr<eng::Sprite> m_pHead;
    eng::RefPtr<eng::Label> m_pBanBenHaoLabel;
    DialogSlot m_resDialog{this};
    int m_pendingAction = 0;
    eng::RefPtr<eng::Label> m_pLabelQQNum;
    eng::RefPtr<eng::Label> m_LabelStatic1;
};
