// Golden encodings: bytes written by hand from the wire format, compared with
// what the generated code writes, and read back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Achieve.pb.h"
#include "EmptyBodyProto.pb.h"
#include "First7DayGiving.pb.h"
#include "Game.pb.h"
#include "GameItem.pb.h"
#include "Goods.pb.h"
#include "Mail.pb.h"
#include "Match.pb.h"
#include "Rank.pb.h"
#include "Room.pb.h"
#include "Table.pb.h"
#include "Trandeck.pb.h"
#include "User.pb.h"
#include "WinFare.pb.h"
#include "Core/platmsg/MsgMerge.h"
#include "tests/schema/WireBytes.h"

namespace {

using Msg = std::unique_ptr<google::protobuf::MessageLite>;

// Pairs a function that builds a message with the hex text it must serialise to. The first Golden
// test walks goldens(), calls build for a new message, turns the text into raw bytes with
// wire::hex and compares both ways: the message against the bytes, then the bytes read into a
// second message and written again.
struct Golden {
    const char* what;
    // Each call returns a new object owned by the caller, so no test can change the table's data.
    std::function<Msg()> build;
    // An empty text means the message must serialise to no bytes at all.
    const char* bytes;
};

// T is named by the caller and F is deduced, so the table can pass generic lambdas whose auto&
// becomes T&. The filler is copied into the returned function, which may therefore outlive the
// call to make.
template <class T, class F>
std::function<Msg()> make(F fill) {
    return [fill] {
        auto m = std::make_unique<T>();
        fill(*m);
        // The typed pointer becomes a MessageLite pointer here, which lets entries of different
        // message types share one table.
        return Msg(std::move(m));
    };
}

const std::vector<Golden>& goldens() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<Golden> table = {
        {"EmptyBody with Option 0", make<tutorial::EmptyBody>([](auto& m) { m.set_option(0); }), "08 00"},
        {"EmptyBody with Option unset", make<tutorial::EmptyBody>([](auto&) {}), ""},
        {"Req_ItemList (no fields)", make<tutorial::Req_ItemList>([](auto&) {}), ""},
        {"Req_GetPlayerNum with no scene ids", make<tutorial::Req_GetPlayerNum>([](auto&) {}), ""},
        {"Req_Login as the client builds it: Ver unset, Channel set to its default",
         make<test::Req_Login>([](auto& m) {
             // 300 is 2 * 128 + 44: the low seven bits 0x2c with the continuation bit give ac, and
             // the rest gives 02.
             m.set_userid(300);
             m.set_expiretime(1);
             m.set_certstr("k");
             // A set false is still a present field and takes two bytes, 20 00.
             m.set_isnewuser(false);
             m.set_nickname("n");
             m.set_picurl("");
             m.set_pf("qp");
             m.set_sex(1);
             m.set_gameid(7);
             m.set_imei("im");
             // Equal to the default, yet written as 5a 01 30 because the setter marks the field
             // present.
             m.set_channel("0");
         }),
         "08 ac 02 10 01 1a 01 6b 20 00 2a 01 6e 32 00 3a 02 71 70 40 01 48 07 52 02 69 6d 5a 01 30"},
        {"Req_LeaveTable as the client builds it: IsForce unset",
         make<tutorial::Req_LeaveTable>([](auto& m) {
             m.set_roomid(5);
             m.set_tableid(6);
         }),
         "08 05 10 06"},
        {"Req_LeaveTable with IsForce set to its default 1",
         make<tutorial::Req_LeaveTable>([](auto& m) {
             m.set_roomid(5);
             m.set_tableid(6);
             // Adds 18 01 to the bytes of the previous entry: presence decides what is written,
             // not the value.
             m.set_isforce(1);
         }),
         "08 05 10 06 18 01"},
        {"Req_ChangeTable with TableID -1 set: ten-byte varint",
         make<tutorial::Req_ChangeTable>([](auto& m) {
             m.set_gameid(1);
             m.set_secenid(2);
             m.set_roomid(3);
             // A negative int32 is sign-extended to 64 bits before encoding, and 64 bits at seven
             // per byte need ten bytes: nine ff and a final 01.
             m.set_tableid(-1);
         }),
         "08 01 10 02 18 03 20 ff ff ff ff ff ff ff ff ff 01"},
        {"Req_ChangeTable with TableID unset",
         make<tutorial::Req_ChangeTable>([](auto& m) {
             m.set_gameid(1);
             m.set_secenid(2);
             m.set_roomid(3);
         }),
         "08 01 10 02 18 03"},
        {"Req_GetTimelimitGoods with Ticket unset",
         make<tutorial::Req_GetTimelimitGoods>([](auto& m) { m.set_gameid(4); }), "08 04"},
        {"Req_GetTimelimitGoods with Ticket -1 set",
         make<tutorial::Req_GetTimelimitGoods>([](auto& m) {
             m.set_gameid(4);
             m.set_ticket(-1);
         }),
         "08 04 10 ff ff ff ff ff ff ff ff ff 01"},
        {"Req_ApllyForFare with empty Ukey, ItemID unset",
         make<tutorial::Req_ApllyForFare>([](auto& m) {
             m.set_gameid(1);
             // An empty string that was set leaves its tag and a zero length, 12 00.
             m.set_ukey("");
             m.set_chgkey(2);
         }),
         "08 01 12 00 18 02"},
        {"Req_ApllyForFare with Ukey never set (request sent without it)",
         make<tutorial::Req_ApllyForFare>([](auto& m) {
             m.set_gameid(1);
             // Ukey is required, so this message is not initialized and the test compares only its
             // partial serialisation.
             m.set_chgkey(2);
         }),
         "08 01 18 02"},
        {"GoodsInfo with Desc present but empty",
         make<tutorial::GoodsInfo>([](auto& m) {
             m.set_type(1);
             m.set_subtype(2);
             m.set_amount(3);
             m.set_desc("");
         }),
         "08 01 10 02 18 03 22 00"},
        {"Req_DelMail with ids 7 and 9: unpacked",
         make<mail::Req_DelMail>([](auto& m) {
             m.add_mailids(7);
             // Each element repeats the tag 08; a packed list would have been 0a 02 07 09.
             m.add_mailids(9);
         }),
         "08 07 08 09"},
        {"Req_DelMail with no id", make<mail::Req_DelMail>([](auto&) {}), ""},
        {"rank request GameID 3, UserID 300",
         make<rank::Req_CoinRankList>([](auto& m) {
             m.set_gameid(3);
             m.set_userid(300);
         }),
         "08 03 10 ac 02"},
        {"Rsp_jinrizhixingMsg: two-byte tags",
         make<rank::Rsp_jinrizhixingMsg>([](auto& m) {
             // Field 16 gives the key 16 * 8 = 128, the first that no longer fits in one varint
             // byte, hence 80 01.
             m.set_equalyq(1);
             m.set_useridcz(5);
         }),
         "80 01 01 98 01 05"},
        {"Req_GetMatchPlayerList 1, 10, 0",
         make<match::Req_GetMatchPlayerList>([](auto& m) {
             m.set_gameid(1);
             m.set_matchid(10);
             m.set_startindex(0);
         }),
         "08 01 10 0a 18 00"},
        {"UserGivingJedisMsg: repeated int32 unpacked, int64 above 32 bits",
         make<act::UserGivingJedisMsg>([](auto& m) {
             m.add_hadget(1);
             m.add_hadget(2);
             m.add_hadget(3);
             // Bit 33 lies in the fifth group of seven bits at position 5, so the value is four 80
             // bytes and then 20.
             m.set_lastloginseconds(int64_t(1) << 33);
             m.set_createtime(0);
         }),
         "08 01 08 02 08 03 18 80 80 80 80 20 20 00"},
        {"Mail with HadRead true, SubTypeID unset",
         make<mail::Mail>([](auto& m) {
             m.set_content("hi");
             // typeid is a C++ keyword, so the generated accessor ends in an underscore.
             m.set_typeid_(2);
             m.set_hadread(true);
             m.set_mailid(9);
             m.set_time(1);
         }),
         "0a 02 68 69 10 02 18 01 20 09 28 01"},
        {"Pro_GameMsg carrying a Req_CutPokerOver (game command 1100)",
         make<tutorial::Pro_GameMsg>([](auto& m) {
             Trandeck::Req_CutPokerOver cut;
             auto* p = cut.mutable_ppokers();
             p->set_dun1(1);
             p->set_dun2(2);
             p->set_dun3(3);
             p->add_pockers(0x11);
             p->add_pockers(0x2d);
             m.set_roomid(1);
             m.set_tableid(2);
             m.set_gamecmdid(1100);
             // The inner message travels as plain bytes in field 4. Its ten bytes of PokerP are
             // wrapped as 0a 0a, and those twelve bytes as 22 0c.
             m.set_parambytes(cut.SerializePartialAsString());
         }),
         "08 01 10 02 18 cc 08 22 0c 0a 0a 08 01 10 02 18 03 20 11 20 2d"},
        {"Ans_Result with negative Winpoint and an empty shoot-all entry",
         make<Trandeck::Ans_Result>([](auto& m) {
             auto* r = m.add_poker();
             r->set_userid(1);
             r->set_seatid(0);
             r->set_winpoint(-3);
             r->set_type(1);
             // The first mutable call creates the sub-message and the next returns the same one,
             // so both setters fill a single field 4.
             m.mutable_shootallseatid()->set_userid(0);
             m.mutable_shootallseatid()->set_seatid(-1);
         }),
         "12 11 08 01 10 00 20 fd ff ff ff ff ff ff ff ff 01 28 01 "
         "22 0d 08 00 10 ff ff ff ff ff ff ff ff ff 01"},
    };
    return table;
}

