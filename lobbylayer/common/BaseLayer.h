#pragma once
// The base of every screen with a scene id and the main listener of the UI
// events: the manager's from construction, the platform bridge's and the
// resource downloader's while the screen is in the scene. Events that change
// the screen are carried out on the next frame; entering a table (106)
// switches at once. A screen that a scene change replaces stops listening
// when the change is made, before its move-out. It also shows what the server pushes (push dialogs,
// notice banners, the announcement ticker, the coin rain), the loading
// overlay, and closes its own overlays first on the back key. Main thread
// only.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/manager/GameRecords.h"
#include "core/manager/IGameEvent.h"
#include "engine/Label.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/DialogSlot.h"

class IGameManager;
class LoadingLayer;

class BaseLayer : public eng::Layer, public IGameEvent {
public:
    BaseLayer();
    ~BaseLayer() override;

    // An empty text keeps the overlay's own text.
    virtual void addLoading(const std::string& text);
    virtual void removeLoading();
    virtual void onCancleLoading(eng::Ref* sender);
    // The screen's own back action, when none of the base's overlays is open.
    virtual void onKeyBack() = 0;
    void onGameEvent(int key, int eventId, void* data) override;
    virtual void onCoinNotEnough();
    virtual void addGongGao(const std::string& text);
    virtual void removeGongGao();
    virtual void initSysGongGao();
    virtual void onShock();
    // 0 below scene 1; -1 without a goods id in the channel's goods.
    virtual int getGoodIdBySceneId(int sceneId);
    virtual void showGiftNotify(NotifyStru notice);

    // Switches to the scene of the entered table.
    void changeToGame(float dt);
    void checkActivation();
    // The scene a table of that scene id is played in: 101 for a region of
    // play type 3, 100 otherwise (also without a region record).
    static int tableSceneFor(int sceneId);
    // The scene-fit rule: goldlower <= coins and (goldup -1 or coins <= goldup).
    static bool admits(const TableConfig& table, int coins);
    // The scene to suggest for the coins: walking the regions from the last,
    // the scene of the first play-type-1 region that admits them; or null.
    static const TableConfig* suggestedScene(int coins);

    void onEnter() override;
    void onExit() override;
    // Moving out: no longer listening (also when it re-entered just before,
    // a scene pushed over it popped on the way to another screen).
    void onExitTransitionDidStart() override;
    // Debounced (400 ms, one time for the whole run), then the base's
    // overlays in their order, then onKeyBack.
    void keyBackClicked() override;

    // Push messages, notices and their dialogs.
    void updatePushMsg(const PushMsg& msg);
    void saveNotify(const NotifyStru& notice);
    void showNotify(const NotifyStru& notice);
    void endShowNotify(eng::Node* banner);
    void onShowSysDialog(float dt);
    void onShowPayMsg(const std::string& text);
    void onShowPayEnd(eng::Ref* sender);
    void onShowMsg(const std::string& text);
    void onShowMsgCancel(eng::Ref* sender);
    void onShowVipGive();
    void onjidiBuySuccess(const std::string& goodsName, const std::string& detail);
    void onJidiBuy(float dt);
    void coinMoveStart();
    void coinMoveEnd(eng::Node* coin);

    LoadingLayer* getLoading() const { return m_loading; }
    bool isPayDialogOpen() const { return m_payDialogOpen; }
    bool isTickerIdle() const { return m_tickerIdle; }
    eng::Node* getTickerStrip() const { return m_tickerStrip; }
    size_t pushQueueSize() const { return m_pushQueue.size(); }
    size_t noticeQueueSize() const { return m_noticeQueue.size(); }

    // The back key's debounce time; for tests.
    static void resetBackKeyTime() { s_lastBackMs = 0; }
    // False once a scene change has replaced the screen.
    bool isListening() const { return m_listening; }

    static constexpr int kLoadingZ = 10000;
    static constexpr int kSysDialogTag = 130;
    static constexpr int kPayDialogTag = 123;
    static constexpr int kVipDialogTag = 122;
    static constexpr int64_t kBackDebounceMs = 400;
    static constexpr float kPumpInterval = 0.5f;

protected:
    void loginSucess(float dt);
    void onPlatAuthFailed(float dt);
    void onEventError(float dt);
    void onNetError(float dt);
    void loginOtherPlace(float dt);
    void onConfigError(float dt);
    void onLoadSound(float dt);
    void onOpenWeb(float dt);
    void onEnterTable(float dt);
    // The quick start's scene choice (the platform login when logged out).
    void quickStart();
    // Reads "AlertDialog.ccbi" and adds the dialog at (0, 0); null (logged)
    // when the layout cannot be read.
    AlertDialogLayer* openDialog(int tag, int z, int type, const std::string& text);
    // The kick-notice table: the dialog (tag, z) for a stored notice's
    // reason, its OK (when it has one) calling ok on this screen; null for
    // a reason that shows nothing. The caller vibrates and clears the notice.
    AlertDialogLayer* openKickNotice(const KickedMsg& kicked, int coins, int tag, int z, eng::SEL_MenuHandler ok);
    // The child with the tag drawn on top (the newest of equal z-orders):
    // what the player sees of several overlays that share a tag.
    eng::Node* topChildByTag(int tag) const;
    // A toast of a language-table key's text.
    static void toastKey(const std::string& key);
    static void toast(const std::string& text);
    static void toastError(int eventId);
    // The game manager, null before the SDK is made.
    static IGameManager* manager();

private:
    // Every screen alive, and the scene control's word that a change is made:
    // the screens in the running scene stop listening.
    static std::vector<BaseLayer*>& screens();
    static void onSceneSwitch(int layerId);
    void stopListening();

    void updateDialog(float dt);
    void updateNotify(float dt);
    void updateSysGongGao(float dt);
    void goodsDialog(const std::string& head, const std::string& name, const std::string& tail,
                     const std::string& detail);

    eng::Label* m_tickerLabel = nullptr;  // in the strip while it moves
    eng::Layer* m_tickerStrip = nullptr;  // in the ticker's scroll view
    LoadingLayer* m_loading = nullptr;    // a child while shown
    std::deque<PushMsg> m_pushQueue;
    std::deque<std::string> m_tickerQueue;
    bool m_tickerIdle = true;
    bool m_payDialogOpen = false;
    std::string m_sysDialogText;
    DialogSlot m_sysDialog{this};
    std::string m_failedGoodsName;
    std::string m_failedGoodsId;
    std::string m_pageAddress;
    std::deque<NotifyStru> m_noticeQueue;
    bool m_noticeShowing = false;
    bool m_listening = true;

    static int64_t s_lastBackMs;
};
