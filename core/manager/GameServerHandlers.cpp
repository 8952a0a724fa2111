/*
 * Turns parsed replies into plain records and hands them to the event sinks, with a typed handler
 * for nearly each command id. One static table ties an id to its reply prototype and handler:
 * newReplyMessage creates empty messages from it, replyCommandIds lists its ids, and dispatchReply
 * looks up the handler and runs it. A handler gets the sinks, the stored state and the ids through
 * a ReplyContext, whose pointers may be null and are tested before use. Handlers that change the
 * stored profile, table list or players do so before they call a sink, so a callback that reads
 * the state finds the new data. Records are locals of their handler, so a pointer or reference to
 * one ends with the call.
 */
#include "core/manager/GameServerHandlers.h"

#include <algorithm>
#include <functional>
#include <map>

#include "Achieve.pb.h"
#include "Ans_PushDialogBox.pb.h"
#include "DailyAtt.pb.h"
#include "EmptyBodyProto.pb.h"
#include "First7DayGiving.pb.h"
#include "GamblingPartyTask.pb.h"
#include "Game.pb.h"
#include "GameItem.pb.h"
#include "GameNotify.pb.h"
#include "Goods.pb.h"
#include "Hall.pb.h"
#include "Mail.pb.h"
#include "Match.pb.h"
#include "NewUserNotify.pb.h"
#include "Normal.pb.h"
#include "Rank.pb.h"
#include "Room.pb.h"
#include "Rsp_DailyLoginGiving.pb.h"
#include "Rsp_FinishTask.pb.h"
#include "Rsp_GetMyTask.pb.h"
#include "Rsp_PlayTimeGiftBag.pb.h"
#include "User.pb.h"
#include "WinFare.pb.h"
#include "Core/platmsg/MsgMerge.h"
#include "engine/Log.h"

using google::protobuf::MessageLite;

// ---- stored players ----

const tutorial::Ans_TablePlayerInfo* GameServerState::getPlayer(int userId) const {
    // Callers must expect null for a user who is not stored. Use the pointer before the next
    // addPlayers, delPlayers or clearPlayers, since these change the container it comes from.
    return players.findFirst(userId);
}

// Removing one entry is enough as long as players come in through addPlayers, which keeps at most
// one entry per user id.
void GameServerState::delPlayers(int userId) { players.eraseFirst(userId); }

// Replaces the player with the same user id or adds a new one; either way the entry ends up last.
// The parameter is a copy, so a caller may pass a reference to the stored entry itself: the erase
// below then destroys the old entry but not info.
void GameServerState::addPlayers(tutorial::Ans_TablePlayerInfo info) {
    // Must come before the push. With no older entry of this id, an erase afterwards would remove
    // the new one, and info must not be read once it has been moved from.
    delPlayers(info.userid());
    players.push_back(std::move(info));
}

// Used when a table is entered, to drop the players of the table before it.
void GameServerState::clearPlayers() { players.clear(); }