TEST(Golden, GeneratedCodeWritesAndReadsTheHandWrittenBytes) {
    for (const auto& g : goldens()) {
        SCOPED_TRACE(g.what);
        // An expectation that fails lets the loop go on, but the ASSERT below ends the test and
        // leaves later entries unchecked.
        Msg m = g.build();
        const std::string expected = wire::hex(g.bytes);
        // Compared as hex text so that a mismatch prints readable bytes.
        EXPECT_EQ(wire::toHex(m->SerializePartialAsString()), wire::toHex(expected));
        // The checked call would throw on a request sent with a required field unset.
        if (m->IsInitialized()) {
            EXPECT_EQ(m->SerializeAsString(), m->SerializePartialAsString());
        }
        // The computed size must agree with the bytes written, also when required fields are
        // unset.
        EXPECT_EQ(m->ByteSizeLong(), expected.size());

        // New() makes an empty message of the same concrete type, known here only through its base
        // class.
        Msg back(m->New());
        // The partial parse also accepts the entry that lacks a required field.
        ASSERT_TRUE(platmsg::ParsePartialFromString(*back, expected, true));
        EXPECT_EQ(wire::toHex(back->SerializePartialAsString()), wire::toHex(expected));
    }
}

TEST(Golden, UnsetDefaultsReadTheirValueAndAreNotWritten) {
    test::Req_Login login;
    EXPECT_EQ(login.imei(), "0");
    EXPECT_EQ(login.channel(), "0");
    EXPECT_EQ(login.ver(), "0");
    EXPECT_FALSE(login.has_ver());
    // Storing the default value by hand still makes the field present: tag 52 for field 10, length
    // 1, then 30.
    login.set_imei("0");
    EXPECT_EQ(wire::toHex(login.SerializePartialAsString()), "52 01 30");

    tutorial::Req_LeaveTable leave;
    // The checked parse passes because both required fields are in the bytes.
    ASSERT_TRUE(leave.ParseFromString(wire::hex("08 05 10 06")));
    EXPECT_FALSE(leave.has_isforce());
    EXPECT_EQ(leave.isforce(), 1);

    tutorial::Req_ChangeTable change;
    ASSERT_TRUE(change.ParseFromString(wire::hex("08 01 10 02 18 03")));
    EXPECT_EQ(change.tableid(), -1);

    tutorial::Req_GetTimelimitGoods goods;
    goods.set_ticket(5);
    // Clear() restores the declared default -1, not zero.
    goods.Clear();
    EXPECT_EQ(goods.ticket(), -1);

    tutorial::Req_ApllyForFare fare;
    ASSERT_TRUE(fare.ParseFromString(wire::hex("08 01 12 00 18 02")));
    EXPECT_EQ(fare.itemid(), -1);

    tutorial::Rsp_AchieveList rows;
    // Zero bytes form a complete message when no field is required.
    ASSERT_TRUE(rows.ParseFromString(""));
    EXPECT_EQ(rows.userid(), -1);
    EXPECT_EQ(rows.rows_size(), 0);

    test::Ans_Pro_GetUserInfo info;
    EXPECT_EQ(info.userid(), -1);
    // Reading an unset sub-message yields the shared default instance and creates nothing in info.
    EXPECT_EQ(&info.baseinfo(), &test::Ans_BaseInfo::default_instance());
}

