/*
 * Formats event data as plain text such as onReady(3,0,ok), so a test can compare what arrived,
 * and in what order, against simple strings. The helpers in rec build the text: line wraps
 * comma-joined values in a name and brackets, and the others nest such pieces for structs and
 * lists. The two sinks override the event callbacks, build one string from the arguments and hand
 * it to add, which appends it to calls. For a few callbacks whose text leaves out much of the
 * struct, RecordingSink also keeps a copy of the last one received. A table sink can write into a
 * second log through order, which gives one sequence for both sinks.
 */
#pragma once
// Recording sinks: every callback appends one line naming it and its values.
#include <sstream>
#include <string>
#include <vector>

#include "Game.pb.h"
#include "core/manager/IGameServerEvent.h"
#include "core/manager/ITableEvent.h"

namespace rec {

// Ends the recursion of the template below, and also serves a line with no values, which comes out
// as name(). It has to be declared before that template, because argument-dependent lookup on a
// std stream would not find it in rec.
inline void put(std::ostringstream&) {}
// Writes the first value and calls itself with the rest, so 3, 0, "ok" becomes 3,0,ok with no
// comma at the end.
template <class T, class... R>
void put(std::ostringstream& o, const T& v, const R&... rest) {
    // Plain stream output decides the form: a bool appears as 1 or 0, and a string goes in as it
    // is, without quotes or escapes. Expected strings in tests must follow the same form.
    o << v;
    if (sizeof...(rest)) o << ',';
    put(o, rest...);
}
// Joins name and values into one string: line("onConnect", 3, true) gives onConnect(3,1). The
// result is itself a string, so it can be passed as a value to another line call, which is how
// nested structs are written.
template <class... A>
std::string line(const char* name, const A&... a) {
    std::ostringstream o;
    o << name << '(';
    put(o, a...);
    o << ')';
    return o.str();
}

// The values are positional and carry no field names, so reordering or adding one changes the text
// of every table event that shows a player.
inline std::string player(const PlayerInfo& p) {
    return line("P", p.seatId, p.userId, p.nickName, p.headUrl, p.isAdmin, p.win, p.loss, p.equal, p.esc, p.coin,
                p.points, p.sex, p.gameBoxId, p.vipLv);
}
inline std::string nr(const NormalReturn& r) { return line("NR", r.retCode, r.retMsg); }
// Entries follow each other in list order with no separator, since the closing bracket already
// ends each one: two goods read G(1,2,3,a)G(4,5,6,b). An empty list gives an empty string.
inline std::string goods(const std::vector<PropGoodsInfo>& g) {
    std::string s;
    for (const auto& x : g) s += line("G", x.type, x.subtype, x.amount, x.desc);
    return s;
}
// Shared by onPropList and onPropUpdate, so the same items read alike in both; only the callback
// name tells a full list from an update.
inline std::string items(const std::vector<PropItemInfo>& g) {
    std::string s;
    for (const auto& x : g) s += line("I", x.itemId, x.type, x.amount);
    return s;
}
// Used for both the point and the coin ranking. onAchieveRank writes the same eleven fields under
// the same R tag by hand, so a change of format here has to be repeated there to keep the three
// alike.
inline std::string rank(const RankMsg& r) {
    return line("R", r.nickName, r.picUrl, r.points, r.coin, r.up, r.userId, r.win, r.loss, r.equal, r.achieveId, r.sex);
}
// Gives the nested M(...) form for onMatchInfo and onMatchApplyInfo. onMatchStart writes the same
// seven fields directly, without the M tag.
inline std::string match(const MatchInfoStru& m) {
    return line("M", m.gameId, m.matchId, m.serverId, m.sceneId, m.timeStart, m.timeEnd, m.numApply);
}
inline std::string result(const UserMatchResultStru& r) { return line("U", r.userId, r.nickName, r.rank, r.score); }

}  // namespace rec

// Records the events that are not tied to a table sink. Structs arrive by value, so nothing
// recorded here depends on the caller's objects after the callback returns.
class RecordingSink : public IGameServerEvent {
public:
    // Lines in order of arrival. It may also hold lines starting with "table:" when a
    // RecordingTableSink has its order pointer set to this vector.
    std::vector<std::string> calls;
    // This and the next two fields hold the latest struct of their kind, for checks on fields the
    // text leaves out. Each new callback overwrites the previous value, and before the first one
    // they are merely default-constructed, so check calls first to know that an event came.
    UserInfo lastUser;
    TodayStar lastStar;
    MatchCfgArr lastCfg;

