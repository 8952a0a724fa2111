// Strict parsing of replies: what is accepted and what is rejected; unknown
// fields; the twin messages of two packages.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <google/protobuf/stubs/logging.h>

#include "Achieve.pb.h"
#include "DailyAtt.pb.h"
#include "EmptyBodyProto.pb.h"
#include "First7DayGiving.pb.h"
#include "GamblingPartyTask.pb.h"
#include "GameItem.pb.h"
#include "Goods.pb.h"
#include "Hall.pb.h"
#include "Mail.pb.h"
#include "Match.pb.h"
#include "Rank.pb.h"
#include "Rsp_ContinueLoginGiving.pb.h"
#include "Rsp_MailsCount.pb.h"
#include "Rsp_MailsList.pb.h"
#include "Table.pb.h"
#include "Trandeck.pb.h"
#include "User.pb.h"
#include "WinFare.pb.h"
#include "Core/platmsg/MsgMerge.h"
#include "tests/schema/WireBytes.h"

namespace {

using Msg = std::unique_ptr<google::protobuf::MessageLite>;

// Checks platmsg::ParseStrict against wire bytes written by hand as hex, over generated messages
// from several packages. Most inputs are rows of one table; a single loop decodes each row, makes
// new messages for it and holds ParseStrict and the protobuf runtime to the same verdict. The
// tests after that loop look at what a verdict alone can't show: the values left in the fields,
// merging, replaced content, and the limits on size and depth. The last two tests compare full
// type names and pass serialized bytes between messages that share a name but not a package.
struct Case {
    // Printed through SCOPED_TRACE when a check fails, so it has to tell this row from its
    // neighbours.
    const char* what;
    // std::function hides the concrete message type, which lets one vector hold rows for unrelated
    // messages. The loop calls it twice per row to get two separate objects.
    std::function<Msg()> make;
    // Hex pairs decoded by wire::hex. A key is the field number times 8 plus the wire type: 0a is
    // field 1 with a length, 10 is field 2 as a varint. Lengths are written by hand, so adding or
    // dropping a byte inside a sub-message means changing the length of each field around it.
    const char* bytes;
    // One verdict for both ParseStrict and the runtime; a row on which the two should differ can't
    // be written in this table.
    bool accept;
};

// Gives a factory instead of a message, because the table is static and a message kept in it would
// carry content from one parse to the next.
template <class T>
std::function<Msg()> of() {
    return [] { return Msg(new T); };
}

// A complete Ans_SimpleTableInfo (six fields) and one without StandNum.
#define TABLE_INFO "08 01 10 02 1a 01 61 20 04 28 05 30 06"
// TABLE_INFO is 13 bytes and stands behind the length 0d; this one drops the closing 30 06 and
// needs 0b. Adjacent string literals are joined by the compiler, which puts the body right behind
// its prefix.
#define TABLE_INFO_NO_STAND "08 01 10 02 1a 01 61 20 04 28 05"
// Seven varint fields with the keys 08 to 38, two bytes each: 14 bytes, used behind the length 0e.
#define MATCH_INFO "08 01 10 02 18 03 20 04 28 05 30 06 38 07"
// Without 38 07 the body is 12 bytes, length 0c. A wrong length here would still get the row
// rejected, but for being malformed and not for the absent field.
#define MATCH_INFO_NO_APPLY "08 01 10 02 18 03 20 04 28 05 30 06"

// Many rejected rows have an accepted neighbour that differs by little, which pins down the reason
// for the verdict. Required means present on the wire, not filled: Ans_Login rejects 08 00 18 05,
// where field 2 is absent, and accepts 08 00 12 00, where field 2 is an empty string.
const std::vector<Case>& cases() {
    // Built on the first call and kept. Two malformed rows in numbers: 0a 03 08 01 announces three
    // bytes of sub-message while two follow, and the long varint has ten ff bytes and a closing
    // 01, one byte more than the ten a varint may take.
    static const std::vector<Case> table = {
        // Zero-byte bodies.
        {"EmptyBody from zero bytes", of<tutorial::EmptyBody>(), "", false},
        {"EmptyBody 08 00", of<tutorial::EmptyBody>(), "08 00", true},
        {"Ans_ItemList from zero bytes", of<tutorial::Ans_ItemList>(), "", true},
        {"Ans_QueryTimelimitGoodsList from zero bytes", of<tutorial::Ans_QueryTimelimitGoodsList>(), "", true},
        {"Rsp_AchieveList from zero bytes", of<tutorial::Rsp_AchieveList>(), "", true},
        {"Rsp_AchieveCompleted from zero bytes", of<tutorial::Rsp_AchieveCompleted>(), "", false},
        {"Rsp_MyRankMsg from zero bytes", of<rank::Rsp_MyRankMsg>(), "", true},
        {"Rsp_jinrizhixingMsg from zero bytes", of<rank::Rsp_jinrizhixingMsg>(), "", true},
        {"Rsp_PointsRankList from zero bytes", of<rank::Rsp_PointsRankList>(), "", true},
        {"Ans_MyApplyMatchInfo from zero bytes", of<match::Ans_MyApplyMatchInfo>(), "", true},
        {"Ans_MatchCfg from zero bytes", of<match::Ans_MatchCfg>(), "", true},
        {"Rsp_MailsListMsg from zero bytes", of<mail::Rsp_MailsListMsg>(), "", true},
        {"Ans_Login from zero bytes", of<test::Ans_Login>(), "", false},
        {"Ans_Result from zero bytes", of<Trandeck::Ans_Result>(), "", false},

        // A required field missing at the top.
        {"Rsp_AchieveCompleted with Id only", of<tutorial::Rsp_AchieveCompleted>(), "08 01", false},
        {"Ans_Login without RetMsg", of<test::Ans_Login>(), "08 00 18 05", false},
        {"Ans_Login with Ret and an empty RetMsg", of<test::Ans_Login>(), "08 00 12 00", true},
        {"Rsp_MailsCountMsg with an entry, no Total", of<mail::Rsp_MailsCountMsg>(), "0a 04 08 01 10 02", false},
        {"Rsp_MailsCountMsg with Total, no entry", of<mail::Rsp_MailsCountMsg>(), "10 00", true},
        {"Ans_SearchGameRemainFare with GameID, no entry", of<tutorial::Ans_SearchGameRemainFare>(), "08 01", true},
        {"Ans_SearchGameRemainFare without GameID", of<tutorial::Ans_SearchGameRemainFare>(), "", false},
        {"Ans_GetDailyAttStatus without GameID", of<tutorial::Ans_GetDailyAttStatus>(),
         "10 01 18 02 20 03 28 04 30 05 38 06", true},
        {"Ans_GetDailyAttStatus without Reserve", of<tutorial::Ans_GetDailyAttStatus>(),
         "08 01 10 01 18 02 20 03 28 04 30 05", false},
        {"act::QueryMsg with Disabled false, no row", of<act::QueryMsg>(), "10 00", true},
        {"act::QueryMsg without Disabled", of<act::QueryMsg>(), "", false},
        {"Ans_GamblingPartyTask with empty TaskName and Desc", of<tutorial::Ans_GamblingPartyTask>(),
         "08 01 10 02 1a 00 22 00", true},
        {"Ans_GamblingPartyTask without Desc", of<tutorial::Ans_GamblingPartyTask>(), "08 01 10 02 1a 00", false},
        {"Ans_UseItem with ItemID, no goods", of<tutorial::Ans_UseItem>(), "08 01", true},
        {"Ans_UseItem without ItemID", of<tutorial::Ans_UseItem>(), "", false},
        {"Ans_OnEnterGame with TableStatus, no seat", of<Trandeck::Ans_OnEnterGame>(), "10 00", true},
        {"PokerP with its row types, no card", of<Trandeck::PokerP>(), "08 01 10 02 18 03", true},
        {"PokerP without Dun3", of<Trandeck::PokerP>(), "08 01 10 02 20 11", false},
        {"SeatPokerPattern without patterns", of<Trandeck::SeatPokerPattern>(), "08 01 18 00", true},

        // A required field missing in a list element.
        {"Ans_Pro_GetTableListInfo with no table", of<tutorial::Ans_Pro_GetTableListInfo>(), "08 01 10 02", true},
        {"Ans_Pro_GetTableListInfo with complete tables", of<tutorial::Ans_Pro_GetTableListInfo>(),
         "08 01 10 02 1a 0d " TABLE_INFO " 1a 0d " TABLE_INFO, true},
        {"Ans_Pro_GetTableListInfo with one table lacking StandNum", of<tutorial::Ans_Pro_GetTableListInfo>(),
         "08 01 10 02 1a 0d " TABLE_INFO " 1a 0b " TABLE_INFO_NO_STAND, false},
        {"Ans_ItemList with one ItemInfo lacking Type", of<tutorial::Ans_ItemList>(),
         "0a 06 08 01 10 01 18 01 0a 06 08 02 10 01 18 01 0a 04 08 03 18 01", false},
        {"Rsp_AchieveList with one row lacking Counter", of<tutorial::Rsp_AchieveList>(),
         "0a 08 08 01 10 02 18 03 28 05", false},
        {"Ans_GamblingPartyTaskResult with one entry lacking UserID", of<tutorial::Ans_GamblingPartyTaskResult>(),
         "08 01 10 02 1a 02 10 05", false},
        {"GPTResultInfo entry with UserID only", of<tutorial::Ans_GamblingPartyTaskResult>(),
         "08 01 10 02 1a 02 08 05", true},
        {"Rsp_MailsListMsg with a mail lacking Time", of<mail::Rsp_MailsListMsg>(),
         "0a 0a 0a 02 68 69 10 02 18 01 20 09", false},
        {"Rsp_CoinRankList with a row lacking Up", of<rank::Rsp_CoinRankList>(),
         "0a 0a 0a 01 61 12 01 62 18 01 20 02", false},
        {"Rsp_CoinRankList with a row of fields 1 to 5 only", of<rank::Rsp_CoinRankList>(),
         "0a 0c 0a 01 61 12 01 62 18 01 20 02 28 00", true},
        {"MatchCfg step without RankTo", of<match::Ans_MatchCfg>(),
         "0a 14 08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 08 4a 02 12 00", false},
        {"MatchCfg with a step of RankTo only, no Desc", of<match::Ans_MatchCfg>(),
         "0a 14 08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 08 4a 02 08 03", true},

        // A required sub-message missing, or incomplete.
        {"Ans_Pro_SearchTable without Info", of<tutorial::Ans_Pro_SearchTable>(), "08 01", false},
        {"Ans_Pro_SearchTable with Info lacking StandNum", of<tutorial::Ans_Pro_SearchTable>(),
         "08 01 12 0b " TABLE_INFO_NO_STAND, false},
        {"Ans_Pro_SearchTable complete", of<tutorial::Ans_Pro_SearchTable>(), "08 01 12 0d " TABLE_INFO, true},
        {"Ans_Pro_AddTablePlayer with an empty Player", of<tutorial::Ans_Pro_AddTablePlayer>(), "0a 00", true},
        {"Ans_Pro_AddTablePlayer without Player", of<tutorial::Ans_Pro_AddTablePlayer>(), "", false},
        {"Ans_MatchInfo without Matchinfo", of<match::Ans_MatchInfo>(), "", false},
        {"Ans_MatchInfo with Matchinfo lacking NumApply", of<match::Ans_MatchInfo>(),
         "0a 0c " MATCH_INFO_NO_APPLY, false},
        {"Ans_MatchInfo complete", of<match::Ans_MatchInfo>(), "0a 0e " MATCH_INFO, true},
        {"Ans_MatchResult without MyResults", of<match::Ans_MatchResult>(), "08 01 10 02", false},
        {"Ans_MatchResult with MyResults, no UserResults", of<match::Ans_MatchResult>(),
         "08 01 10 02 1a 08 08 01 12 00 18 01 20 00", true},
        {"Ans_Pro_GetUserInfo with GameInfo lacking GameTime", of<test::Ans_Pro_GetUserInfo>(),
         "0a 0e 08 01 12 00 1a 00 20 01 28 01 30 01 38 01 "
         "12 12 08 01 10 01 18 01 20 01 28 01 30 01 38 01 40 01 48 01",
         false},
        {"Ans_Result without ShootAllSeatid, lists empty", of<Trandeck::Ans_Result>(), "", false},
        {"Ans_Result with an empty ShootAllSeatid", of<Trandeck::Ans_Result>(), "22 00", false},
        {"Ans_Result with a complete ShootAllSeatid", of<Trandeck::Ans_Result>(), "22 04 08 00 10 7f", true},
        {"Req_CutPokerOver with a PokerP lacking Dun1", of<Trandeck::Req_CutPokerOver>(), "0a 04 10 02 18 03", false},

        // Malformed input.
        {"input ending inside a varint", of<tutorial::EmptyBody>(), "08", false},
        {"input ending inside a key", of<tutorial::EmptyBody>(), "08 00 80", false},
        {"length beyond the input", of<test::Ans_Login>(), "08 00 12 05 61", false},
        {"varint of eleven bytes", of<tutorial::EmptyBody>(), "08 ff ff ff ff ff ff ff ff ff ff 01", false},
        {"end-group tag that closes nothing", of<tutorial::EmptyBody>(), "08 00 0c", false},
        {"zero tag after a field", of<tutorial::EmptyBody>(), "08 00 00", false},
        {"nested length beyond its parent", of<tutorial::Ans_Pro_AddTablePlayer>(), "0a 03 08 01", false},

        // Fields the message does not declare are skipped.
        {"unknown varint, string, fixed and group fields", of<tutorial::EmptyBody>(),
         "48 07 7a 02 61 62 0d 01 02 03 04 11 01 02 03 04 05 06 07 08 08 00 a3 01 08 01 a4 01", true},
        {"declared number with the wrong wire type", of<tutorial::EmptyBody>(), "0a 01 61 08 00", true},
        {"required field only in the wrong wire type", of<tutorial::EmptyBody>(), "0a 01 61", false},
        {"a later duplicate takes its place", of<tutorial::EmptyBody>(), "08 05 08 00", true},
    };
    return table;
}

// The checks are EXPECTs, so a failing row is reported under its trace and the remaining rows
// still run.
TEST(StrictParse, AcceptsAndRejectsTheCasesTable) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        // A std::string carries its own length, so the 00 bytes found in many rows don't cut the
        // input short.
        const std::string bytes = wire::hex(c.bytes);
        Msg m = c.make();
        EXPECT_EQ(platmsg::ParseStrict(*m, bytes), c.accept);
        // The runtime's own strict parse agrees (it logs each missing field).
        google::protobuf::LogSilencer quiet;
        // A new object, so nothing ParseStrict left in m can influence the runtime's answer.
        Msg other = c.make();
        EXPECT_EQ(other->ParseFromString(bytes), c.accept);
        // The same object can be used again because the runtime's ParseFrom calls clear the
        // message first. This overload takes its length as an int, hence the cast.
        EXPECT_EQ(other->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())), c.accept);
    }
}