namespace gscmd {

// Does nothing for a null out. Otherwise it overwrites each field listed here, and a field the
// message lacks arrives as its protobuf default, so a reused record keeps no old value in them.
void copyPlayerInfo(const tutorial::Ans_TablePlayerInfo& m, PlayerInfo* out) {
    if (!out) return;
    out->seatId = m.seatid();
    out->userId = m.userid();
    out->nickName = m.nickname();
    out->headUrl = m.headurl();
    out->isAdmin = m.isadmin();
    out->win = m.win();
    out->loss = m.loss();
    out->equal = m.equal();
    out->esc = m.esc();
    out->coin = m.coin();
    out->points = m.points();
    out->sex = m.sex();
    out->gameBoxId = m.gameboxid();
    out->vipLv = m.viplv();
}

namespace {

// ---- record builders ----

NormalReturn normalReturn(const tutorial::Ans_NormalReturn& m) {
    NormalReturn r;
    r.retCode = m.retcode();
    r.retMsg = m.retmsg();
    return r;
}

// Shared by the full item list and the item update, so a field added here reaches both records.
PropItemInfo propItem(const tutorial::ItemInfo& m) {
    PropItemInfo r;
    r.itemId = m.itemid();
    r.type = m.type();
    r.amount = m.amount();
    return r;
}

// Passed by name to copyList, where a record's own goods list is the target and this function is
// the converter.
PropGoodsInfo goods(const tutorial::GoodsInfo& m) {
    PropGoodsInfo r;
    r.type = m.type();
    r.subtype = m.subtype();
    r.amount = m.amount();
    r.desc = m.desc();
    return r;
}

// Used for the rows of a table list and for the single table of a search reply.
SimpleTableInfo simpleTable(const tutorial::Ans_SimpleTableInfo& m) {
    SimpleTableInfo r;
    r.roomId = m.roomid();
    r.tableId = m.tableid();
    r.tableName = m.tablename();
    r.propId = m.propid();
    r.playerNum = m.playernum();
    r.standNum = m.standnum();
    return r;
}

// R is the record and M the row message. The coin, points and achieve rows are separate message
// types with the same accessors, so one template serves them all; a field missing from one of them
// would stop that instantiation from compiling.
template <class R, class M>
R rankRow(const M& m) {
    R r;
    r.nickName = m.nickname();
    r.picUrl = m.picurl();
    r.points = m.points();
    r.coin = m.coin();
    r.up = m.up();
    r.userId = m.userid();
    r.win = m.win();
    r.loss = m.loss();
    r.equal = m.equal();
    r.achieveId = m.achieveid();
    r.sex = m.sex();
    return r;
}

// R is MatchInfoStru or MatchStart. It can be any record with these seven fields, so the caller
// has to name it; it can't be deduced from the argument.
template <class R>
R matchInfo(const match::MatchInfo& m) {
    R r;
    r.gameId = m.gameid();
    r.matchId = m.matchid();
    r.serverId = m.serverid();
    r.sceneId = m.sceneid();
    r.timeStart = m.timestart();
    r.timeEnd = m.timeend();
    r.numApply = m.numapply();
    return r;
}

UserMatchResultStru matchResult(const match::UserMatchResult& m) {
    UserMatchResultStru r;
    r.userId = m.userid();
    r.nickName = m.nickname();
    r.rank = m.rank();
    r.score = m.score();
    return r;
}

// Replaces the contents of out with fn applied to each element, in order. The clear makes it a
// replacement and not an append, and the reserve means one allocation at most: three rows give
// reserve(3) and three push_backs. An empty list leaves out empty.
template <class Out, class Repeated, class Fn>
void copyList(std::vector<Out>& out, const Repeated& in, Fn fn) {
    out.clear();
    out.reserve(in.size());
    for (const auto& e : in) out.push_back(fn(e));
}

// ---- handlers ----

using C = const ReplyContext&;

// Connection and login

void onLogin(C c, const test::Ans_Login& m) {
    LoginRet r;
    r.ret = m.ret();
    r.msg = m.retmsg();
    r.time = m.time();
    // The result goes to the sink whatever its value; a refused login is not treated differently
    // here.
    if (c.sink) c.sink->onLoginRet(c.param, c.serverId, r);
}

// Flattens two nested messages into one record. A nested message that was not sent reads as
// protobuf's default instance, so b and g are valid references even then and their fields come out
// as defaults.
void onUserInfo(C c, const test::Ans_Pro_GetUserInfo& m) {
    UserInfo u;
    const test::Ans_BaseInfo& b = m.baseinfo();
    u.baseInfo.gold = b.gold();
    u.baseInfo.nikeName = b.nikename();
    u.baseInfo.picUrl = b.picurl();
    u.baseInfo.loginNum = b.loginnum();
    u.baseInfo.loginIP = b.loginip();
    u.baseInfo.lastLoginTime = b.lastlogintime();
    u.baseInfo.createTime = b.createtime();
    const test::Ans_GameInfo& g = m.gameinfo();
    UserGameInfo& o = u.gameInfo;
    o.coin = g.coin();
    o.points = g.points();
    o.win = g.win();
    o.loss = g.loss();
    o.equal = g.equal();
    o.esc = g.esc();
    o.org = g.org();
    o.title = g.title();
    o.orgState = g.orgstate();
    o.gameTime = g.gametime();
    o.gameBoxId = g.gameboxid();
    o.gameBoxExpire = g.gameboxexpire();
    o.serverTime = g.servertime();
    o.doneGuide = g.doneguide();
    o.achieveId = g.achieveid();
    o.createTime = g.createtime();
    o.modifyTime = g.modifytime();
    o.maxCoin = g.maxcoin();
    o.maxWinCoin = g.maxwincoin();
    o.bestCard = g.bestcard();
    o.pay = g.pay();
    o.payFeed = g.payfeed();
    o.keepPay = g.keeppay();
    o.vipLv = g.viplv();
    o.vipExpire = g.vipexpire();
    // The stored profile is replaced as a whole, so nothing of an earlier reply survives in it. It
    // is set with or without a sink.
    if (c.state) c.state->profile = u;
    if (c.sink) c.sink->onUserGameInfo(c.serverId, u);
}

void onNewGive(C c, const tutorial::NewUserNotifyMsg& m) {
    NewUserAward r;
    r.coin = m.coin();
    r.fare = m.fare();
    if (c.sink) c.sink->onNewGive(c.serverId, r);
}

void onPushDialog(C c, const tutorial::Ans_PushDialogBoxMsg& m) {
    PushMsg r;
    // Keeps the low four bits, so the type is 0 to 15: params of 35 gives 3 and params of 16 gives
    // 0. The higher bits are not passed on.
    r.type = m.params() & 15;
    r.content = m.content();
    // Copies the elements into the record, so it holds no reference to the message, which may be
    // parsed into again for a later reply.
    r.extra.assign(m.extra().begin(), m.extra().end());
    if (c.sink) c.sink->onPushDialogBox(c.serverId, r);
}

void onKicked(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.sink) c.sink->onKicked(normalReturn(m));
}

void onNotify(C c, const tutorial::GameNotifyMsg& m) {
    NotifyStru r;
    r.type = m.type();
    r.subtype = m.subtype();
    r.sendtype = m.sendtype();
    r.msg = m.msg();
    r.params.assign(m.param().begin(), m.param().end());
    if (c.sink) c.sink->onNotifyMsg(r);
}

// Items and goods

void onPropList(C c, const tutorial::Ans_ItemList& m) {
    PropItemList r;
    copyList(r.items, m.list(), propItem);
    if (c.sink) c.sink->onPropList(r);
}

void onUseProp(C c, const tutorial::Ans_UseItem& m) {
    UsePropItem r;
    r.itemId = m.itemid();
    // The first goods is the record's list, the last one the converter function above.
    copyList(r.goods, m.goods(), goods);
    if (c.sink) c.sink->onUseProp(r);
}

void onSaleProp(C c, const tutorial::Ans_SaleItem& m) {
    PropSaleItem r;
    r.itemId = m.itemid();
    if (c.sink) c.sink->onSaleProp(r);
}

// Hands on just the rows of this update. No item list is kept in the stored state, so merging them
// with an earlier list is up to the sink.
void onPropUpdate(C c, const tutorial::Ans_UpdateItem& m) {
    PropUpdateItem r;
    copyList(r.items, m.list(), propItem);
    if (c.sink) c.sink->onPropUpdate(r);
}

void onPropEffect(C c, const tutorial::Ans_ItemEffectList& m) {
    PropItemEffectList r;
    copyList(r.effects, m.list(), [](const tutorial::ItemEffectInfo& e) {
        PropItemEffect x;
        x.effectId = e.effectid();
        x.subEffect = e.subeffect();
        x.expireTime = e.expiretime();
        return x;
    });
    if (c.sink) c.sink->onPropEffect(r);
}

void onBuyProp(C c, const tutorial::Ans_BuyItem& m) {
    PropBuyItem r;
    r.itemId = m.itemid();
    r.buyCount = m.buycount();
    r.curCount = m.curcount();
    if (c.sink) c.sink->onBuyProp(r);
}

void onSearchProp(C c, const tutorial::Ans_HadBoughtItems& m) {
    HadBoughtItems r;
    copyList(r.items, m.list(), [](const tutorial::HadBoughtItem& e) {
        BoughtItems x;
        x.itemId = e.itemid();
        x.boughtNum = e.boughtnum();
        x.boughtTime = e.boughttime();
        return x;
    });
    if (c.sink) c.sink->onSearchProp(r);
}

void onQueryTimeLimit(C c, const tutorial::Ans_QueryTimelimitGoodsList& m) {
    ReqTimeLimitGoodsList r;
    copyList(r.goods, m.list(), goods);
    if (c.sink) c.sink->onTimeLimitGoods(r);
}

// Ends in the same sink method as onQueryTimeLimit. The record type is what differs between the
// two calls, so it can't be swapped for the other one.
void onGetTimeLimit(C c, const tutorial::Ans_GetTimelimitGoods& m) {
    GetTimeLimitGoodsList r;
    copyList(r.goods, m.goods(), goods);
    if (c.sink) c.sink->onTimeLimitGoods(r);
}

// Tasks, gifts and rewards

void onGameTask(C c, const proto::Rsp_GetMyTaskMsg& m) {
    QueryMyTask r;
    r.playCount = m.playcount();
    r.playCounter = m.playcounter();
    r.givingCoin = m.givingcoin();
    r.givingFare = m.givingfare();
    if (c.sink) c.sink->onQueryGameTask(c.param, r);
}

void onFinishTask(C c, const proto::Rsp_FinishTaskMsg& m) {
    FinishMyTask r;
    r.playCount = m.playcount();
    r.givingCoin = m.givingcoin();
    r.sceneId = m.sceneid();
    r.fare = m.fare();
    if (c.sink) c.sink->onFinishTask(r);
}

// Goes to both sinks, the general one first. The table sink gets the same record but not c.param.
void onGetTimeGift(C c, const tutorial::PlayTimeGiftBagGivingMsg& m) {
    TimeGiftGiving r;
    r.seconds = m.seconds();
    r.givingCoin = m.givingcoin();
    r.nextSeconds = m.nextseconds();
    r.nextGiving = m.nextgiving();
    if (c.sink) c.sink->onGetTimeGift(c.param, r);
    if (c.tableSink) c.tableSink->onGetTimeGift(r);
}

void onQueryTimeGift(C c, const tutorial::PlayTimeGiftBagQueryMsg& m) {
    TimeGiftBQuery r;
    r.total = m.total();
    r.passed = m.passed();
    if (c.sink) c.sink->onQueryTimeGift(c.param, r);
    if (c.tableSink) c.tableSink->onQueryTimeGift(r);
}

// Needs no record, because the remaining count is the one value passed on.
void onBankruptcy(C c, const proto::DailyLoginGivingQuery& m) {
    if (c.sink) c.sink->onBankruptcyProtect(c.serverId, m.remain());
}

void onAchieveList(C c, const tutorial::Rsp_AchieveList& m) {
    AchieveList r;
    copyList(r.items, m.rows(), [](const tutorial::AchieveRow& e) {
        AchieveItem x;
        x.type = e.type();
        x.id = e.id();
        x.count = e.count();
        x.counter = e.counter();
        x.lastUpdateTime = e.lastupdatetime();
        return x;
    });
    if (c.sink) c.sink->onAchieveList(c.serverId, r);
}

void onAchieveComplete(C c, const tutorial::Rsp_AchieveCompleted& m) {
    AchieveComplete r;
    r.id = m.id();
    r.lastUpdateTime = m.lastupdatetime();
    if (c.sink) c.sink->onAchieveComplete(c.serverId, r);
}

// Reported to the table sink alone, so without one the reply has no effect. The same holds for
// onCardTaskFinish.
void onCardTask(C c, const tutorial::Ans_GamblingPartyTask& m) {
    CardTaskQuery r;
    r.tableId = m.tableid();
    r.taskId = m.taskid();
    r.taskName = m.taskname();
    r.desc = m.desc();
    r.coins = m.coins();
    r.points = m.points();
    r.fares = m.fares();
    if (c.tableSink) c.tableSink->onCardTask(r);
}

void onCardTaskFinish(C c, const tutorial::Ans_GamblingPartyTaskResult& m) {
    CardTaskFinish r;
    r.tableId = m.tableid();
    r.taskId = m.taskid();
    copyList(r.results, m.list(), [](const tutorial::GPTResultInfo& e) {
        CardResultInfo x;
        x.userId = e.userid();
        x.coins = e.coins();
        x.points = e.points();
        x.fares = e.fares();
        return x;
    });
    if (c.tableSink) c.tableSink->onTaskFinish(r);
}

void onKeepLogin(C c, const tutorial::Ans_GetDailyAttStatus& m) {
    KeepLogin r;
    r.canGet = m.canget();
    r.maxKeep = m.maxkeep();
    r.curKeep = m.curkeep();
    r.att = m.att();
    if (c.sink) c.sink->onKeepLogin(c.serverId, r);
}

void onKeepLoginGet(C c, const tutorial::Ans_DoDailyAtt& m) {
    if (c.sink) c.sink->onKeepLoginGet(c.serverId, m.coins());
}

void on7DayQuery(C c, const act::QueryMsg& m) {
    NewSevenQuery r;
    copyList(r.days, m.row(), [](const act::RowMsg& e) {
        NewSevenDay x;
        x.day = e.day();
        x.giving = e.giving();
        x.state = e.state();
        x.fare = e.fare();
        return x;
    });
    r.disabled = m.disabled();
    if (c.sink) c.sink->on7DayQuery(r);
}

void onGet7Day(C c, const act::GetMsg& m) {
    NewSevenGive r;
    r.day = m.day();
    r.giving = m.giving();
    r.fare = m.fare();
    if (c.sink) c.sink->onGet7Day(r);
}

// Mail

void onMailCount(C c, const mail::Rsp_MailsCountMsg& m) {
    GameMailCountMsg r;
    copyList(r.counts, m.countinfo(), [](const mail::MailsCount& e) {
        GameMailCount x;
        // The accessor ends in an underscore because typeid is a C++ keyword, and protobuf renames
        // such fields in its generated code.
        x.typeId = e.typeid_();
        x.count = e.count();
        return x;
    });
    r.total = m.total();
    if (c.sink) c.sink->onMailCount(r);
}

void onMailList(C c, const mail::Rsp_MailsListMsg& m) {
    GameMailList r;
    copyList(r.mails, m.mail(), [](const mail::Mail& e) {
        GameMail x;
        x.content = e.content();
        x.typeId = e.typeid_();
        // The record holds the read mark as a number, so the bool becomes 1 or 0.
        x.hadRead = e.hadread() ? 1 : 0;
        x.mailId = e.mailid();
        x.time = e.time();
        x.subTypeId = e.subtypeid();
        return x;
    });
    // Taken from the message, not worked out from the list: it does not have to match whether
    // r.mails is empty.
    r.empty = m.empty();
    if (c.sink) c.sink->onMailList(r);
}

void onDelMail(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.sink) c.sink->onDelMail(normalReturn(m));
}

