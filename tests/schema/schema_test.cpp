// Every message of both packages, checked against a field list written from
// the message tables: the type name, each field's number, wire type and
// label. The bytes come from the encoder below, not from generated code.
//
// Field list: tokens "N[-M]KL[=pkg.Type]"; K is v (int32, sample -2),
// w (int64, sample 2^33), b (bool), l (string or bytes), m (message);
// L is r (required), o (optional), p (repeated).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Achieve.pb.h"
#include "Ans_PushDialogBox.pb.h"
#include "DailyAtt.pb.h"
#include "DailyGiving.pb.h"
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
#include "Rsp_ContinueLoginGiving.pb.h"
#include "Rsp_DailyLoginGiving.pb.h"
#include "Rsp_FinishTask.pb.h"
#include "Rsp_GameSvrRecommend.pb.h"
#include "Rsp_GetMyTask.pb.h"
#include "Rsp_MailsCount.pb.h"
#include "Rsp_MailsList.pb.h"
#include "Rsp_PlayTimeGiftBag.pb.h"
#include "Table.pb.h"
#include "Trandeck.pb.h"
#include "User.pb.h"
#include "WinFare.pb.h"
#include "Core/platmsg/MsgMerge.h"
#include "tests/schema/WireBytes.h"

namespace {

// What one run of a message type produced, in plain values that do not depend on the type. The
// tests can thus compare every message in one loop, while the typed work stays inside the function
// made by E.
struct Outcome {
    // Result of the parse that also demands the required fields.
    bool strictOk = false;
    // Result of the partial parse of the same bytes into a separate message.
    bool partialOk = false;
    std::string typeName;
    // Bytes the parser kept aside because no declared field matched their number and wire type.
    std::size_t unknownBytes = 0;
    std::string written;
    std::size_t byteSize = 0;
    // Serialisation of the message before anything was parsed into it.
    std::string emptyWritten;
};

// One row of the table: what the message should look like and a way to exercise the generated
// class behind it.
struct Entry {
    // Full type name with its package. It is compared with GetTypeName() and is also the key under
    // which the Encoder finds the fields, so a "=pkg.Type" reference must spell it the same way.
    const char* name;
    // Must list fields in ascending number, since the expected output is built in list order and
    // the generated code writes by number.
    const char* fields;
    // Takes wire bytes, works on messages of its own and keeps nothing between calls.
    std::function<Outcome(const std::string&)> run;
};

// Binds the generated class T to its row. T appears only inside the lambda, so rows for unrelated
// classes have the same type and fit in one vector.
template <class T>
Entry E(const char* name, const char* fields) {
    return {name, fields, [](const std::string& bytes) {
                Outcome o;
                T m;
                o.typeName = m.GetTypeName();
                // Taken before the parse, while no field is present; a default that was written
                // out would show up here.
                o.emptyWritten = m.SerializePartialAsString();
                o.strictOk = platmsg::ParseStrict(m, bytes);
                o.unknownBytes = m.unknown_fields().size();
                // Read even when the strict parse failed, because the partial serialisation does
                // not need required fields.
                o.written = m.SerializePartialAsString();
                o.byteSize = m.ByteSizeLong();
                T partial;
                // A second, untouched message is used so that the outcome does not depend on what
                // the strict parse left in m.
                o.partialOk = platmsg::ParsePartialFromString(partial, bytes, true);
                return o;
            }};
}

// clang-format off
const std::vector<Entry>& entries() {
    // Built on first use and then shared by the Encoder and the tests. Each message named after
    // "=" needs a row of its own, because the Encoder looks up its fields here to build the nested
    // bytes.
    static const std::vector<Entry> all = {
        // User
        E<test::Req_Login>("test.Req_Login", "1-2vr 3lr 4br 5-6lr 7lo 8vo 9vr 10-12lo"),
        E<test::Ans_Login>("test.Ans_Login", "1vr 2lr 3vo"),
        E<test::Req_GetUserInfo>("test.Req_GetUserInfo", "1vo"),
        E<test::Ans_Pro_GetUserInfo>("test.Ans_Pro_GetUserInfo", "1mr=test.Ans_BaseInfo 2mr=test.Ans_GameInfo 3vo"),
        E<test::Ans_BaseInfo>("test.Ans_BaseInfo", "1vr 2-3lr 4-7vr"),
        E<test::Ans_GameInfo>("test.Ans_GameInfo", "1-10vr 11-19vo 20lo 21-25vo"),
        // EmptyBodyProto, Normal, GameNotify, NewUserNotify, Ans_PushDialogBox, Rsp_GameSvrRecommend
        E<tutorial::EmptyBody>("tutorial.EmptyBody", "1vr"),
        E<tutorial::ErrorMes>("tutorial.ErrorMes", "1vr 2lr"),
        E<tutorial::Ans_NormalReturn>("tutorial.Ans_NormalReturn", "1vr 2lr"),
        E<tutorial::GameNotifyMsg>("tutorial.GameNotifyMsg", "1-3vr 4lo 5lp"),
        E<tutorial::NewUserNotifyMsg>("tutorial.NewUserNotifyMsg", "1-2vr"),
        E<tutorial::Ans_PushDialogBoxMsg>("tutorial.Ans_PushDialogBoxMsg", "1vr 2lr 3lp"),
        E<tutorial::Rsp_GameSvrRecommendMsg>("tutorial.Rsp_GameSvrRecommendMsg", "1lr 2vr"),
        // Hall
        E<tutorial::Ans_Pro_LoginRet>("tutorial.Ans_Pro_LoginRet", "1vr"),
        E<tutorial::Req_GetTableList>("tutorial.Req_GetTableList", "1-2vr"),
        E<tutorial::Ans_Pro_GetTableListInfo>("tutorial.Ans_Pro_GetTableListInfo", "1-2vr 3mp=tutorial.Ans_SimpleTableInfo"),
        E<tutorial::Ans_SimpleTableInfo>("tutorial.Ans_SimpleTableInfo", "1-2vr 3lr 4-6vr"),
        E<tutorial::Req_SearchTable>("tutorial.Req_SearchTable", "1vr"),
        E<tutorial::Ans_Pro_SearchTable>("tutorial.Ans_Pro_SearchTable", "1vr 2mr=tutorial.Ans_SimpleTableInfo"),
        // Room
        E<tutorial::Req_RoomPlayerList>("tutorial.Req_RoomPlayerList", "1-3vr"),
        E<tutorial::Ans_RoomPlayerList>("tutorial.Ans_RoomPlayerList", "1-3vr 4mp=tutorial.RoomPlayerInfo"),
        E<tutorial::RoomPlayerInfo>("tutorial.RoomPlayerInfo", "1-2vo 3-4lo 5-14vo"),
        E<tutorial::Req_GetPlayerNum>("tutorial.Req_GetPlayerNum", "1vp"),
        E<tutorial::Ans_GetPlayerNum>("tutorial.Ans_GetPlayerNum", "1-2vp"),
        // Table
        E<tutorial::Ans_Pro_OnEnterTable>("tutorial.Ans_Pro_OnEnterTable", "1-4vr 5lr 6vr 7-8mp=tutorial.Ans_TablePlayerInfo"),
        E<tutorial::Ans_TablePlayerInfo>("tutorial.Ans_TablePlayerInfo", "1-2vo 3-4lo 5-15vo"),
        E<tutorial::Ans_Pro_AddTablePlayer>("tutorial.Ans_Pro_AddTablePlayer", "1mr=tutorial.Ans_TablePlayerInfo"),
        E<tutorial::Ans_Pro_DelTablePlayer>("tutorial.Ans_Pro_DelTablePlayer", "1vr"),
        E<tutorial::Ans_Pro_NotifyStandUp>("tutorial.Ans_Pro_NotifyStandUp", "1vr"),
        E<tutorial::Ans_Pro_NotifySitDown>("tutorial.Ans_Pro_NotifySitDown", "1-2vr"),
        E<tutorial::Ans_Pro_TablePlayerInfoChange>("tutorial.Ans_Pro_TablePlayerInfoChange", "1vr 2lr"),
        E<tutorial::Req_Pro_Chat>("tutorial.Req_Pro_Chat", "1-2vr 3lr"),
        E<tutorial::Ans_Pro_Chat>("tutorial.Ans_Pro_Chat", "1vr 2-3lr"),
        E<tutorial::Req_EnterTable>("tutorial.Req_EnterTable", "1-3vr 4vo"),
        E<tutorial::Req_SitDown>("tutorial.Req_SitDown", "1-3vr"),
        E<tutorial::Req_StandUp>("tutorial.Req_StandUp", "1-2vr"),
        E<tutorial::Req_LeaveTable>("tutorial.Req_LeaveTable", "1-2vr 3vo"),
        E<tutorial::Req_ReadyGame>("tutorial.Req_ReadyGame", "1-2vr"),
        E<tutorial::Req_Trusteeship>("tutorial.Req_Trusteeship", "1-3vr"),
        E<tutorial::Ans_NotifyTrusteeship>("tutorial.Ans_NotifyTrusteeship", "1-2vr"),
        E<tutorial::Req_ChangeTable>("tutorial.Req_ChangeTable", "1-3vr 4vo"),
        E<tutorial::Ans_NotifyReady>("tutorial.Ans_NotifyReady", "1vr"),
        // Game
        E<tutorial::Pro_GameMsg>("tutorial.Pro_GameMsg", "1-2vo 3vr 4lo"),
        // GameItem
        E<tutorial::Req_ItemList>("tutorial.Req_ItemList", ""),
        E<tutorial::Ans_ItemList>("tutorial.Ans_ItemList", "1mp=tutorial.ItemInfo"),
        E<tutorial::ItemInfo>("tutorial.ItemInfo", "1-3vr"),
        E<tutorial::Req_UseItem>("tutorial.Req_UseItem", "1vr"),
        E<tutorial::Ans_UseItem>("tutorial.Ans_UseItem", "1vr 2mp=tutorial.GoodsInfo"),
        E<tutorial::GoodsInfo>("tutorial.GoodsInfo", "1-3vr 4lo"),
        E<tutorial::Req_BuyItem>("tutorial.Req_BuyItem", "1-2vr"),
        E<tutorial::Ans_BuyItem>("tutorial.Ans_BuyItem", "1-3vr"),
        E<tutorial::Req_SaleItem>("tutorial.Req_SaleItem", "1vr"),
        E<tutorial::Ans_SaleItem>("tutorial.Ans_SaleItem", "1vr"),
        E<tutorial::Ans_UpdateItem>("tutorial.Ans_UpdateItem", "1mp=tutorial.ItemInfo"),
        E<tutorial::Req_HadBoughtItems>("tutorial.Req_HadBoughtItems", ""),
        E<tutorial::Ans_HadBoughtItems>("tutorial.Ans_HadBoughtItems", "1mp=tutorial.HadBoughtItem"),
        E<tutorial::HadBoughtItem>("tutorial.HadBoughtItem", "1-3vr"),
        E<tutorial::Req_ItemEffectList>("tutorial.Req_ItemEffectList", ""),
        E<tutorial::Ans_ItemEffectList>("tutorial.Ans_ItemEffectList", "1mp=tutorial.ItemEffectInfo"),
        E<tutorial::ItemEffectInfo>("tutorial.ItemEffectInfo", "1-3vr"),
        // Goods
        E<tutorial::Req_QueryTimelimitGoodsList>("tutorial.Req_QueryTimelimitGoodsList", "1vr"),
        E<tutorial::Ans_QueryTimelimitGoodsList>("tutorial.Ans_QueryTimelimitGoodsList", "1mp=tutorial.GoodsInfo"),
        E<tutorial::Req_GetTimelimitGoods>("tutorial.Req_GetTimelimitGoods", "1vr 2vo"),
        E<tutorial::Ans_GetTimelimitGoods>("tutorial.Ans_GetTimelimitGoods", "1mp=tutorial.GoodsInfo"),
        // WinFare
        E<tutorial::Req_SearchMyFare>("tutorial.Req_SearchMyFare", "1vr"),
        E<tutorial::Ans_SearchMyFare>("tutorial.Ans_SearchMyFare", "1-2vr"),
        E<tutorial::Req_SearchGameRemainFare>("tutorial.Req_SearchGameRemainFare", "1vr"),
        E<tutorial::Ans_SearchGameRemainFare>("tutorial.Ans_SearchGameRemainFare", "1vr 2mp=tutorial.GameRemainFare"),
        E<tutorial::GameRemainFare>("tutorial.GameRemainFare", "1-4vr"),
        E<tutorial::Req_ApllyForFare>("tutorial.Req_ApllyForFare", "1vr 2lr 3vr 4vo"),
        E<tutorial::Req_GetStarFare>("tutorial.Req_GetStarFare", "1-2vr"),
        E<tutorial::Ans_GetStarFare>("tutorial.Ans_GetStarFare", "1-4vr"),
        // Achieve
        E<tutorial::Rsp_AchieveCompleted>("tutorial.Rsp_AchieveCompleted", "1-2vr"),
        E<tutorial::Req_AchieveList>("tutorial.Req_AchieveList", "1vo"),
        E<tutorial::Rsp_AchieveList>("tutorial.Rsp_AchieveList", "1mp=tutorial.AchieveRow 2vo"),
        E<tutorial::AchieveRow>("tutorial.AchieveRow", "1-5vr"),
        E<tutorial::Req_SetMyAchieveTitle>("tutorial.Req_SetMyAchieveTitle", "1vr"),
        // DailyAtt
        E<tutorial::Req_GetDailyAttStatus>("tutorial.Req_GetDailyAttStatus", "1vo"),
        E<tutorial::Ans_GetDailyAttStatus>("tutorial.Ans_GetDailyAttStatus", "1vo 2-7vr"),
        E<tutorial::Req_DoDailyAtt>("tutorial.Req_DoDailyAtt", "1-2vo"),
        E<tutorial::Ans_DoDailyAtt>("tutorial.Ans_DoDailyAtt", "1vo 2-3vr 4vo"),
        E<tutorial::Req_GetKeepDailyAttAward>("tutorial.Req_GetKeepDailyAttAward", "1-2vo"),
        E<tutorial::Ans_GetKeepDailyAttAward>("tutorial.Ans_GetKeepDailyAttAward", "1vo 2-3vr"),
        // DailyGiving
        E<proto::Req_DailyGiving>("proto.Req_DailyGiving", "1vo"),
        E<proto::Ans_DailyGiving>("proto.Ans_DailyGiving", "1-2vr 3vo"),
        // First7DayGiving
        E<act::Req_GetMsg>("act.Req_GetMsg", "1vr"),
        E<act::GetMsg>("act.GetMsg", "1-2vr 3-4vo"),
        E<act::QueryMsg>("act.QueryMsg", "1mp=act.RowMsg 2br"),
        E<act::RowMsg>("act.RowMsg", "1-3vr 4-5vo"),
        E<act::UserGivingJedisMsg>("act.UserGivingJedisMsg", "1-2vp 3-4wr"),
        // GamblingPartyTask
        E<tutorial::Req_GamblingPartyTask>("tutorial.Req_GamblingPartyTask", ""),
        E<tutorial::Ans_GamblingPartyTask>("tutorial.Ans_GamblingPartyTask", "1-2vr 3-4lr 5-7vo"),
        E<tutorial::Ans_GamblingPartyTaskResult>("tutorial.Ans_GamblingPartyTaskResult", "1-2vr 3mp=tutorial.GPTResultInfo"),
        E<tutorial::GPTResultInfo>("tutorial.GPTResultInfo", "1vr 2-4vo"),
        // Rsp_ContinueLoginGiving
        E<proto::GetMsg>("proto.GetMsg", "1-2vr"),
        E<proto::QueryMsg>("proto.QueryMsg", "1mp=proto.RowMsg 2br"),
        E<proto::RowMsg>("proto.RowMsg", "1-3vr"),
        // Rsp_DailyLoginGiving, Rsp_FinishTask, Rsp_GetMyTask, Rsp_PlayTimeGiftBag
        E<proto::DailyLoginGivingMsg>("proto.DailyLoginGivingMsg", "1vr"),
        E<proto::DailyLoginGivingQuery>("proto.DailyLoginGivingQuery", "1vr"),
        E<proto::Rsp_FinishTaskMsg>("proto.Rsp_FinishTaskMsg", "1-4vr"),
        E<proto::Rsp_GetMyTaskMsg>("proto.Rsp_GetMyTaskMsg", "1-4vr"),
        E<tutorial::PlayTimeGiftBagGivingMsg>("tutorial.PlayTimeGiftBagGivingMsg", "1-4vr"),
        E<tutorial::PlayTimeGiftBagQueryMsg>("tutorial.PlayTimeGiftBagQueryMsg", "1-2vr"),
        // Mail
        E<mail::Rsp_MailsCountMsg>("mail.Rsp_MailsCountMsg", "1mp=mail.MailsCount 2vr"),
        E<mail::MailsCount>("mail.MailsCount", "1-2vr"),
        E<mail::Req_MailsListMsg>("mail.Req_MailsListMsg", "1vo"),
        E<mail::Rsp_MailsListMsg>("mail.Rsp_MailsListMsg", "1mp=mail.Mail 2bo"),
        E<mail::Mail>("mail.Mail", "1lr 2vr 3br 4-5vr 6vo"),
        E<mail::Req_DelMail>("mail.Req_DelMail", "1vp"),
        // Rsp_MailsCount, Rsp_MailsList
        E<tutorial::Rsp_MailsCountMsg>("tutorial.Rsp_MailsCountMsg", "1mp=tutorial.MailsCount 2vr"),
        E<tutorial::MailsCount>("tutorial.MailsCount", "1-2vr"),
        E<tutorial::Rsp_MailsListMsg>("tutorial.Rsp_MailsListMsg", "1mp=tutorial.Mail 2bo"),
        E<tutorial::Mail>("tutorial.Mail", "1lr 2vr 3br 4-5vr 6vo"),
        // Rank
        E<rank::Req_MyRankMsg>("rank.Req_MyRankMsg", "1-2vr"),
        E<rank::Rsp_MyRankMsg>("rank.Rsp_MyRankMsg", "1-4vo"),
        E<rank::Req_jinrizhixingMsg>("rank.Req_jinrizhixingMsg", "1-2vr"),
        E<rank::Rsp_jinrizhixingMsg>("rank.Rsp_jinrizhixingMsg", "1-2lo 3-9vo 10-11lo 12-20vo"),
        E<rank::Req_CoinRankList>("rank.Req_CoinRankList", "1-2vr"),
        E<rank::Rsp_CoinRankList>("rank.Rsp_CoinRankList", "1mp=rank.Rsp_CoinRankMsg"),
        E<rank::Rsp_CoinRankMsg>("rank.Rsp_CoinRankMsg", "1-2lr 3-5vr 6-11vo"),
        E<rank::Req_PointsRankList>("rank.Req_PointsRankList", "1-2vr"),
        E<rank::Rsp_PointsRankList>("rank.Rsp_PointsRankList", "1mp=rank.Rsp_PointsRankMsg"),
        E<rank::Rsp_PointsRankMsg>("rank.Rsp_PointsRankMsg", "1-2lr 3-5vr 6-11vo"),
        E<rank::Req_AchieveRankList>("rank.Req_AchieveRankList", "1-2vr"),
        E<rank::Rsp_AchieveRankList>("rank.Rsp_AchieveRankList", "1mp=rank.Rsp_AchieveRankMsg"),
        E<rank::Rsp_AchieveRankMsg>("rank.Rsp_AchieveRankMsg", "1-2lr 3-5vr 6-11vo"),
        // Match
        E<match::Req_MatchApply>("match.Req_MatchApply", "1-2vr"),
        E<match::Req_CancelMatchApply>("match.Req_CancelMatchApply", "1-2vr"),
        E<match::Req_UserMatchExit>("match.Req_UserMatchExit", "1-2vr"),
        E<match::Req_MyApplyMatchInfo>("match.Req_MyApplyMatchInfo", "1vr"),
        E<match::Ans_MyApplyMatchInfo>("match.Ans_MyApplyMatchInfo", "1mp=match.MatchInfo"),
        E<match::MatchInfo>("match.MatchInfo", "1-7vr"),
        E<match::Req_MatchInfo>("match.Req_MatchInfo", "1-2vr"),
        E<match::Ans_MatchInfo>("match.Ans_MatchInfo", "1mr=match.MatchInfo"),
        E<match::Ans_MatchStart>("match.Ans_MatchStart", "1mr=match.MatchInfo"),
        E<match::Req_UserMatchRecord>("match.Req_UserMatchRecord", "1-2vr"),
        E<match::Ans_UserMatchRecord>("match.Ans_UserMatchRecord", "1mr=match.UserMatchRecord"),
        E<match::UserMatchRecord>("match.UserMatchRecord", "1-5vr"),
        E<match::Ans_UserCurMatchingInfo>("match.Ans_UserCurMatchingInfo", "1-3vr 4mp=match.UserCurMatchingInfo"),
        E<match::UserCurMatchingInfo>("match.UserCurMatchingInfo", "1vr 2lr 3-5vr"),
        E<match::Req_GetMatchPlayerList>("match.Req_GetMatchPlayerList", "1-3vr"),
        E<match::Ans_GetMatchPlayerList>("match.Ans_GetMatchPlayerList", "1-3vr 4mp=match.MatchPlayerInfo"),
        E<match::MatchPlayerInfo>("match.MatchPlayerInfo", "1vr 2lr 3-6vr"),
        E<match::Ans_MyMatchResult>("match.Ans_MyMatchResult", "1mr=match.UserMatchResult 2vr"),
        E<match::Ans_MatchResult>("match.Ans_MatchResult", "1-2vr 3mr=match.UserMatchResult 4mp=match.UserMatchResult"),
        E<match::UserMatchResult>("match.UserMatchResult", "1vr 2lr 3-4vr"),
        E<match::Req_MatchCfg>("match.Req_MatchCfg", "1vr"),
        E<match::Ans_MatchCfg>("match.Ans_MatchCfg", "1mp=match.MatchCfg"),
        E<match::MatchCfg>("match.MatchCfg", "1-8vr 9mp=match.MatchRewardCfg 10lo"),
        E<match::MatchRewardCfg>("match.MatchRewardCfg", "1vr 2lp"),
        E<match::Ans_TurnRemain>("match.Ans_TurnRemain", "1-4vr"),
        // Trandeck
        E<Trandeck::Ans_OnEnterGame>("Trandeck.Ans_OnEnterGame", "1mp=Trandeck.Ans_SeatInfo 2vr"),
        E<Trandeck::Ans_SeatInfo>("Trandeck.Ans_SeatInfo", "1-3vr 4vp"),
        E<Trandeck::Ans_DealPocker>("Trandeck.Ans_DealPocker", "1mp=Trandeck.SeatPocker"),
        E<Trandeck::SeatPocker>("Trandeck.SeatPocker", "1-2vr 3vp"),
        E<Trandeck::Ans_SeatCutPoker>("Trandeck.Ans_SeatCutPoker", "1mp=Trandeck.SeatPokerPattern"),
        E<Trandeck::SeatPokerPattern>("Trandeck.SeatPokerPattern", "1vr 2mp=Trandeck.PokerP 3vr"),
        E<Trandeck::PokerP>("Trandeck.PokerP", "1-3vr 4vp"),
        E<Trandeck::Req_CutPokerOver>("Trandeck.Req_CutPokerOver", "1mr=Trandeck.PokerP"),
        E<Trandeck::Ans_NotifyAllOneCupOver>("Trandeck.Ans_NotifyAllOneCupOver", "1vr"),
        E<Trandeck::PokerResult>("Trandeck.PokerResult", "1-2vr 3vp 4-5vr"),
        E<Trandeck::ShootResult>("Trandeck.ShootResult", "1-2vr 3mp=Trandeck.ShootInfo"),
        E<Trandeck::ShootInfo>("Trandeck.ShootInfo", "1-2vr"),
        E<Trandeck::SpeciaWinPoints>("Trandeck.SpeciaWinPoints", "1-2vr"),
        E<Trandeck::SpeciaPokeType>("Trandeck.SpeciaPokeType", "1vr 2mp=Trandeck.SpeciaWinPoints 3vp 4vr"),
        E<Trandeck::Ans_Result>("Trandeck.Ans_Result",
                                "1mp=Trandeck.ResultSeatInfo 2mp=Trandeck.PokerResult 3mp=Trandeck.ShootResult "
                                "4mr=Trandeck.ShootResult 5mp=Trandeck.SpeciaPokeType"),
        E<Trandeck::ResultSeatInfo>("Trandeck.ResultSeatInfo", "1-3vr"),
    };
    return all;
}
// clang-format on

struct Field {
    int number;
    char kind;
    char label;
    std::string type;
};

// Expands a field list into one Field per number, keeping the order of the text. "1-2vr 3lo" gives
// fields 1 and 2 as required int32 and field 3 as an optional string; an empty text gives no
// fields, as for Req_ItemList. A token without a leading number makes std::stoi throw.
std::vector<Field> parseFields(const std::string& text) {
    std::vector<Field> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        std::size_t pos = 0;
        // std::stoi stops at the first character that is not a digit and reports its index, so in
        // "10-12lo" it returns 10 and sets pos to 2.
        int first = std::stoi(tok, &pos);
        int last = first;
        // Indexing at the very end of a std::string yields a null character, so a bare number is
        // not read as a range.
        if (tok[pos] == '-') {
            std::size_t more = 0;
            last = std::stoi(tok.substr(pos + 1), &more);
            // Steps over the dash and the second number: for "10-12lo" pos goes from 2 to 5, the
            // index of the kind letter.
            pos += 1 + more;
        }
        // at() throws on a token that ends too early, so a shortened entry stops the test instead
        // of giving a wrong field.
        const char kind = tok.at(pos);
        const char label = tok.at(pos + 1);
        std::string type;
        // The type name starts after the kind, the label and the equals sign. Tokens without one
        // leave it empty, which is fine for every kind but m.
        if (tok.size() > pos + 2 && tok[pos + 2] == '=') type = tok.substr(pos + 3);
        // All numbers of a range share kind, label and type, so "7-8mp=..." describes two lists of
        // the same message.
        for (int n = first; n <= last; ++n) out.push_back({n, kind, label, type});
    }
    return out;
}