TEST(StrictParse, UnknownFieldsDoNotDisturbDeclaredOnes) {
    test::Ans_Login login;
    // Ret 3, an unknown field 9, RetMsg "ok", Time sent as a string (wrong wire
    // type), an unknown field 15 of 2 bytes, then Time 42.
    ASSERT_TRUE(platmsg::ParseStrict(login, wire::hex("08 03 48 07 12 02 6f 6b 1a 01 61 7a 02 61 62 18 2a")));
    // The value comes before the unknown field 9, and skipping that field must leave it as it was.
    EXPECT_EQ(login.ret(), 3);
    EXPECT_EQ(login.retmsg(), "ok");
    // Key 1a is field 3 with wire type 2 and gets skipped; key 18 is field 3 as a varint and is
    // the one that sets Time. The value 42 stands last in the input, so reading it also shows that
    // each skip ended at the right byte.
    EXPECT_TRUE(login.has_time());
    EXPECT_EQ(login.time(), 42);
}

// Neither piece of Info is complete by itself: the first has fields 1 to 3, the second fields 3 to
// 6. The parse succeeds only if required fields are checked after the whole input is merged, not
// at the end of each piece.
TEST(StrictParse, LaterScalarWinsAndSubMessagesMerge) {
    tutorial::Ans_Pro_SearchTable found;
    // SenceID 1 then 9; Info arrives in two pieces that merge.
    ASSERT_TRUE(platmsg::ParseStrict(
        found, wire::hex("08 01 12 06 08 01 10 02 1a 00 08 09 12 09 1a 01 61 20 04 28 05 30 06")));
    EXPECT_EQ(found.senceid(), 9);
    // Sent in the first piece only, so it is lost if the second piece replaces Info and does not
    // merge into it.
    EXPECT_EQ(found.info().roomid(), 1);
    // Field 3 is in both pieces, first empty and then "a"; within a merge the later scalar wins.
    EXPECT_EQ(found.info().tablename(), "a");
    // Sent in the second piece only.
    EXPECT_EQ(found.info().standnum(), 6);
}

