/*
 * Builds serialized protobuf bodies for a logged-in player out of the Player records passed in and
 * a set of fixed numbers. hallReply picks the message by command number, fills it and hands the
 * bytes back through body, while profileBody returns its bytes directly. Nothing is stored between
 * calls, so taking a gift does not change a later answer. The times sent here derive from
 * kDemoTime, which keeps the profile's server time and the fare times on one clock.
 */
#include "tests/peers/demo/DemoHall.h"

#include "Achieve.pb.h"
#include "DailyAtt.pb.h"
#include "First7DayGiving.pb.h"
#include "GameItem.pb.h"
#include "Mail.pb.h"
#include "Match.pb.h"
#include "Rank.pb.h"
#include "Rsp_DailyLoginGiving.pb.h"
#include "Rsp_GetMyTask.pb.h"
#include "Rsp_PlayTimeGiftBag.pb.h"
#include "User.pb.h"
#include "WinFare.pb.h"

namespace demo {

namespace {

const int kDemoTime = 1798761600;  // a fixed clock, so every session reads the same
const int kNextFareSeconds = 3725;  // scene 12's next fare after the login's time

// Works with any row message that has these setters, which lets one function serve the coin,
// points and achievement lists. The row stays owned by its list, so nothing is freed here.
template <typename Row>
void fillRankRow(Row* row, const Player& p, int up) {
    row->set_nickname(p.nick);
    row->set_picurl(p.head);
    row->set_points(p.points);
    row->set_coin(p.coins);
    row->set_up(up);
    row->set_userid(p.userId);
    row->set_win(p.wins);
    row->set_loss(p.losses);
    row->set_equal(p.draws);
    row->set_achieveid(0);
    row->set_sex(p.sex);
}

template <typename List>
std::string rankList(const Player& me, const std::vector<Player>& others) {
    List list;
    int up = 0;
    // The others keep the order given and the player goes last; nothing is sorted by coins or
    // points. The remainder is taken before the subtraction, so up runs -1, 0, 1, -1 and so on
    // down the rows.
    for (const Player& p : others) fillRankRow(list.add_msg(), p, up++ % 3 - 1);
    fillRankRow(list.add_msg(), me, 1);
    return list.SerializeAsString();
}

}  // namespace

const std::vector<SceneDef>& demoScenes() {
    // Built once on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<SceneDef> kScenes = {
        {11, "Classic novice", 10, 5},  {12, "Classic expert", 50, 20}, {13, "Classic master", 200, 80},
        {21, "Fast novice", 20, 10},    {22, "Fast expert", 100, 40},
    };
    return kScenes;
}

std::string profileBody(const Player& me) {
    test::Ans_Pro_GetUserInfo info;
    test::Ans_BaseInfo* base = info.mutable_baseinfo();
    // The same coin total goes out twice, as gold here and as coin in the game part below; change
    // both together or the two halves disagree.
    base->set_gold(me.coins);
    base->set_nikename(me.nick);
    base->set_picurl(me.head);
    base->set_loginnum(7);
    base->set_loginip(0x7f000001);
    // Both times count back from the server time sent below: one day for the last login, 30 days
    // (2592000 seconds) for the creation.
    base->set_lastlogintime(kDemoTime - 86400);
    base->set_createtime(kDemoTime - 30 * 86400);
    test::Ans_GameInfo* game = info.mutable_gameinfo();
    game->set_coin(me.coins);
    game->set_points(me.points);
    game->set_win(me.wins);
    game->set_loss(me.losses);
    game->set_equal(me.draws);
    game->set_esc(0);
    game->set_org(0);
    game->set_title(0);
    game->set_orgstate(0);
    game->set_gametime(3600);
    game->set_servertime(kDemoTime);
    game->set_viplv(1);
    info.set_userid(me.userId);
    return info.SerializeAsString();
}