// Builds wire bytes for any listed message from the field lists alone, using the wire helpers.
// message() walks the fields and value() encodes one of them; for a nested message value() calls
// back into message(), so the two recurse down the type tree. Because no generated code takes
// part, an error there cannot cancel itself out in the comparison.
class Encoder {
public:
    Encoder() {
        // Stored by name so that nested types can be found whatever their place in the table. A
        // name listed twice would simply overwrite the earlier row, which is why a separate test
        // counts the names.
        for (const auto& e : entries()) fields_[e.name] = parseFields(e.fields);
    }

    // Throws std::out_of_range for a name that has no row, for example a misspelt type after "=".
    const std::vector<Field>& fields(const std::string& name) const { return fields_.at(name); }

    // One field's bytes; `decoy` gives an earlier value that a singular field must drop.
    std::string value(const Field& f, bool requiredOnly, bool decoy) const {
        switch (f.kind) {
            // -2 takes ten bytes, fe, eight ff and 01 among them a sign that must survive, so a
            // field that lost the sign extension or was declared bool would write back something
            // else.
            case 'v': return wire::vfield(f.number, decoy ? 7 : -2);
            // 2^33 has no bits in the low 32, so a field cut to 32 bits would come back as zero.
            case 'w': return wire::vfield(f.number, decoy ? 7 : std::int64_t(1) << 33);
            // The decoy is false and the real value true, so that a parser keeping the first value
            // is noticed.
            case 'b': return wire::vfield(f.number, decoy ? 0 : 1);
            // Both samples are plain ASCII, which suits string and bytes fields alike.
            case 'l': return wire::lfield(f.number, decoy ? "zz" : "ab");
            // Uses the expected output as the nested input, so nested scalars are sent once and
            // the bytes must come back unchanged. The decoy flag has no effect here: both elements
            // of a repeated message are equal. Passing -1 keeps nested messages complete, and the
            // recursion ends only because no listed type contains itself.
            case 'm': return wire::lfield(f.number, message(f.type, requiredOnly, -1).second);
        }
        // Reports a wrong letter in the table as a test failure and carries on with no bytes for
        // that field.
        ADD_FAILURE() << "bad kind " << f.kind;
        return {};
    }