TEST(StrictParse, ReplacesEarlierContent) {
    tutorial::Ans_ItemList items;
    // This element has an ItemID and nothing else. Had the parse kept it, the list would have two
    // elements, and the incomplete one would fail the check for required fields.
    items.add_list()->set_itemid(1);
    ASSERT_TRUE(platmsg::ParseStrict(items, wire::hex("0a 06 08 02 10 01 18 01")));
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(items.list_size(), 1);
    EXPECT_EQ(items.list(0).itemid(), 2);
}

TEST(StrictParse, RejectsNullAndOversizedInput) {
    tutorial::Ans_ItemList items;
    // Null with length 0 counts as an empty body, which this message accepts because it has no
    // required field at the top.
    EXPECT_TRUE(platmsg::ParseStrict(items, nullptr, 0));
    EXPECT_FALSE(platmsg::ParseStrict(items, nullptr, 4));
    static const char kOne = 0;
    // Only one byte lies behind the pointer, so the length has to be refused before anything is
    // read. The low 32 bits of 2^40 are all zero: narrowed to an int ahead of the check, the
    // length would pass for an empty body and be accepted. The cast makes the shift happen in
    // size_t, as 40 is too far for an int.
    EXPECT_FALSE(platmsg::ParseStrict(items, &kOne, std::size_t(1) << 40));
}

