#pragma once
// Folder prefixes of the app's pictures and layout files, shared by every
// screen, and the saved-settings key of the scene last started.
#include <string>

extern const std::string g_strHallCcb;
extern const std::string g_strHallLoginImages;
extern const std::string g_strHallCommon;
extern const std::string g_strHallContinueLoginImages;
extern const std::string g_strHallTableImages;
extern const std::string g_strHead;
extern const std::string g_strHallFreeCoinImages;
extern const std::string g_strHallOption;
extern const std::string g_strHallSelfInfo;
extern const std::string g_strHallRankListImages;
extern const std::string g_strHallTableScene;
extern const std::string g_strHallShopImages;
extern const std::string g_strActive;
extern const std::string g_strGameSceneIdKey;
extern const std::string g_strGameChip;
extern const std::string g_strGameImages;
extern const std::string g_strCcb;
extern const std::string g_strGameChat;
extern const std::string g_strGameSetImages;
extern const std::string g_strCommonality;
extern const std::string g_strCommonNumber;
extern const std::string g_strHundredGameImages;