// Hall and table

void onEnterTable(C c, const tutorial::Ans_Pro_OnEnterTable& m) {
    // The reply brings the whole table, so the old players go first. addPlayers replaces matching
    // user ids only, so without this the players of the previous table would stay in the list.
    if (c.state) c.state->clearPlayers();
    EnterTable r;
    r.gameId = m.gameid();
    r.senceId = m.senceid();
    r.roomId = m.roomid();
    r.tableId = m.tableid();
    r.tableName = m.tablename();
    r.tableType = m.tabletype();
    for (const auto& p : m.players()) {
        PlayerInfo info;
        copyPlayerInfo(p, &info);
        r.players.push_back(info);
        if (c.state) c.state->addPlayers(p);
    }
    // Lookers go into the same stored list as players, after them. If user 7 is in both lists, the
    // record has him in each, but the state keeps one entry, the looker's, because the later
    // addPlayers replaces the earlier one.
    for (const auto& p : m.lookers()) {
        PlayerInfo info;
        copyPlayerInfo(p, &info);
        r.lookers.push_back(info);
        if (c.state) c.state->addPlayers(p);
    }
    // The table sink gets a pointer to a record it may change. It works on a copy so that its
    // changes don't reach the record that the general sink receives next.
    if (c.tableSink) {
        EnterTable copy = r;
        c.tableSink->onEnterTable(c.serverId, &copy);
    }
    if (c.sink) c.sink->onEnterTable(r);
}