TEST(StrictParse, DeepNestingOfUnknownGroupsIsRefused) {
    // 70 nested unknown groups exceed the depth limit of 64.
    std::string deep;
    // Wire type 3 opens a group and 4 closes it, here for field 5.
    for (int i = 0; i < 70; ++i) deep += wire::key(5, 3);
    // As many closings as openings keep the input well formed, so depth is the one reason left to
    // refuse it.
    for (int i = 0; i < 70; ++i) deep += wire::key(5, 4);
    tutorial::Ans_ItemList items;
    EXPECT_FALSE(platmsg::ParseStrict(items, deep));
    // The counterpart with ten levels: it shows that unknown groups are skipped when the nesting
    // stays within the limit.
    std::string shallow;
    for (int i = 0; i < 10; ++i) shallow += wire::key(5, 3);
    for (int i = 0; i < 10; ++i) shallow += wire::key(5, 4);
    EXPECT_TRUE(platmsg::ParseStrict(items, shallow));
}

TEST(TypeNames, TwinsKeepTheirPackage) {
    struct Name {
        // Held by value, because the messages that supply the names are temporaries and gone once
        // the array is built.
        std::string got;
        const char* want;
    };
    const Name names[] = {
        {act::GetMsg().GetTypeName(), "act.GetMsg"},
        {proto::GetMsg().GetTypeName(), "proto.GetMsg"},
        {act::QueryMsg().GetTypeName(), "act.QueryMsg"},
        {proto::QueryMsg().GetTypeName(), "proto.QueryMsg"},
        {act::RowMsg().GetTypeName(), "act.RowMsg"},
        {proto::RowMsg().GetTypeName(), "proto.RowMsg"},
        {mail::Mail().GetTypeName(), "mail.Mail"},
        {tutorial::Mail().GetTypeName(), "tutorial.Mail"},
        {mail::MailsCount().GetTypeName(), "mail.MailsCount"},
        {tutorial::MailsCount().GetTypeName(), "tutorial.MailsCount"},
        {mail::Rsp_MailsCountMsg().GetTypeName(), "mail.Rsp_MailsCountMsg"},
        {tutorial::Rsp_MailsCountMsg().GetTypeName(), "tutorial.Rsp_MailsCountMsg"},
        {mail::Rsp_MailsListMsg().GetTypeName(), "mail.Rsp_MailsListMsg"},
        {tutorial::Rsp_MailsListMsg().GetTypeName(), "tutorial.Rsp_MailsListMsg"},
        {tutorial::ItemInfo().GetTypeName(), "tutorial.ItemInfo"},
        {test::Req_Login().GetTypeName(), "test.Req_Login"},
        {tutorial::EmptyBody().GetTypeName(), "tutorial.EmptyBody"},
        {Trandeck::Ans_Result().GetTypeName(), "Trandeck.Ans_Result"},
    };
    // One side is a std::string, so the comparison is by content and not by pointer.
    for (const auto& n : names) EXPECT_EQ(n.got, n.want);
}