// A handled command overwrites *body and returns true; an unknown one returns false and leaves
// *body as it was. Go by the return value, not by the length of the body: a message with no field
// set, as in 112, serializes to zero bytes.
bool hallReply(int cmdId, int gameId, const Player& me, const std::vector<Player>& others, std::string* body) {
    switch (cmdId) {
    case 108: {  // items
        tutorial::Ans_ItemList items;
        // Each entry is item id, type and amount: three of item 1001 and one of item 1002.
        int ids[][3] = {{1001, 1, 3}, {1002, 2, 1}};
        for (auto& i : ids) {
            tutorial::ItemInfo* item = items.add_list();
            item->set_itemid(i[0]);
            item->set_type(i[1]);
            item->set_amount(i[2]);
        }
        *body = items.SerializeAsString();
        return true;
    }
    case 112: {  // item effects: none running
        *body = tutorial::Ans_ItemEffectList().SerializeAsString();
        return true;
    }
    case 115: {  // play task
        proto::Rsp_GetMyTaskMsg task;
        task.set_playcount(5);
        // Progress is the sum of the player's record, so 2 wins, 1 loss and 1 draw give 4 against
        // a playcount of 5.
        task.set_playcounter(me.wins + me.losses + me.draws);
        task.set_givingcoin(500);
        task.set_givingfare(1);
        *body = task.SerializeAsString();
        return true;
    }
    case 117: {  // time gift taken
        tutorial::PlayTimeGiftBagGivingMsg gift;
        gift.set_seconds(600);
        gift.set_givingcoin(100);
        gift.set_nextseconds(1200);
        gift.set_nextgiving(200);
        *body = gift.SerializeAsString();
        return true;
    }
    case 118: {  // time gift state
        tutorial::PlayTimeGiftBagQueryMsg q;
        // The total equals the 600 seconds in the reply to 117; with 120 passed, 480 are left.
        q.set_total(600);
        q.set_passed(120);
        *body = q.SerializeAsString();
        return true;
    }
    case 119: {  // bankruptcy aid left today
        proto::DailyLoginGivingQuery q;
        q.set_remain(2);
        *body = q.SerializeAsString();
        return true;
    }
    case 120: {  // achievements
        tutorial::Rsp_AchieveList list;
        // The columns are type, id, count and counter, so the first row stands at 3 against 10 and
        // the second at 1 against 1.
        int rows[][4] = {{1, 101, 10, 3}, {2, 201, 1, 1}};
        for (auto& r : rows) {
            tutorial::AchieveRow* row = list.add_rows();
            row->set_type(r[0]);
            row->set_id(r[1]);
            row->set_count(r[2]);
            row->set_counter(r[3]);
            row->set_lastupdatetime(kDemoTime);
        }
        list.set_userid(me.userId);
        *body = list.SerializeAsString();
        return true;
    }
    case 130: {  // mail count
        mail::Rsp_MailsCountMsg count;
        mail::MailsCount* c = count.add_countinfo();
        // The trailing underscore comes from protobuf, which adds it to a field whose name is a
        // C++ keyword. Type 1 is the kind of DemoMailbox's coin mail, of which it starts with one.
        c->set_typeid_(1);
        c->set_count(1);
        count.set_total(1);
        *body = count.SerializeAsString();
        return true;
    }
    case 312: {  // keep-login ladder
        tutorial::Ans_GetDailyAttStatus att;
        att.set_gameid(gameId);
        att.set_att(1);
        att.set_curkeep(3);
        att.set_maxkeep(7);
        att.set_time(kDemoTime);
        att.set_canget(1);
        att.set_reserve(0);
        *body = att.SerializeAsString();
        return true;
    }
    case 100001: {  // fares
        tutorial::Ans_SearchMyFare fare;
        fare.set_gameid(gameId);
        fare.set_fare(12);
        *body = fare.SerializeAsString();
        return true;
    }
    case 100010: {  // seven-day gift
        act::QueryMsg q;
        for (int day = 1; day <= 7; ++day) {
            act::RowMsg* row = q.add_row();
            row->set_day(day);
            row->set_giving(day * 500);
            // Days 1 and 2 get state 2, day 3 gets 1 and days 4 to 7 get 0, in step with the
            // curkeep of 3 in the reply to 312.
            row->set_state(day < 3 ? 2 : day == 3 ? 1 : 0);
            row->set_fare(day == 7 ? 5 : 0);
        }
        q.set_disabled(false);
        *body = q.SerializeAsString();
        return true;
    }
    case 100020: {
        rank::Rsp_MyRankMsg r;
        // These ranks are fixed and not worked out from the lists of 100022 to 100024, where the
        // player is the last row.
        r.set_pointsrank(42);
        r.set_pointsrankup(3);
        r.set_coinrank(17);
        r.set_coinrankup(-1);
        *body = r.SerializeAsString();
        return true;
    }
    case 100021: {  // today's stars
        rank::Rsp_jinrizhixingMsg star;
        // The first of the others fills the cz fields and the last one the yq fields; with a
        // single other player both name the same one. On an empty vector others[0] and back()
        // would be undefined, so the reply then goes out with no field set.
        if (!others.empty()) {
            star.set_nicknamecz(others[0].nick);
            star.set_picurlcz(others[0].head);
            star.set_coincz(others[0].coins);
            star.set_useridcz(others[0].userId);
            star.set_nicknameyq(others.back().nick);
            star.set_picurlyq(others.back().head);
            star.set_coinyq(others.back().coins);
            star.set_useridyq(others.back().userId);
        }
        *body = star.SerializeAsString();
        return true;
    }
    // The three lists differ in message type only; rows and order are the same.
    case 100022: *body = rankList<rank::Rsp_CoinRankList>(me, others); return true;
    case 100023: *body = rankList<rank::Rsp_PointsRankList>(me, others); return true;
    case 100024: *body = rankList<rank::Rsp_AchieveRankList>(me, others); return true;
    case 200011: {  // one weekly match on this server
        match::Ans_MatchCfg cfg;
        match::MatchCfg* m = cfg.add_matchcfglist();
        m->set_matchid(10);
        m->set_serverid(1);
        // Must be an id that demoScenes lists; 12 is the second classic scene.
        m->set_sceneid(12);
        m->set_minplayer(4);
        m->set_maxplayer(64);
        m->set_apllycoin(1000);
        m->set_entercoinlower(5000);
        m->set_entercoinupper(-1);
        match::MatchRewardCfg* first = m->add_rewardarr();
        first->set_rankto(1);
        first->add_info("50000 coins");
        first->add_info("20 fares");
        m->set_desc("Weekly cup: 64 players, the best eight share the prizes.");
        *body = cfg.SerializeAsString();
        return true;
    }
    case 100003: {  // fares left today: scene 11 three, scene 12 none until an hour after the login
        tutorial::Ans_SearchGameRemainFare fares;
        fares.set_gameid(gameId);
        tutorial::GameRemainFare* f = fares.add_list();
        f->set_sceneid(11);
        f->set_remain(3);
        f->set_total(5);
        f->set_nexttime(0);
        f = fares.add_list();
        f->set_sceneid(12);
        f->set_remain(0);
        f->set_total(5);
        // An absolute time on the clock the profile sends as server time, so the client sees a
        // wait of 3725 seconds, which is 1 hour, 2 minutes and 5 seconds.
        f->set_nexttime(kDemoTime + kNextFareSeconds);
        *body = fares.SerializeAsString();
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
