#pragma once
// The platform bridge as the screens see it (main thread). Every operation
// has an empty default body.
#include <string>
#include <vector>

#include "core/manager/PlatUserInfo.h"
#include "core/platform/ItemInfo.h"

// A platform action number (doAction and the Java "action" method).
typedef int platActionID;

class IGamePlat {
public:
    virtual void login(bool /*flag*/) {}
    virtual void init(int /*gameId*/, std::string /*loginUrl*/) {}
    virtual void logout(bool /*flag*/) {}
    virtual void diplayTips(std::string /*text*/) {}
    virtual void exitGame(bool /*flag*/) {}
    virtual void setItemInfo(int /*itemId*/, ItemInfo /*info*/) {}
    // Item id first, count second.
    virtual void buyItem(int /*itemId*/, int /*count*/, int /*userId*/) {}
    virtual void bindAccount() {}
    virtual void setGameVersion(int /*version*/) {}
    virtual void update(std::string /*url*/, int /*kind*/) {}
    virtual std::string doAction(platActionID /*id*/, std::string /*text*/) { return std::string(); }
    virtual void exchangeFare(std::string /*url*/, int /*userId*/, std::string /*type*/) {}
    virtual void showNotice(std::string /*url*/, std::string /*type*/) {}
    virtual void moreGame(std::string /*url*/, std::string /*type*/) {}
    virtual void gameHelp(std::string /*url*/, int /*userId*/, std::string /*type*/) {}
    virtual void activity(std::string /*url*/, int /*userId*/, std::vector<int> /*shown*/) {}
    // The platform's per-frame step.
    virtual void onGamePlatUpdate() {}
    // A copy of the stored account (user id -1 before any login); never null.
    virtual PlatUserInfo getPlatUserInfo() { return PlatUserInfo(); }
    // Count first, item id second.
    virtual void buyItemWithDlg(int /*count*/, int /*itemId*/, int /*userId*/, std::string /*note*/) {}
    virtual void activation(std::string /*url*/, std::string /*type*/) {}
    virtual int getGameType() { return 0; }
    virtual bool existMoreGame(std::string& /*url*/) { return false; }
    virtual void showWebView(bool /*show*/, float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                             std::string /*url*/) {}
    virtual std::string getExchangeFareUrl(std::string url, std::string /*type*/) { return url; }
    virtual std::string getNoticeUrl(std::string url, std::string /*type*/) { return url; }
    virtual std::string getMoreGameUrl(std::string url, std::string /*type*/) { return url; }
    virtual std::string getGameHelpUrl(std::string url, std::string /*type*/) { return url; }
    virtual std::string getActivityUrl(std::string url, std::vector<int> /*shown*/) { return url; }
    virtual std::string getActivationUrl(std::string url, std::string /*type*/) { return url; }

protected:
    ~IGamePlat() = default;
};