void onTableList(C c, const tutorial::Ans_Pro_GetTableListInfo& m) {
    TableList r;
    r.gameId = m.gameid();
    r.senceId = m.senceid();
    copyList(r.tables, m.infos(), simpleTable);
    // The whole list is replaced, so tables missing from this reply are gone from the state too.
    if (c.state) c.state->tableList = r;
    if (c.sink) c.sink->onTableList(c.serverId, r);
}

void onChat(C c, const tutorial::Ans_Pro_Chat& m) {
    if (c.tableSink) c.tableSink->onPlayerChat(c.serverId, m.fromuserid(), m.msg());
}

// Reports the return code and text of a sit-down reply. It leaves the stored players alone,
// whatever the code is.
void onSitDown(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.tableSink) c.tableSink->onSitdown(c.serverId, m.retcode(), m.retmsg());
}

void onStandUp(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.tableSink) c.tableSink->onStandup(c.serverId, m.retcode(), m.retmsg());
}

void onLeaveTable(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.tableSink) c.tableSink->onLeaveTable(c.serverId, m.retcode(), m.retmsg());
}

void onReady(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.tableSink) c.tableSink->onReady(c.serverId, m.retcode(), m.retmsg());
}

// The player is stored even when no table sink is set, so a sink set later can still find him
// through getPlayer. The record handed over is a local, good during the call only.
void onPlayerEnter(C c, const tutorial::Ans_Pro_AddTablePlayer& m) {
    if (c.state) c.state->addPlayers(m.player());
    PlayerInfo info;
    copyPlayerInfo(m.player(), &info);
    if (c.tableSink) c.tableSink->onPlayerEnter(c.serverId, &info);
}

