#pragma once
// The account of a platform login, as the game-server login sends it.
#include <string>

struct PlatUserInfo {
    bool flag = false;
    bool isNewUser = false;
    int userId = -1;
    int loginKind = 1;
    std::string loginName;
    std::string platId;
    int icon = 0;  // head picture number
    std::string accountName;
    bool sex = false;
    int time = 0;  // login time in seconds
    std::string key;  // login certificate
    std::string imei;
    std::string channelId;
};