    // {input, expected output} of a message with every field set (or only the
    // required ones), leaving out field `skip`. Singular scalars are sent twice,
    // a decoy first; repeated fields carry two elements.
    std::pair<std::string, std::string> message(const std::string& name, bool requiredOnly, int skip) const {
        std::string in, out;
        for (const Field& f : fields(name)) {
            // Applies to this level only. No field has the number -1, so that value leaves nothing
            // out.
            if (f.number == skip) continue;
            // Drops optional and repeated fields alike, and value() passes the flag on, so nested
            // messages are cut down in the same way.
            if (requiredOnly && f.label != 'r') continue;
            if (f.label == 'p') {
                // Both elements have to come back in order, each with its own tag. For a v field 1
                // that is 08 07 followed by 08 and the ten bytes of -2. A field declared singular
                // would keep only the second element and so fail the comparison.
                const std::string two = value(f, requiredOnly, true) + value(f, requiredOnly, false);
                in += two;
                out += two;
            } else {
                // Only this value belongs in the output, because the last occurrence of a singular
                // scalar wins.
                const std::string v = value(f, requiredOnly, false);
                // The decoy must go in before the real value. Sub-messages get none: a second
                // occurrence is merged into the first, so repeated fields inside it, such as the
                // ShootInfo list in field 4 of Ans_Result, would hold their elements twice.
                if (f.kind != 'm') in += value(f, requiredOnly, true);
                in += v;
                out += v;
            }
        }
        // For a single required int32 field 1 the input is 08 07 and then 08 with the bytes of -2,
        // while the output holds just the second part.
        return {in, out};
    }

private:
    std::map<std::string, std::vector<Field>> fields_;
};