// The reply carries a serialized player record with some of the fields, merged over the stored
// one. With coin 100 and seat 3 stored, a change that holds just coin 250 gives coin 250 and seat
// 3. Without a state there is nothing to merge into, so the table sink is not called either.
void onPlayerChange(C c, const tutorial::Ans_Pro_TablePlayerInfoChange& m) {
    if (!c.state) return;
    const tutorial::Ans_TablePlayerInfo* stored = c.state->getPlayer(m.userid());
    // A change for a user who is not stored is dropped without a log line: there are no old values
    // to complete it, and a record made from it alone would show defaults for the rest.
    if (!stored) return;
    // Merge into a copy: a damaged change record must not touch the stored player.
    tutorial::Ans_TablePlayerInfo merged(*stored);
    if (!platmsg::ParsePartialFromString(merged, m.infos(), false)) {
        eng::logPriority(eng::LogPriority::Warn, "player change of user %d does not parse", m.userid());
        return;
    }
    // The stored entry's user id stays its key.
    merged.set_userid(m.userid());
    // From here on stored must not be used, because addPlayers erases the entry it points to. The
    // call takes a copy, so merged stays usable for the record below. The changed player also
    // moves to the end of the list.
    c.state->addPlayers(merged);
    PlayerInfo info;
    copyPlayerInfo(merged, &info);
    if (c.tableSink) c.tableSink->onPlayerUpdate(c.serverId, &info);
}

// The entry is already gone when the table sink is called, so the callback has the user id but
// can't look the player up any more.
void onPlayerLeave(C c, const tutorial::Ans_Pro_DelTablePlayer& m) {
    if (c.state) c.state->delPlayers(m.userid());
    if (c.tableSink) c.tableSink->onPlayerLeave(c.serverId, m.userid());
}

// The seat goes to the table sink but is not written to the stored player. His stored seat changes
// when a new record for him passes through addPlayers.
void onPlayerSitDown(C c, const tutorial::Ans_Pro_NotifySitDown& m) {
    if (c.tableSink) c.tableSink->onPlayerSitDown(c.serverId, m.userid(), m.seatid());
}

void onPlayerStandUp(C c, const tutorial::Ans_Pro_NotifyStandUp& m) {
    if (c.tableSink) c.tableSink->onPlayerStandUp(c.serverId, m.userid());
}

void onSearchTable(C c, const tutorial::Ans_Pro_SearchTable& m) {
    SearchTable r;
    r.senceId = m.senceid();
    // When the reply has no table, info() is a default instance and the record holds default
    // values; the sink is called all the same.
    r.info = simpleTable(m.info());
    if (c.sink) c.sink->onSearchTable(r);
}

void onSceneCount(C c, const tutorial::Ans_GetPlayerNum& m) {
    ScenePlayerNum r;
    // The two lists are copied separately, each at its own length, so code that pairs them by
    // index has to go by the shorter one.
    r.senceIds.assign(m.senceids().begin(), m.senceids().end());
    r.nums.assign(m.nums().begin(), m.nums().end());
    if (c.sink) c.sink->onScenePlayerNum(c.serverId, r);
}

// Any sign other than 0 counts as true, so 1 and -1 have the same effect.
void onTrustee(C c, const tutorial::Ans_NotifyTrusteeship& m) {
    if (c.tableSink) c.tableSink->onTrustee(m.userid(), m.sign() != 0);
}

// The message has nothing to read, but the parameter type is needed: command() takes the prototype
// and the type check from it.
void onGameStart(C c, const tutorial::EmptyBody&) {
    if (c.tableSink) c.tableSink->onGameStart(c.serverId);
}

// Hands on the envelope itself instead of a record, with nothing unpacked or copied here. A sink
// that needs the contents after the call has to copy them.
void onGameMessage(C c, const tutorial::Pro_GameMsg& m) {
    if (!c.tableSink) return;
    // The sink reads the envelope during the call; it is the server's own
    // message, parsed into again for a later reply.
    c.tableSink->onGameMessage(c.param, const_cast<tutorial::Pro_GameMsg*>(&m));
}