    // There is no lock, so callbacks and the test code that reads calls must not run at the same
    // time.
    void add(const std::string& s) { calls.push_back(s); }

    void onLoginRet(int param, int serverId, LoginRet r) override {
        add(rec::line("onLoginRet", param, serverId, r.ret, r.msg, r.time));
    }
    // The text shows just gold and coin; the remaining fields are checked through lastUser.
    void onUserGameInfo(int serverId, UserInfo u) override {
        lastUser = u;
        add(rec::line("onUserGameInfo", serverId, u.baseInfo.gold, u.gameInfo.coin));
    }
    // Tables are nested as T(...) entries in the last value. With no tables that value is empty
    // but its comma stays: onTableList(1,77,2,).
    void onTableList(int serverId, TableList l) override {
        std::string t;
        for (const auto& x : l.tables) t += rec::line("T", x.roomId, x.tableId, x.tableName, x.propId, x.playerNum, x.standNum);
        add(rec::line("onTableList", serverId, l.gameId, l.senceId, t));
    }
    // Each extra string is closed by a semicolon rather than separated by one, so a and b give
    // a;b; and a single empty string (;) differs from no strings at all.
    void onPushDialogBox(int serverId, PushMsg m) override {
        std::string e;
        for (const auto& x : m.extra) e += x + ";";
        add(rec::line("onPushDialogBox", serverId, m.type, m.content, e));
    }
    void onConnect(int serverId, bool ok) override { add(rec::line("onConnect", serverId, ok)); }
    void onNetClose(int serverId) override { add(rec::line("onNetClose", serverId)); }
    void onNewGive(int serverId, NewUserAward a) override { add(rec::line("onNewGive", serverId, a.coin, a.fare)); }
    void onBankruptcyProtect(int serverId, int remain) override { add(rec::line("onBankruptcyProtect", serverId, remain)); }
    void onError(int serverId, int code, const std::string& msg) override { add(rec::line("onError", serverId, code, msg)); }
    void onAchieveList(int serverId, AchieveList l) override {
        std::string s;
        for (const auto& x : l.items) s += rec::line("A", x.type, x.id, x.count, x.counter, x.lastUpdateTime);
        add(rec::line("onAchieveList", serverId, s));
    }
    void onAchieveComplete(int serverId, AchieveComplete a) override {
        add(rec::line("onAchieveComplete", serverId, a.id, a.lastUpdateTime));
    }
    // The bar marks where the ids stop and the counts begin: ids 1, 2 with counts 10, 20 give
    // 1;2;|10;20;. The lists are written independently, so a difference in length shows up instead
    // of being hidden by pairing.
    void onScenePlayerNum(int serverId, ScenePlayerNum n) override {
        std::string s;
        for (int x : n.senceIds) s += std::to_string(x) + ";";
        s += "|";
        for (int x : n.nums) s += std::to_string(x) + ";";
        add(rec::line("onScenePlayerNum", serverId, s));
    }
    void onKeepLogin(int serverId, KeepLogin k) override {
        add(rec::line("onKeepLogin", serverId, k.canGet, k.maxKeep, k.curKeep, k.att, k.reserved));
    }
    // This event has no server id, so the text starts with the message type. Params are closed by
    // semicolons as in onPushDialogBox.
    void onNotifyMsg(NotifyStru n) override {
        std::string p;
        for (const auto& x : n.params) p += x + ";";
        add(rec::line("onNotifyMsg", n.type, n.subtype, n.sendtype, n.msg, p));
    }
    void onKeepLoginGet(int serverId, int coins) override { add(rec::line("onKeepLoginGet", serverId, coins)); }
    // Records just how many players and lookers there are. RecordingTableSink::onEnterTable writes
    // them out one by one.
    void onEnterTable(EnterTable t) override {
        add(rec::line("onEnterTable", t.tableId, t.players.size(), t.lookers.size()));
    }
    void onQueryGameTask(int param, QueryMyTask t) override {
        add(rec::line("onQueryGameTask", param, t.playCount, t.playCounter, t.givingCoin, t.givingFare));
    }
    void onFinishTask(FinishMyTask t) override {
        add(rec::line("onFinishTask", t.playCount, t.givingCoin, t.sceneId, t.fare));
    }
    void onQueryTimeGift(int param, TimeGiftBQuery q) override { add(rec::line("onQueryTimeGift", param, q.total, q.passed)); }
    void onGetTimeGift(int param, TimeGiftGiving g) override {
        add(rec::line("onGetTimeGift", param, g.seconds, g.givingCoin, g.nextSeconds, g.nextGiving));
    }
    // The return value is nested, giving onKicked(NR(0,ok)); the other callbacks that take a
    // NormalReturn read the same way.
    void onKicked(NormalReturn r) override { add(rec::line("onKicked", rec::nr(r))); }
    void onMailCount(GameMailCountMsg m) override {
        std::string s;
        for (const auto& x : m.counts) s += rec::line("C", x.typeId, x.count);
        add(rec::line("onMailCount", s, m.total));
    }
    // The empty field is written as received, not worked out from mails, so a test can check the
    // two against each other.
    void onMailList(GameMailList m) override {
        std::string s;
        for (const auto& x : m.mails) s += rec::line("Mail", x.content, x.typeId, x.hadRead, x.mailId, x.time, x.subTypeId);
        add(rec::line("onMailList", s, m.empty));
    }
    void onDelMail(NormalReturn r) override { add(rec::line("onDelMail", rec::nr(r))); }
    void on7DayQuery(NewSevenQuery q) override {
        std::string s;
        for (const auto& x : q.days) s += rec::line("D", x.day, x.giving, x.state, x.fare);
        add(rec::line("on7DayQuery", s, q.disabled));
    }
    void onGet7Day(NewSevenGive g) override { add(rec::line("onGet7Day", g.day, g.giving, g.fare)); }
    // The table's fields are written flat after the scene id, not as a nested T(...) entry as in
    // onTableList.
    void onSearchTable(SearchTable t) override {
        add(rec::line("onSearchTable", t.senceId, t.info.roomId, t.info.tableId, t.info.tableName, t.info.propId,
                      t.info.playerNum, t.info.standNum));
    }
    void onMyFare(int fare) override { add(rec::line("onMyFare", fare)); }
    void onApllyFare(NormalReturn r) override { add(rec::line("onApllyFare", rec::nr(r))); }
    void onRemainFare(SearchGameRemainFare f) override {
        std::string s;
        for (const auto& x : f.scenes) s += rec::line("F", x.sceneId, x.remain, x.total, x.nexttime);
        add(rec::line("onRemainFare", s));
    }
    void onRankFare(StarFareRet r) override { add(rec::line("onRankFare", r.type, r.getFare, r.nowFare)); }
    // Takes the same type as onCoinRank and formats it the same way, so the callback name is the
    // one thing that shows which ranking was delivered.
    void onPointRank(RankList l) override {
        std::string s;
        for (const auto& x : l.ranks) s += rec::rank(x);
        add(rec::line("onPointRank", s));
    }
    void onCoinRank(RankList l) override {
        std::string s;
        for (const auto& x : l.ranks) s += rec::rank(x);
        add(rec::line("onCoinRank", s));
    }
    void onMyRank(SelfRank r) override {
        add(rec::line("onMyRank", r.pointsRank, r.pointsRankUp, r.coinRank, r.coinRankUp));
    }
    // The text has two fields; lastStar keeps the whole struct for the others.
    void onTodayStar(TodayStar s) override {
        lastStar = s;
        add(rec::line("onTodayStar", s.nickNameCz, s.userIdYq));
    }
    void onAchieveRank(AchieveRankList l) override {
        std::string s;
        for (const auto& x : l.ranks)
            s += rec::line("R", x.nickName, x.picUrl, x.points, x.coin, x.up, x.userId, x.win, x.loss, x.equal,
                           x.achieveId, x.sex);
        add(rec::line("onAchieveRank", s));
    }
    void onMatchApply(NormalReturn r) override { add(rec::line("onMatchApply", rec::nr(r))); }
    void onMatchCancle(NormalReturn r) override { add(rec::line("onMatchCancle", rec::nr(r))); }
    void onMatchExit(NormalReturn r) override { add(rec::line("onMatchExit", rec::nr(r))); }
    void onMatchApplyInfo(MyApplyMatchInfo i) override {
        std::string s;
        for (const auto& x : i.matches) s += rec::match(x);
        add(rec::line("onMatchApplyInfo", s));
    }
    void onMatchStart(MatchStart m) override {
        add(rec::line("onMatchStart", m.gameId, m.matchId, m.serverId, m.sceneId, m.timeStart, m.timeEnd, m.numApply));
    }
    void onMatchUserInfo(UserMatchInfoStru u) override {
        add(rec::line("onMatchUserInfo", u.matchId, u.playTime, u.bestRank, u.winCount, u.winPlayer));
    }
    void onMatchPlayerList(MatchPlayerList l) override {
        std::string s;
        for (const auto& x : l.players) s += rec::line("MP", x.userId, x.nickName, x.sex, x.coin, x.point, x.rank);
        add(rec::line("onMatchPlayerList", l.matchId, l.startIndex, l.totalPlayerNum, s));
    }
    void onMatchMyResult(MyMatchResult r) override { add(rec::line("onMatchMyResult", rec::result(r.result), r.isrise)); }
    // The player's own result comes before the full list and is written even when that list is
    // empty, so the text always has at least one U(...) entry.
    void onMatchResult(MatchResultList l) override {
        std::string s;
        for (const auto& x : l.all) s += rec::result(x);
        add(rec::line("onMatchResult", l.gameId, l.matchId, rec::result(l.mine), s));
    }
    void onMatchInfo(MatchInfoStru m) override { add(rec::line("onMatchInfo", rec::match(m))); }
    // Configurations are too deep for one line, so the text gives their number and lastCfg the
    // contents.
    void onMatchCfg(MatchCfgArr c) override {
        lastCfg = c;
        add(rec::line("onMatchCfg", c.configs.size()));
    }
    void onMatchCurInfo(UserCurMatch c) override {
        std::string s;
        for (const auto& x : c.players) s += rec::line("UC", x.userId, x.nickName, x.rank, x.score, x.turnscore);
        add(rec::line("onMatchCurInfo", c.curturn, c.curpockround, c.maxpockround, s));
    }
    void onMatchTurnRemain(TurnRemain t) override {
        add(rec::line("onMatchTurnRemain", t.gameId, t.matchId, t.remainTable, t.isFinal));
    }
    void onPropList(PropItemList l) override { add(rec::line("onPropList", rec::items(l.items))); }
    void onUseProp(UsePropItem u) override { add(rec::line("onUseProp", u.itemId, rec::goods(u.goods))); }
    void onSaleProp(PropSaleItem s) override { add(rec::line("onSaleProp", s.itemId)); }
    void onPropUpdate(PropUpdateItem u) override { add(rec::line("onPropUpdate", rec::items(u.items))); }
    void onPropEffect(PropItemEffectList l) override {
        std::string s;
        for (const auto& x : l.effects) s += rec::line("E", x.effectId, x.subEffect, x.expireTime);
        add(rec::line("onPropEffect", s));
    }
    void onBuyProp(PropBuyItem b) override { add(rec::line("onBuyProp", b.itemId, b.buyCount, b.curCount)); }
    void onSearchProp(HadBoughtItems h) override {
        std::string s;
        for (const auto& x : h.items) s += rec::line("B", x.itemId, x.boughtNum, x.boughtTime);
        add(rec::line("onSearchProp", s));
    }
    // Two overloads share this callback name and differ just in parameter type. The /query and
    // /get suffixes keep them apart in the log, so a dispatch to the wrong overload is visible.
    void onTimeLimitGoods(ReqTimeLimitGoodsList l) override { add(rec::line("onTimeLimitGoods/query", rec::goods(l.goods))); }
    void onTimeLimitGoods(GetTimeLimitGoodsList l) override { add(rec::line("onTimeLimitGoods/get", rec::goods(l.goods))); }
};

