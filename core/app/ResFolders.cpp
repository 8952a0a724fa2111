/*
 * Defines the path pieces that screens join by plain concatenation, which is why each folder ends
 * in a slash. They are ordinary global strings, so static objects in other files must not read
 * them while being constructed.
 */
#include "core/app/ResFolders.h"

const std::string g_strHallCcb = "Hall/ccb/";
const std::string g_strHallLoginImages = "Hall/login/images/";
const std::string g_strHallCommon = "Hall/common/";
const std::string g_strHallContinueLoginImages = "Hall/continuelogin/images/";
const std::string g_strHallTableImages = "Hall/table/images/";
// Goes after a base folder: Lobby::getHeadPath(3) gives "Hall/common/head/head_3.png" when nothing
// was downloaded.
const std::string g_strHead = "head/";
const std::string g_strHallFreeCoinImages = "Hall/freecoin/images/";
const std::string g_strHallOption = "Hall/option/";
const std::string g_strHallSelfInfo = "Hall/selfinfo/";
const std::string g_strHallRankListImages = "Hall/ranklist/images/";
const std::string g_strHallTableScene = "Hall/table/table_scene/";
const std::string g_strHallShopImages = "Hall/shop/images/";
const std::string g_strActive = "active/";
// A settings key rather than a folder, hence no trailing slash.
const std::string g_strGameSceneIdKey = "game_scene_id";
const std::string g_strGameChip = "game/chip/";
const std::string g_strGameImages = "game/images/";
const std::string g_strCcb = "ccb/";
const std::string g_strGameChat = "game/chat/";
const std::string g_strGameSetImages = "gameset/images/";
const std::string g_strCommonality = "commonality/";
const std::string g_strCommonNumber = "common/number/";
const std::string g_strHundredGameImages = "HundredGame/images/";