void onGameEnd(C c, const tutorial::EmptyBody&) {
    if (c.tableSink) c.tableSink->onGameEnd(c.serverId);
}

// Command 319 names a user, while 208 goes to onReady with a return code. reqPrepare sends both.
void onPlayerReady(C c, const tutorial::Ans_NotifyReady& m) {
    if (c.tableSink) c.tableSink->onPlayerReady(m.userid());
}

// Fares

void onMyFare(C c, const tutorial::Ans_SearchMyFare& m) {
    if (c.sink) c.sink->onMyFare(m.fare());
}

void onApllyFare(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.sink) c.sink->onApllyFare(normalReturn(m));
}

void onRemainFare(C c, const tutorial::Ans_SearchGameRemainFare& m) {
    SearchGameRemainFare r;
    copyList(r.scenes, m.list(), [](const tutorial::GameRemainFare& e) {
        SceneRemainFare x;
        x.sceneId = e.sceneid();
        x.remain = e.remain();
        x.total = e.total();
        x.nexttime = e.nexttime();
        return x;
    });
    if (c.sink) c.sink->onRemainFare(r);
}

// Reported through the sink's onRankFare, which has another name than the handler.
void onStarFare(C c, const tutorial::Ans_GetStarFare& m) {
    StarFareRet r;
    r.type = m.type();
    r.getFare = m.getfare();
    r.nowFare = m.nowfare();
    if (c.sink) c.sink->onRankFare(r);
}

// Ranks

void onMyRank(C c, const rank::Rsp_MyRankMsg& m) {
    SelfRank r;
    r.pointsRank = m.pointsrank();
    r.pointsRankUp = m.pointsrankup();
    r.coinRank = m.coinrank();
    r.coinRankUp = m.coinrankup();
    if (c.sink) c.sink->onMyRank(r);
}

// Copies two flat groups of the same fields, told apart by the endings Cz and Yq. A field added to
// one group usually needs its twin in the other, as no loop or helper ties them together.
void onTodayStar(C c, const rank::Rsp_jinrizhixingMsg& m) {
    TodayStar r;
    r.nickNameCz = m.nicknamecz();
    r.picUrlCz = m.picurlcz();
    r.coinCz = m.coincz();
    r.pointsCz = m.pointscz();
    r.winCz = m.wincz();
    r.lossCz = m.losscz();
    r.equalCz = m.equalcz();
    r.achieveIdCz = m.achieveidcz();
    r.sexCz = m.sexcz();
    r.nickNameYq = m.nicknameyq();
    r.picUrlYq = m.picurlyq();
    r.coinYq = m.coinyq();
    r.pointsYq = m.pointsyq();
    r.winYq = m.winyq();
    r.lossYq = m.lossyq();
    r.equalYq = m.equalyq();
    r.achieveIdYq = m.achieveidyq();
    r.sexYq = m.sexyq();
    r.userIdCz = m.useridcz();
    r.userIdYq = m.useridyq();
    if (c.sink) c.sink->onTodayStar(r);
}

void onCoinRank(C c, const rank::Rsp_CoinRankList& m) {
    RankList r;
    // The template arguments are written out because copyList accepts any callable type, which
    // gives the compiler nothing to choose an instance by. Coin and points rows share RankMsg, so
    // just the sink method tells the two lists apart.
    copyList(r.ranks, m.msg(), rankRow<RankMsg, rank::Rsp_CoinRankMsg>);
    if (c.sink) c.sink->onCoinRank(r);
}

void onPointRank(C c, const rank::Rsp_PointsRankList& m) {
    RankList r;
    copyList(r.ranks, m.msg(), rankRow<RankMsg, rank::Rsp_PointsRankMsg>);
    if (c.sink) c.sink->onPointRank(r);
}

void onAchieveRank(C c, const rank::Rsp_AchieveRankList& m) {
    AchieveRankList r;
    copyList(r.ranks, m.msg(), rankRow<AchieveRankMsg, rank::Rsp_AchieveRankMsg>);
    if (c.sink) c.sink->onAchieveRank(r);
}

// Matches

void onMatchApply(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.sink) c.sink->onMatchApply(normalReturn(m));
}

void onMatchCancle(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.sink) c.sink->onMatchCancle(normalReturn(m));
}

void onMatchExit(C c, const tutorial::Ans_NormalReturn& m) {
    if (c.sink) c.sink->onMatchExit(normalReturn(m));
}

void onMatchApplyInfo(C c, const match::Ans_MyApplyMatchInfo& m) {
    MyApplyMatchInfo r;
    copyList(r.matches, m.reglist(), matchInfo<MatchInfoStru>);
    if (c.sink) c.sink->onMatchApplyInfo(r);
}

void onMatchStart(C c, const match::Ans_MatchStart& m) {
    // The reply wraps the same match::MatchInfo as onMatchInfo, but the record type is MatchStart.
    MatchStart r = matchInfo<MatchStart>(m.matchinfo());
    if (c.sink) c.sink->onMatchStart(r);
}