TEST(Golden, PackedRepeatedIntsReadAsTheUnpackedList) {
    mail::Req_DelMail del;
    // Tag 0a is field 1 with wire type 2: one length of two bytes, then the values without tags of
    // their own.
    ASSERT_TRUE(platmsg::ParseStrict(del, wire::hex("0a 02 07 09")));
    ASSERT_EQ(del.mailids_size(), 2);
    EXPECT_EQ(del.mailids(0), 7);
    EXPECT_EQ(del.mailids(1), 9);
    // Written back unpacked.
    EXPECT_EQ(wire::toHex(del.SerializePartialAsString()), "08 07 08 09");

    // Packed and unpacked pieces of one list append in order.
    Trandeck::PokerP p;
    // Field 4 arrives in three pieces: packed 11 2d, unpacked 33, packed 04.
    ASSERT_TRUE(platmsg::ParseStrict(p, wire::hex("08 01 10 02 18 03 22 02 11 2d 20 33 22 01 04")));
    ASSERT_EQ(p.pockers_size(), 4);
    EXPECT_EQ(p.pockers(0), 0x11);
    EXPECT_EQ(p.pockers(1), 0x2d);
    EXPECT_EQ(p.pockers(2), 0x33);
    EXPECT_EQ(p.pockers(3), 0x04);

    // Negative values inside a packed list.
    tutorial::Ans_GetPlayerNum num;
    // The length 0b covers 01 and the ten bytes of -1. Field 2 comes before field 1 here, which a
    // reader has to accept.
    ASSERT_TRUE(platmsg::ParseStrict(num, wire::hex("12 0b 01 ff ff ff ff ff ff ff ff ff 01 08 05")));
    ASSERT_EQ(num.nums_size(), 2);
    EXPECT_EQ(num.nums(0), 1);
    EXPECT_EQ(num.nums(1), -1);
    ASSERT_EQ(num.senceids_size(), 1);
    EXPECT_EQ(num.senceids(0), 5);
}

}  // namespace
