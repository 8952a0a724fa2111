#pragma once
// The shared platform bridge: the queue of platform messages and its
// per-frame pump, the Java callbacks, the goods table, the account and the
// signed page links. The Java calls themselves are GamePlatAndroid's.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/manager/GameEventProducer.h"
#include "core/manager/PlatUserInfo.h"
#include "core/platform/AccountLogin.h"
#include "core/platform/IGamePlat.h"
#include "core/platform/IPlat.h"
#include "core/platform/ItemInfo.h"
#include "core/platform/PlatMessageStruct.h"
#include "core/util/MyMutex.h"

// The first bridge built is the one the Java callbacks reach. A subclass's
// destructor first calls platgate::uninstall(this), so no callback is still
// inside the object while its parts are destroyed.
class BaseGamePlat : public IGamePlat, public GameEventProducer, public IPlat {
public:
    BaseGamePlat();
    virtual ~BaseGamePlat();

    // IPlat: any thread (the Java side's threads). They parse, copy and queue.
    void onLoginBack(int code, std::string text) override;
    void onPayBack(int code, std::string text) override;
    std::string onEventBack(int code, std::string text) override;
    void onVerifyBack(int eventId, const PlatUserInfo* info) override;

    // IGamePlat, main thread.
    void init(int gameId, std::string loginUrl) override;
    void setItemInfo(int itemId, ItemInfo info) override;
    void setGameVersion(int version) override;
    void exchangeFare(std::string url, int userId, std::string type) override;
    void showNotice(std::string url, std::string type) override;
    void moreGame(std::string url, std::string type) override;
    void gameHelp(std::string url, int userId, std::string type) override;
    void activity(std::string url, int userId, std::vector<int> shown) override;
    // Fires at most one queued message to the listeners (key 0).
    void onGamePlatUpdate() override;
    PlatUserInfo getPlatUserInfo() override;
    void activation(std::string url, std::string type) override;
    int getGameType() override;
    bool existMoreGame(std::string& url) override;
    void showWebView(bool show, float x, float y, float width, float height, std::string url) override;

    // Page links. The signed ones are empty while no signing key is set.
    std::string getExchangeFareUrl(std::string url, std::string type) override;
    std::string getNoticeUrl(std::string url, std::string type) override;
    std::string getMoreGameUrl(std::string url, std::string type) override;
    std::string getGameHelpUrl(std::string url, std::string type) override;
    std::string getActivityUrl(std::string url, std::vector<int> shown) override;
    std::string getActivationUrl(std::string url, std::string type) override;

    // Main thread. The link-signing key, from the host's settings.
    void setSignKey(const std::string& key) { signKey = key; }

    // Any thread.
    void pushMessage(PlatMessageStruct message);
    size_t pendingMessages() const;

    int getGameId() const { return gameId; }
    const AccountLogin& getAccountLogin() const { return accountLogin; }
    // Null when itemId was never registered.
    const ItemInfo* findItem(int itemId) const;

protected:
    // Opens a page link; an empty link (no signing key) opens nothing.
    void openLink(platActionID action, const std::string& link);

    AccountLogin accountLogin;
    PlatUserInfo userInfo;  // guarded by queueMutex
    int gameVersion = 0;
    int gameId = 0;
    std::map<int, ItemInfo> itemTable;
    std::string signKey;
    std::deque<PlatMessageStruct> messageQueue;  // guarded by queueMutex
    MyMutex queueMutex;

private:
    bool haveSignKey(const char* link) const;
    PlatUserInfo accountCopy() const;
};
