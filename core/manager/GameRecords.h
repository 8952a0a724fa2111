/*
 * Holds the data of game-server replies as structs that own everything they contain. Numbers start
 * at 0, except a kick's reason, and strings and lists start empty, so a fresh record has no
 * indeterminate field. Larger records nest smaller ones by value: list records wrap a vector of an
 * item type, some adding ids or totals for the whole list. Copying a record therefore gives an
 * independent one. Nothing here checks ranges or keeps a total in step with its list; the code
 * that fills and reads the records has to do that.
 */
#pragma once
// Plain value records built by the game-server reply handlers. Every record
// is copied field by field from its reply; no protocol message leaves the
// handlers.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// ---- players and tables ----

struct PlayerInfo {
    int seatId = 0;  // negative for a looker
    int userId = 0;
    std::string nickName;
    std::string headUrl;
    int isAdmin = 0;
    int win = 0;
    int loss = 0;
    int equal = 0;
    int esc = 0;
    int coin = 0;
    int points = 0;
    int sex = 0;
    int gameBoxId = 0;
    int vipLv = 0;
};

// Seated players and lookers share PlayerInfo but are kept in separate lists. Entries of lookers
// carry a negative seatId, so check the sign before using a seat as an array index.
struct EnterTable {
    int gameId = 0;
    int senceId = 0;
    int roomId = 0;
    int tableId = 0;
    std::string tableName;
    int tableType = 0;
    std::vector<PlayerInfo> players;
    std::vector<PlayerInfo> lookers;
};

// The identity part of EnterTable.
struct EnterTableInfo {
    int gameId = 0;
    int senceId = 0;
    int roomId = 0;
    int tableId = 0;
    std::string tableName;
    int tableType = 0;
};

// Has no scene id of its own: TableList holds one for all its tables, and SearchTable puts one
// beside the single table. Keep that id when taking an entry out of either.
struct SimpleTableInfo {
    int roomId = 0;
    int tableId = 0;
    std::string tableName;
    int propId = 0;
    int playerNum = 0;
    int standNum = 0;
};

struct TableList {
    int gameId = 0;
    int senceId = 0;
    std::vector<SimpleTableInfo> tables;
};

struct SearchTable {
    int senceId = 0;
    SimpleTableInfo info;
};

// nums[i] belongs to senceIds[i]; the lists are kept as sent, so pair them
// only up to the shorter one.
struct ScenePlayerNum {
    std::vector<int> senceIds;
    std::vector<int> nums;
};

// How many (scene, count) pairs the lists hold.
inline std::size_t scenePlayerNumPairs(const ScenePlayerNum& n) {
    // With three senceIds and two nums this gives 2, so senceIds[2] is never paired with a missing
    // count. If either list is empty the result is 0 and a loop over the pairs doesn't run.
    return std::min(n.senceIds.size(), n.nums.size());
}

// ---- the player's profile ----

struct UserBaseInfo {
    int gold = 0;
    std::string nikeName;
    std::string picUrl;
    int loginNum = 0;
    int loginIP = 0;
    int lastLoginTime = 0;
    int createTime = 0;
};

struct UserGameInfo {
    int coin = 0;
    int points = 0;
    int win = 0;
    int loss = 0;
    int equal = 0;
    int esc = 0;
    int org = 0;
    int title = 0;
    int orgState = 0;
    int gameTime = 0;
    int gameBoxId = 0;
    int gameBoxExpire = 0;
    int serverTime = 0;
    int doneGuide = 0;
    int achieveId = 0;
    int createTime = 0;
    int modifyTime = 0;
    int maxCoin = 0;
    int maxWinCoin = 0;
    std::string bestCard;
    int pay = 0;
    int payFeed = 0;
    int keepPay = 0;
    int vipLv = 0;
    int vipExpire = 0;
};

// Both halves have a createTime, and they are separate values: setting baseInfo.createTime leaves
// gameInfo.createTime as it was.
struct UserInfo {
    UserBaseInfo baseInfo;
    UserGameInfo gameInfo;
};

// ---- login, notices and plain answers ----

struct LoginRet {
    // A fresh record already reads as success, so this field alone can't tell whether a reply has
    // arrived.
    int ret = 0;  // 0 is success
    std::string msg;
    int time = 0;
};

struct NormalReturn {
    int retCode = 0;
    std::string retMsg;
};

// A kick notice as the screens keep it: reason -1 until one arrives, 0 once
// a screen has dealt with it.
struct KickedMsg {
    // Both -1 and 0 mean there is nothing to show, so a test for a waiting notice has to exclude
    // both; a plain non-zero test would also accept the initial -1.
    int reason = -1;
    std::string text;
};

struct NewUserAward {
    int coin = 0;
    int fare = 0;
};

