#pragma once
// The UI-event ids that reach the screens through IGameEvent::onGameEvent,
// with the key and the data word each one carries. "server" is the shard id
// of the connection that received the reply; "param" the received packet's
// parameter word. A record name in the data column means a pointer to that
// record, valid during the call; "none" is a null data word.

enum GameEventId {
    // ---- platform bridge (key 0)
    EVENT_PAY_FAILED_GOODS = 0,  // text: the goods id of a failed purchase

    // ---- manager: login and hall
    EVENT_LOGIN_RESULT = 102,       // key server; int: login result, 0 on success
    EVENT_USER_INFO = 103,          // key server; UserInfo (the manager's copy)
    EVENT_TABLE_LIST = 104,         // key server; TableList
    EVENT_PUSH_DIALOG = 105,        // key server; PushMsg
    EVENT_ENTER_TABLE = 106,        // key 0; none (getEnterTableInfo has the table)
    EVENT_SERVER_ERROR = 107,       // key server; int: the error code
    EVENT_NET_CLOSE = 108,          // key server; none: connection failed or lost (queued)
    EVENT_ACHIEVE_LIST = 109,       // key server; std::vector<AchieveItem> (the manager's copy)
    EVENT_KEEP_LOGIN = 110,         // key server; KeepLogin (the manager's copy), only when it can be taken
    EVENT_KEEP_LOGIN_GET = 111,     // key server; int: the coins awarded
    EVENT_ACHIEVE_COMPLETE = 112,   // key server; AchieveComplete (the manager's copy)
    EVENT_SCENE_PLAYER_NUM = 113,   // key server; ScenePlayerNum (the manager's copy)
    EVENT_NEW_GIVE = 114,           // key server; NewUserAward
    EVENT_NOTIFY = 115,             // key 0; NotifyStru
    EVENT_QUERY_TASK = 116,         // key param; QueryMyTask
    EVENT_FINISH_TASK = 117,        // key 0; FinishMyTask
    EVENT_QUERY_TIME_GIFT = 118,    // key param; TimeGiftBQuery
    EVENT_GET_TIME_GIFT = 119,      // key param; TimeGiftGiving
    EVENT_LOGIN_ELSEWHERE = 120,    // key server; int: -101011; 107 follows
    EVENT_CONFIG_ERROR = 121,       // key server; none: a login reply came without a configuration
    EVENT_KICKED = 122,             // key 0; KickedMsg
    EVENT_SEARCH_TABLE = 123,       // key 0; SearchTable
    EVENT_MY_FARE = 124,            // key 0; int*: the fare balance
    EVENT_APPLY_FARE = 125,         // key 0; NormalReturn
    EVENT_REMAIN_FARE = 126,        // key 0; std::vector<SceneRemainFare>
    EVENT_STAR_FARE = 127,          // key 0; StarFareRet
    EVENT_PROP_LIST = 128,          // key 0; std::vector<PropItemInfo> (the manager's copy)
    EVENT_USE_PROP = 129,           // key 0; UsePropItem
    EVENT_SALE_PROP = 130,          // key 0; PropSaleItem
    EVENT_PROP_UPDATE = 131,        // key 0; PropUpdateItem
    EVENT_PROP_EFFECT = 132,        // key 0; PropItemEffectList
    EVENT_BUY_PROP = 133,           // key 0; PropBuyItem
    EVENT_BOUGHT_PROPS = 134,       // key 0; HadBoughtItems
    EVENT_TIME_LIMIT_GOODS = 135,   // key 0; ReqTimeLimitGoodsList
    EVENT_GET_TIME_LIMIT_GOODS = 136,  // key 0; GetTimeLimitGoodsList

    // ---- manager: mail, rewards, configuration (key 0)
    EVENT_MAIL_LIST = 202,            // GameMailList
    EVENT_NEW_SEVEN_GIVE = 203,       // none: a seven-day query holds a claimable day
    EVENT_MODIFY_FAILED = 204,        // const char*: the service's message (queued)
    EVENT_MODIFY_OK = 205,            // const char*: the accepted value (queued)
    EVENT_MAIL_COUNT = 206,           // GameMailCountMsg
    EVENT_DEL_MAIL = 207,             // NormalReturn
    EVENT_GAME_CONFIG = 208,          // bool: the downloaded configuration is ready
    EVENT_ACTIVE_CONFIG_FAILED = 209, // none (queued)
    EVENT_ACTIVE_CONFIG = 210,        // std::vector<ActiveConfigStr> (queued)

    // ---- platform bridge (key 0)
    EVENT_PLAT_LOGIN = 301,         // PlatUserInfo, or none when the account did not parse
    EVENT_PLAT_LOGIN_FAILED = 302,  // const char*: the platform's text
    EVENT_PAY_FAILED = 303,         // const char*: the platform's text
    EVENT_PAY_OK = 304,             // PayBackInfo
    EVENT_OPEN_PAGE = 305,          // const char*: a web address
    EVENT_START_SCENE = 306,        // int: a scene id

    // ---- resource downloads (key 0)
    EVENT_DOWN_FAILED = 400,    // the data word 1
    EVENT_DOWN_OK = 401,        // the data word 1; 403 or 404 follows
    EVENT_DOWN_PROGRESS = 402,  // passed through; never produced
    EVENT_UNZIP_OK = 403,       // DownRes
    EVENT_UNZIP_FAILED = 404,   // DownRes
    EVENT_RES_EXISTS = 405,     // DownRes; 403 or 404 follows

    // ---- manager: matches (key 0)
    EVENT_MATCH_APPLY = 500,        // NormalReturn
    EVENT_MATCH_CANCEL = 501,       // NormalReturn
    EVENT_MATCH_EXIT = 502,         // NormalReturn
    EVENT_MATCH_APPLY_INFO = 503,   // MyApplyMatchInfo
    EVENT_MATCH_START = 504,        // MatchInfoStru of the match that starts
    EVENT_MATCH_USER_INFO = 505,    // UserMatchInfoStru
    EVENT_MATCH_PLAYERS = 506,      // MatchPlayerList
    EVENT_MATCH_MY_RESULT = 507,    // MyMatchResult
    EVENT_MATCH_RESULTS = 508,      // MatchResultList
    EVENT_MATCH_INFO = 509,         // MatchInfoStru
    EVENT_MATCH_CFG = 510,          // std::vector<MatchCfgStruct> (also kept by the manager)
    EVENT_MATCH_CUR_INFO = 511,     // UserCurMatch
    EVENT_MATCH_TURN_REMAIN = 512,  // TurnRemain
};
