#pragma once
// The platform bridge of the app: BaseGamePlat plus the calls into the
// Java side (main thread).
#include <string>

#include "core/platform/BaseGamePlat.h"

class GamePlatAndroid : public BaseGamePlat {
public:
    GamePlatAndroid() = default;
    ~GamePlatAndroid() override;

    void login(bool flag) override;
    void logout(bool flag) override;
    void diplayTips(std::string text) override;
    void exitGame(bool flag) override;
    // Starts no payment for an item id that was never registered.
    void buyItem(int itemId, int count, int userId) override;
    void setGameVersion(int version) override;
    std::string doAction(platActionID id, std::string text) override;
    void buyItemWithDlg(int count, int itemId, int userId, std::string note) override;

    virtual int queryInfo(platActionID id, char* text, void* data);
};