struct PushMsg {
    // Four bits limit this to 0 to 15. Params of 37 (binary 100101), for example, gives type 5,
    // and the higher bits are not part of it.
    int type = 0;  // low four bits of the reply's Params
    std::string content;
    std::vector<std::string> extra;
};

struct NotifyStru {
    int type = 0;
    int subtype = 0;
    int sendtype = 0;
    std::string msg;
    std::vector<std::string> params;
};

// ---- items and goods ----

struct PropItemInfo {
    int itemId = 0;
    int type = 0;
    int amount = 0;
};

struct PropItemList {
    std::vector<PropItemInfo> items;
};

// Same layout as PropItemList but a distinct type, so the compiler rejects one where the other is
// expected, and overloads can tell them apart.
struct PropUpdateItem {
    std::vector<PropItemInfo> items;
};

struct PropGoodsInfo {
    int type = 0;
    int subtype = 0;
    int amount = 0;
    std::string desc;
};

struct UsePropItem {
    int itemId = 0;
    std::vector<PropGoodsInfo> goods;
};

struct PropSaleItem {
    int itemId = 0;
};

struct PropItemEffect {
    int effectId = 0;
    int subEffect = 0;
    int expireTime = 0;
};

struct PropItemEffectList {
    std::vector<PropItemEffect> effects;
};

struct PropBuyItem {
    int itemId = 0;
    int buyCount = 0;
    int curCount = 0;
};

struct BoughtItems {
    int itemId = 0;
    int boughtNum = 0;
    int boughtTime = 0;
};

struct HadBoughtItems {
    std::vector<BoughtItems> items;
};

struct ReqTimeLimitGoodsList {
    std::vector<PropGoodsInfo> goods;
};

// Matches ReqTimeLimitGoodsList field for field, yet neither converts to the other; a field both
// need must be added twice.
struct GetTimeLimitGoodsList {
    std::vector<PropGoodsInfo> goods;
};

// ---- tasks, gifts and rewards ----

struct QueryMyTask {
    int playCount = 0;
    int playCounter = 0;
    int givingCoin = 0;
    int givingFare = 0;
};

struct FinishMyTask {
    int playCount = 0;
    int givingCoin = 0;
    // Spelled sceneId here and in the fare and match records, but senceId in the table records.
    // Code shared between them, such as a template, can't rely on one name.
    int sceneId = 0;
    int fare = 0;
};

struct TimeGiftBQuery {
    int total = 0;
    int passed = 0;
};

struct TimeGiftGiving {
    int seconds = 0;
    int givingCoin = 0;
    int nextSeconds = 0;
    int nextGiving = 0;
};

struct AchieveItem {
    int type = 0;
    int id = 0;
    int count = 0;
    int counter = 0;
    int lastUpdateTime = 0;
};

struct AchieveList {
    std::vector<AchieveItem> items;
};

struct AchieveComplete {
    int id = 0;
    int lastUpdateTime = 0;
};

struct CardTaskQuery {
    int tableId = 0;
    int taskId = 0;
    std::string taskName;
    std::string desc;
    int coins = 0;
    int points = 0;
    int fares = 0;
};

struct CardResultInfo {
    int userId = 0;
    int coins = 0;
    int points = 0;
    int fares = 0;
};

// tableId and taskId apply to the whole record, while the amounts are held per user in results.
struct CardTaskFinish {
    int tableId = 0;
    int taskId = 0;
    std::vector<CardResultInfo> results;
};

struct KeepLogin {
    int canGet = 0;
    int maxKeep = 0;
    int curKeep = 0;
    int att = 0;
    int reserved = 0;  // no reply fills it
};

struct NewSevenDay {
    int day = 0;
    int giving = 0;
    int state = 0;
    int fare = 0;
};

struct NewSevenQuery {
    std::vector<NewSevenDay> days;
    // Independent of days: an empty list doesn't set it, and setting it doesn't clear the list.
    bool disabled = false;
};

struct NewSevenGive {
    int day = 0;
    int giving = 0;
    int fare = 0;
};

// ---- mail ----

struct GameMailCount {
    int typeId = 0;
    int count = 0;
};

struct GameMailCountMsg {
    std::vector<GameMailCount> counts;
    // Stored, not computed: adding counts of 2 and 3 to the list leaves total at whatever it was.
    int total = 0;
};

struct GameMail {
    std::string content;
    int typeId = 0;
    int hadRead = 0;  // 1 read, 0 unread
    int mailId = 0;
    int time = 0;
    int subTypeId = 0;
};

struct GameMailList {
    std::vector<GameMail> mails;
    // A separate flag, not mails.empty(). A fresh record has no mails and yet false here, so test
    // the one that is meant.
    bool empty = false;
};

// ---- fares ----

struct SceneRemainFare {
    int sceneId = 0;
    int remain = 0;
    int total = 0;
    int nexttime = 0;
};

struct SearchGameRemainFare {
    std::vector<SceneRemainFare> scenes;
};