void onMatchUserInfo(C c, const match::Ans_UserMatchRecord& m) {
    // With no record in the reply this refers to the default instance, so the sink receives
    // default values and not a missing call.
    const match::UserMatchRecord& e = m.recordinfo();
    UserMatchInfoStru r;
    r.matchId = e.matchid();
    r.playTime = e.playtime();
    r.bestRank = e.bestrank();
    r.winCount = e.wincount();
    r.winPlayer = e.winplayer();
    if (c.sink) c.sink->onMatchUserInfo(r);
}

void onMatchPlayers(C c, const match::Ans_GetMatchPlayerList& m) {
    MatchPlayerList r;
    r.matchId = m.matchid();
    r.startIndex = m.startindex();
    // The total is the message's own figure. It can differ from players.size(), which counts the
    // rows of this reply.
    r.totalPlayerNum = m.totalplayernum();
    copyList(r.players, m.playlist(), [](const match::MatchPlayerInfo& e) {
        MatchPlayerStru x;
        x.userId = e.userid();
        x.nickName = e.nickname();
        x.sex = e.sex();
        x.coin = e.coin();
        x.point = e.point();
        x.rank = e.rank();
        return x;
    });
    if (c.sink) c.sink->onMatchPlayerList(r);
}

void onMatchMyResult(C c, const match::Ans_MyMatchResult& m) {
    MyMatchResult r;
    r.result = matchResult(m.result());
    r.isrise = m.isrise();
    if (c.sink) c.sink->onMatchMyResult(r);
}

void onMatchResult(C c, const match::Ans_MatchResult& m) {
    MatchResultList r;
    r.gameId = m.gameid();
    r.matchId = m.matchid();
    // The user's own result comes from its own field; it is not looked up in the full list, which
    // may or may not hold it as well.
    r.mine = matchResult(m.myresults());
    copyList(r.all, m.userresults(), matchResult);
    if (c.sink) c.sink->onMatchResult(r);
}

void onMatchInfo(C c, const match::Ans_MatchInfo& m) {
    MatchInfoStru r = matchInfo<MatchInfoStru>(m.matchinfo());
    if (c.sink) c.sink->onMatchInfo(r);
}

void onMatchCfg(C c, const match::Ans_MatchCfg& m) {
    MatchCfgArr r;
    copyList(r.configs, m.matchcfglist(), [](const match::MatchCfg& e) {
        MatchCfgStruct x;
        x.matchId = e.matchid();
        x.serverId = e.serverid();
        x.sceneId = e.sceneid();
        x.minPlayer = e.minplayer();
        x.maxPlayer = e.maxplayer();
        x.apllyCoin = e.apllycoin();
        x.enterCoinLower = e.entercoinlower();
        x.enterCoinUpper = e.entercoinupper();
        // A list within a list: each configuration starts with a new x, so its rewards can't mix
        // with those of the one before, and each reward copies its own list of infos.
        copyList(x.rewards, e.rewardarr(), [](const match::MatchRewardCfg& w) {
            MatchRewardCfgStru y;
            y.rankTo = w.rankto();
            y.infos.assign(w.info().begin(), w.info().end());
            return y;
        });
        x.desc = e.desc();
        return x;
    });
    if (c.sink) c.sink->onMatchCfg(r);
}

void onMatchCurInfo(C c, const match::Ans_UserCurMatchingInfo& m) {
    UserCurMatch r;
    r.curturn = m.curturn();
    r.curpockround = m.curpockround();
    r.maxpockround = m.maxpockround();
    // The players' rows are kept in the order of the message. They are not sorted by rank here.
    copyList(r.players, m.usermatchinfo(), [](const match::UserCurMatchingInfo& e) {
        UserCurMatchInfo x;
        x.userId = e.userid();
        x.nickName = e.nickname();
        x.rank = e.rank();
        x.score = e.score();
        x.turnscore = e.turnscore();
        return x;
    });
    if (c.sink) c.sink->onMatchCurInfo(r);
}

void onMatchTurnRemain(C c, const match::Ans_TurnRemain& m) {
    TurnRemain r;
    r.gameId = m.gameid();
    r.matchId = m.matchid();
    r.remainTable = m.remaintable();
    r.isFinal = m.isfinal();
    if (c.sink) c.sink->onMatchTurnRemain(r);
}

// ---- the table ----

using Handler = std::function<bool(C, const MessageLite&)>;

// The prototype points to protobuf's static default instance, so it is not owned and must not be
// deleted. Both functions that make a Command set it, which is why newReplyMessage uses it without
// a null test.
struct Command {
    const MessageLite* prototype = nullptr;
    Handler handler;  // empty: the reply is registered but handled nowhere here
};

// Wraps a typed handler: checks the message's type, then runs the handler on
// the queued message itself (handlers only read it).
template <class M>
Command command(void (*fn)(C, const M&)) {
    Command cmd;
    // M is deduced from the handler's parameter, so the message that gets created, the type that
    // is checked and the type the handler reads can't drift apart. A table row needs no more than
    // the handler's name.
    cmd.prototype = &M::default_instance();
    // fn is captured by value because it is a parameter of command(), gone once the Command is
    // returned, while the table keeps the lambda.
    cmd.handler = [fn](C c, const MessageLite& msg) {
        // The pointer form gives null for another type where the reference form would throw, so a
        // mismatched message ends in a log line and false, with no handler run.
        const M* typed = dynamic_cast<const M*>(&msg);
        if (!typed) {
            ENG_LOG_ERROR("reply of type %s where %s was expected", msg.GetTypeName().c_str(),
                          M::default_instance().GetTypeName().c_str());
            return false;
        }
        fn(c, *typed);
        return true;
    };
    return cmd;
}