TEST(TypeNames, TwinBytesCrossBetweenPackages) {
    // proto::RowMsg bytes read as act::RowMsg: Points and Fare stay 0.
    proto::RowMsg p;
    // Fields 1 to 3 are the ones both RowMsg types declare, so these three values have to survive
    // the crossing in both directions.
    p.set_day(1);
    p.set_giving(200);
    p.set_state(2);
    act::RowMsg a;
    // The partial serializer doesn't insist on required fields, but ParseStrict does. Success
    // therefore also shows that act::RowMsg doesn't require Points or Fare.
    ASSERT_TRUE(platmsg::ParseStrict(a, p.SerializePartialAsString()));
    EXPECT_EQ(a.day(), 1);
    EXPECT_EQ(a.giving(), 200);
    EXPECT_EQ(a.state(), 2);
    EXPECT_EQ(a.points(), 0);
    EXPECT_EQ(a.fare(), 0);

    // act::RowMsg with Points and Fare read as proto::RowMsg: fields 4 and 5 are not declared there.
    a.set_points(5);
    // From here the bytes hold five fields, two more than the reader on the other side declares;
    // they must be skipped without spoiling the first three.
    a.set_fare(6);
    proto::RowMsg back;
    ASSERT_TRUE(platmsg::ParseStrict(back, a.SerializePartialAsString()));
    EXPECT_EQ(back.day(), 1);
    EXPECT_EQ(back.giving(), 200);
    EXPECT_EQ(back.state(), 2);

    // The mail twins encode byte for byte alike.
    mail::Mail m;
    m.set_content("x");
    // The trailing underscore comes from protoc, since typeid is a C++ keyword.
    m.set_typeid_(1);
    // Setting a field to false still marks it as present, so it is written to the bytes and
    // satisfies a required field.
    m.set_hadread(false);
    m.set_mailid(2);
    m.set_time(3);
    m.set_subtypeid(4);
    tutorial::Mail t;
    ASSERT_TRUE(platmsg::ParseStrict(t, m.SerializePartialAsString()));
    // Equal bytes alone prove too little: fields that t didn't know would be kept and written out
    // again. The check for empty unknown fields after this one rules that out.
    EXPECT_EQ(t.SerializePartialAsString(), m.SerializePartialAsString());
    EXPECT_TRUE(t.unknown_fields().empty());
}

}  // namespace