// Records table events in the same text form, with its own calls vector.
class RecordingTableSink : public ITableEvent {
public:
    std::vector<std::string> calls;
    // Shared with a RecordingSink to see the order across both sinks.
    std::vector<std::string>* order = nullptr;

    // The own log gets the plain text and the shared one the prefixed text: onGameStart(3) is
    // stored as table:onGameStart(3) in order. The prefix matters because both sinks have
    // callbacks of the same name, such as onEnterTable.
    void add(const std::string& s) {
        calls.push_back(s);
        // Null means no shared log. The vector is not owned here and has to outlive its use by
        // this sink.
        if (order) order->push_back("table:" + s);
    }

    void onPlayerChat(int serverId, int from, const std::string& msg) override {
        add(rec::line("onPlayerChat", serverId, from, msg));
    }
    // Reads through t during the call and keeps no pointer to it; t must not be null. Players come
    // before the bar and lookers after it, so a person filed in the wrong list changes the text.
    void onEnterTable(int serverId, EnterTable* t) override {
        std::string s;
        for (const auto& p : t->players) s += rec::player(p);
        s += "|";
        for (const auto& p : t->lookers) s += rec::player(p);
        add(rec::line("onEnterTable", serverId, t->gameId, t->senceId, t->roomId, t->tableId, t->tableName, t->tableType, s));
    }
    void onLeaveTable(int serverId, int code, const std::string& msg) override { add(rec::line("onLeaveTable", serverId, code, msg)); }
    void onSitdown(int serverId, int code, const std::string& msg) override { add(rec::line("onSitdown", serverId, code, msg)); }
    void onStandup(int serverId, int code, const std::string& msg) override { add(rec::line("onStandup", serverId, code, msg)); }
    void onReady(int serverId, int code, const std::string& msg) override { add(rec::line("onReady", serverId, code, msg)); }
    void onGameStart(int serverId) override { add(rec::line("onGameStart", serverId)); }
    // The cast is unchecked, so env must really be a Pro_GameMsg. GetTypeName is asked of the
    // object itself and puts its actual type in the text. The parameter bytes go in raw and at
    // full length, zero bytes included.
    void onGameMessage(int param, google::protobuf::MessageLite* env) override {
        auto* m = static_cast<tutorial::Pro_GameMsg*>(env);
        add(rec::line("onGameMessage", param, env->GetTypeName(), m->gamecmdid(), m->parambytes()));
    }
    // The player is copied into text at once, so p need be valid only during the call. The same
    // holds for onPlayerUpdate.
    void onPlayerEnter(int serverId, PlayerInfo* p) override { add(rec::line("onPlayerEnter", serverId, rec::player(*p))); }
    void onPlayerLeave(int serverId, int userId) override { add(rec::line("onPlayerLeave", serverId, userId)); }
    void onPlayerSitDown(int serverId, int userId, int seatId) override {
        add(rec::line("onPlayerSitDown", serverId, userId, seatId));
    }
    void onPlayerStandUp(int serverId, int userId) override { add(rec::line("onPlayerStandUp", serverId, userId)); }
    void onPlayerUpdate(int serverId, PlayerInfo* p) override { add(rec::line("onPlayerUpdate", serverId, rec::player(*p))); }
    void onTrustee(int userId, bool on) override { add(rec::line("onTrustee", userId, on)); }
    void onCardTask(CardTaskQuery t) override {
        add(rec::line("onCardTask", t.tableId, t.taskId, t.taskName, t.desc, t.coins, t.points, t.fares));
    }
    void onTaskFinish(CardTaskFinish f) override {
        std::string s;
        for (const auto& x : f.results) s += rec::line("CR", x.userId, x.coins, x.points, x.fares);
        add(rec::line("onTaskFinish", f.tableId, f.taskId, s));
    }
    // Unlike the RecordingSink callback of this name there is no leading param, so the two texts
    // differ for the same gift data. This also applies to onGetTimeGift.
    void onQueryTimeGift(TimeGiftBQuery q) override { add(rec::line("onQueryTimeGift", q.total, q.passed)); }
    void onGetTimeGift(TimeGiftGiving g) override {
        add(rec::line("onGetTimeGift", g.seconds, g.givingCoin, g.nextSeconds, g.nextGiving));
    }
    void onGameEnd(int serverId) override { add(rec::line("onGameEnd", serverId)); }
    void onPlayerReady(int userId) override { add(rec::line("onPlayerReady", userId)); }
};