// For replies that must be creatable and parsable although no handler here takes them. M appears
// in no parameter, so the table has to name it. dispatchReply returns false for such a command.
template <class M>
Command registeredOnly() {
    Command cmd;
    cmd.prototype = &M::default_instance();
    return cmd;
}

// The table is built on the first call; C++ makes that initialisation thread-safe, and the map is
// const afterwards, so several threads may read it without a lock. A new reply needs one row here.
// Should an id be listed twice, std::map keeps the first row and drops the second without an
// error, so check that a new id is free.
const std::map<int, Command>& commands() {
    static const std::map<int, Command> table = {
        // connection and login
        {100, command(onLogin)},
        {101, registeredOnly<tutorial::Ans_NormalReturn>()},
        {102, command(onUserInfo)},
        {105, registeredOnly<tutorial::EmptyBody>()},  // heartbeat: network thread
        {106, command(onNewGive)},
        {107, command(onPushDialog)},
        {303, command(onKicked)},
        {308, command(onNotify)},
        // items and goods
        {108, command(onPropList)},
        {109, command(onUseProp)},
        {110, command(onSaleProp)},
        {111, command(onPropUpdate)},
        {112, command(onPropEffect)},
        {113, command(onBuyProp)},
        {114, command(onSearchProp)},
        {140, command(onQueryTimeLimit)},
        {141, command(onGetTimeLimit)},
        // tasks, gifts and rewards
        {115, command(onGameTask)},
        {116, command(onFinishTask)},
        {117, command(onGetTimeGift)},
        {118, command(onQueryTimeGift)},
        {119, command(onBankruptcy)},
        {120, command(onAchieveList)},
        {121, command(onAchieveComplete)},
        {123, command(onCardTask)},
        {124, command(onCardTaskFinish)},
        {312, command(onKeepLogin)},
        {313, command(onKeepLoginGet)},
        {100010, command(on7DayQuery)},
        {100011, command(onGet7Day)},
        // mail
        {130, command(onMailCount)},
        {131, command(onMailList)},
        {132, command(onDelMail)},
        // hall and table
        {200, command(onEnterTable)},
        {201, command(onTableList)},
        {202, command(onChat)},
        {203, command(onSitDown)},
        {204, command(onStandUp)},
        {207, command(onLeaveTable)},
        {208, command(onReady)},
        {210, command(onPlayerEnter)},
        {211, command(onPlayerChange)},
        {212, command(onPlayerLeave)},
        {213, command(onPlayerSitDown)},
        {214, command(onPlayerStandUp)},
        {215, command(onSearchTable)},
        {216, command(onSceneCount)},
        {218, command(onTrustee)},
        {300, command(onGameStart)},
        {302, command(onGameMessage)},
        {305, command(onGameEnd)},
        {319, command(onPlayerReady)},
        // fares
        {100001, command(onMyFare)},
        {100002, command(onApllyFare)},
        {100003, command(onRemainFare)},
        {100004, command(onStarFare)},
        // ranks
        {100020, command(onMyRank)},
        {100021, command(onTodayStar)},
        {100022, command(onCoinRank)},
        {100023, command(onPointRank)},
        {100024, command(onAchieveRank)},
        // matches
        {200001, command(onMatchApply)},
        {200002, command(onMatchCancle)},
        {200003, command(onMatchExit)},
        {200004, command(onMatchApplyInfo)},
        {200005, command(onMatchStart)},
        {200006, command(onMatchUserInfo)},
        {200007, command(onMatchPlayers)},
        {200008, command(onMatchMyResult)},
        {200009, command(onMatchResult)},
        {200010, command(onMatchInfo)},
        {200011, command(onMatchCfg)},
        {200012, command(onMatchCurInfo)},
        {200013, command(onMatchTurnRemain)},
    };
    return table;
}

}  // namespace

// Makes an empty message of the command's concrete type, owned by the caller, or returns null for
// an id outside the table: 208 gives a tutorial::Ans_NormalReturn, 209 gives null.
MessageLite* newReplyMessage(int cmdId) {
    const auto& table = commands();
    auto it = table.find(cmdId);
    if (it == table.end()) return nullptr;
    return it->second.prototype->New();
}

// The ids come out in ascending order, from 100 to 200013, because the map is sorted. Those
// without a handler, 101 and 105, are included.
std::vector<int> replyCommandIds() {
    std::vector<int> ids;
    for (const auto& entry : commands()) ids.push_back(entry.first);
    return ids;
}

// False has three causes: an id that is not in the table, such as 209; a command without a
// handler, such as 105; and a message of the wrong type. True means that the handler ran, not that
// a sink was told: a player change for an unknown user also returns true.
bool dispatchReply(const ReplyContext& ctx, int cmdId, const MessageLite& message) {
    const auto& table = commands();
    auto it = table.find(cmdId);
    // The end test must come first, since the end iterator can't be dereferenced. The second test
    // matters as well, because calling an empty std::function throws.
    if (it == table.end() || !it->second.handler) return false;
    return it->second.handler(ctx, message);
}

}  // namespace gscmd