struct StarFareRet {
    int type = 0;
    int getFare = 0;
    int nowFare = 0;
};

// ---- ranks ----

struct RankMsg {
    std::string nickName;
    std::string picUrl;
    int points = 0;
    int coin = 0;
    int up = 0;
    int userId = 0;
    int win = 0;
    int loss = 0;
    int equal = 0;
    int achieveId = 0;
    int sex = 0;
};

struct RankList {
    std::vector<RankMsg> ranks;
};

// Repeats the fields of RankMsg without sharing a base, so an entry can't be assigned across; copy
// it field by field.
struct AchieveRankMsg {
    std::string nickName;
    std::string picUrl;
    int points = 0;
    int coin = 0;
    int up = 0;
    int userId = 0;
    int win = 0;
    int loss = 0;
    int equal = 0;
    int achieveId = 0;
    int sex = 0;
};

struct AchieveRankList {
    std::vector<AchieveRankMsg> ranks;
};

struct SelfRank {
    int pointsRank = 0;
    int pointsRankUp = 0;
    int coinRank = 0;
    int coinRankUp = 0;
};

// Cz fields describe one player, Yq fields another.
struct TodayStar {
    std::string nickNameCz;
    std::string picUrlCz;
    int coinCz = 0;
    int pointsCz = 0;
    int winCz = 0;
    int lossCz = 0;
    int equalCz = 0;
    int achieveIdCz = 0;
    int sexCz = 0;
    std::string nickNameYq;
    std::string picUrlYq;
    int coinYq = 0;
    int pointsYq = 0;
    int winYq = 0;
    int lossYq = 0;
    int equalYq = 0;
    int achieveIdYq = 0;
    int sexYq = 0;
    // Both ids stand after the two groups, so code that handles one player's fields must also pick
    // up the id from here.
    int userIdCz = 0;
    int userIdYq = 0;
};

// ---- matches ----

struct MatchInfoStru {
    int gameId = 0;
    int matchId = 0;
    int serverId = 0;
    int sceneId = 0;
    int timeStart = 0;
    int timeEnd = 0;
    int numApply = 0;
};

// Carries the same seven fields as MatchInfoStru as its own type; it can't be pushed into
// MyApplyMatchInfo without copying them over.
struct MatchStart {
    int gameId = 0;
    int matchId = 0;
    int serverId = 0;
    int sceneId = 0;
    int timeStart = 0;
    int timeEnd = 0;
    int numApply = 0;
};

struct MyApplyMatchInfo {
    std::vector<MatchInfoStru> matches;
};

struct UserMatchInfoStru {
    int matchId = 0;
    int playTime = 0;
    int bestRank = 0;
    int winCount = 0;
    int winPlayer = 0;
};

struct MatchPlayerStru {
    int userId = 0;
    std::string nickName;
    int sex = 0;
    int coin = 0;
    int point = 0;
    int rank = 0;
};

struct MatchPlayerList {
    int matchId = 0;
    int startIndex = 0;
    // Not tied to players.size(): with a total of 50 and 10 entries held, a loop must stop at 10,
    // so bound it by the vector.
    int totalPlayerNum = 0;
    std::vector<MatchPlayerStru> players;
};

struct UserMatchResultStru {
    int userId = 0;
    std::string nickName;
    int rank = 0;
    int score = 0;
};

struct MyMatchResult {
    UserMatchResultStru result;
    int isrise = 0;
};

struct MatchResultList {
    int gameId = 0;
    int matchId = 0;
    // Kept apart from all; nothing here ensures that the same user also appears in that list, or
    // that the two entries agree.
    UserMatchResultStru mine;
    std::vector<UserMatchResultStru> all;
};

struct MatchRewardCfgStru {
    int rankTo = 0;
    std::vector<std::string> infos;
};

struct MatchCfgStruct {
    int matchId = 0;
    int serverId = 0;
    int sceneId = 0;
    int minPlayer = 0;
    int maxPlayer = 0;
    int apllyCoin = 0;
    // The two coin bounds are stored unchecked, so nothing here guarantees that the lower one
    // doesn't exceed the upper.
    int enterCoinLower = 0;
    int enterCoinUpper = 0;
    std::vector<MatchRewardCfgStru> rewards;
    std::string desc;
};

struct MatchCfgArr {
    std::vector<MatchCfgStruct> configs;
};

struct UserCurMatchInfo {
    int userId = 0;
    std::string nickName;
    int rank = 0;
    int score = 0;
    int turnscore = 0;
};

struct UserCurMatch {
    int curturn = 0;
    int curpockround = 0;
    int maxpockround = 0;
    std::vector<UserCurMatchInfo> players;
};

struct TurnRemain {
    int gameId = 0;
    int matchId = 0;
    // Zero is also the initial value, so it doesn't by itself show that a reply reported no
    // tables.
    int remainTable = 0;
    int isFinal = 0;
};