// Guards the table itself, since the field checks see only what is listed. The total catches a row
// that was lost or added, and the loop names any message entered twice.
TEST(Schema, EveryMessageIsListedOnce) {
    std::map<std::string, int> seen;
    for (const auto& e : entries()) ++seen[e.name];
    // Adding or removing a message type changes this total.
    EXPECT_EQ(seen.size(), 167u);  // 151 platform messages and 16 of the table game
    for (const auto& s : seen) EXPECT_EQ(s.second, 1) << s.first;
}

// Sends each message through three kinds of input: all fields, required fields only, and all but
// one required field. Together they check number, wire type and label of each listed field. The
// failures are expectations, so one wrong message does not hide the others.
TEST(Schema, EveryMessageMatchesItsFieldList) {
    // Filled once from the whole table before the loop, since a message may refer to types listed
    // after it.
    const Encoder enc;
    for (const auto& e : entries()) {
        SCOPED_TRACE(e.name);
        // Every field set: read whole, nothing unknown, written back in order.
        const auto full = enc.message(e.name, false, -1);
        // The input with decoys goes in; only the output without them is compared.
        Outcome o = e.run(full.first);
        // Ties the class given to E to the name beside it, so a row that pairs the wrong two is
        // caught.
        EXPECT_EQ(o.typeName, e.name);
        EXPECT_EQ(o.emptyWritten, "");
        EXPECT_TRUE(o.strictOk);
        // A listed field whose number or wire type differs from the generated class would land in
        // the unknown bytes. Those may be written back too, so this check is needed besides the
        // comparison of the output.
        EXPECT_EQ(o.unknownBytes, 0u);
        // Also proves the labels: a singular field must have dropped its decoy, and a repeated one
        // must have kept both elements.
        EXPECT_EQ(wire::toHex(o.written), wire::toHex(full.second));
        EXPECT_EQ(o.byteSize, full.second.size());

        // Only the required fields: still complete.
        const auto req = enc.message(e.name, true, -1);
        o = e.run(req.first);
        // Fails if a field listed as optional is in fact required by the generated class.
        EXPECT_TRUE(o.strictOk);
        EXPECT_EQ(wire::toHex(o.written), wire::toHex(req.second));

        // Any one required field left out: the strict parse fails, the partial one does not.
        for (const Field& f : enc.fields(e.name)) {
            // Optional and repeated fields may be absent, which the required-only input has
            // already covered.
            if (f.label != 'r') continue;
            // Added to the message name from the outer trace, so a failure tells which field was
            // left out.
            SCOPED_TRACE("without field " + std::to_string(f.number));
            // Both the decoy and the real value of the field are gone, while every other field,
            // nested ones included, is complete. A strict failure can therefore come only from
            // this one field.
            o = e.run(enc.message(e.name, false, f.number).first);
            EXPECT_FALSE(o.strictOk);
            // The same bytes have to pass the partial parse, which shows that they are well formed
            // and that the strict parse failed on the missing field alone.
            EXPECT_TRUE(o.partialOk);
        }
    }
}

}  // namespace
