// The partial merge of serialised bytes into a stored message.

#include <string>

#include <gtest/gtest.h>

#include "Table.pb.h"
#include "User.pb.h"
#include "Core/platmsg/MsgMerge.h"
#include "tests/schema/WireBytes.h"

namespace {

// The record the merge tests start from. Fields not set here, such as Win, must still be absent
// after a merge that does not carry them.
tutorial::Ans_TablePlayerInfo storedPlayer() {
    tutorial::Ans_TablePlayerInfo p;
    p.set_seatid(2);
    p.set_userid(300);
    p.set_nickname("bob");
    p.set_headurl("h1");
    p.set_coin(500);
    p.set_points(7);
    p.set_viplv(3);
    return p;
}

TEST(PartialMerge, ChangeRecordReplacesOnlyItsFields) {
    tutorial::Ans_TablePlayerInfo p = storedPlayer();
    // Coin (field 10) = 1000 and NickName = "al".
    ASSERT_TRUE(platmsg::ParsePartialFromString(p, wire::hex("1a 02 61 6c 50 e8 07"), false));
    // 1000 is 7 * 128 + 104, sent as e8 07 after the tag 50.
    EXPECT_EQ(p.coin(), 1000);
    EXPECT_EQ(p.nickname(), "al");
    EXPECT_EQ(p.seatid(), 2);
    // Presence has to survive as well as the value, or the field would be dropped when the record
    // is written again.
    EXPECT_TRUE(p.has_seatid());
    EXPECT_EQ(p.userid(), 300);
    EXPECT_EQ(p.headurl(), "h1");
    EXPECT_EQ(p.points(), 7);
    EXPECT_EQ(p.viplv(), 3);
    EXPECT_FALSE(p.has_win());
}

TEST(PartialMerge, ClearTrueIsThePlainPartialParse) {
    tutorial::Ans_TablePlayerInfo p = storedPlayer();
    // With true the stored record is cleared before parsing, so only Coin remains.
    ASSERT_TRUE(platmsg::ParsePartialFromString(p, wire::hex("50 e8 07"), true));
    EXPECT_EQ(p.coin(), 1000);
    EXPECT_FALSE(p.has_seatid());
    EXPECT_EQ(p.seatid(), 0);
    EXPECT_EQ(p.nickname(), "");
    EXPECT_FALSE(p.has_viplv());
}

TEST(PartialMerge, EmptyChangeLeavesTheRecordAlone) {
    tutorial::Ans_TablePlayerInfo p = storedPlayer();
    // Comparing the serialised bytes covers values and presence of the whole record at once.
    const std::string before = p.SerializePartialAsString();
    ASSERT_TRUE(platmsg::ParsePartialFromString(p, std::string(), false));
    EXPECT_EQ(p.SerializePartialAsString(), before);
}

TEST(PartialMerge, MalformedChangeFailsAndKeepsWhatWasMergedBefore) {
    tutorial::Ans_TablePlayerInfo p = storedPlayer();
    // Coin = 5, then a string whose length runs past the end.
    EXPECT_FALSE(platmsg::ParsePartialFromString(p, wire::hex("50 05 1a 09 61"), false));
    EXPECT_EQ(p.coin(), 5);
    EXPECT_EQ(p.seatid(), 2);
    // 0c is an end-group tag with no group open.
    EXPECT_FALSE(platmsg::ParsePartialFromString(p, wire::hex("50 05 0c"), false));
}

TEST(PartialMerge, SubMessagesMergeAndNoRequiredCheckIsMade) {
    test::Ans_Pro_GetUserInfo info;
    info.mutable_baseinfo()->set_gold(10);
    info.mutable_baseinfo()->set_nikename("n");
    info.mutable_gameinfo()->set_coin(1);
    // BaseInfo { Gold 99 } only: the rest of BaseInfo and GameInfo stay; the
    // message is still missing required fields and the merge succeeds anyway.
    ASSERT_TRUE(platmsg::ParsePartialFromString(info, wire::hex("0a 02 08 63"), false));
    // Gold is replaced inside the existing BaseInfo; the sub-message itself is not swapped for a
    // new one.
    EXPECT_EQ(info.baseinfo().gold(), 99);
    EXPECT_EQ(info.baseinfo().nikename(), "n");
    EXPECT_EQ(info.gameinfo().coin(), 1);
    EXPECT_FALSE(info.IsInitialized());
}

TEST(PartialMerge, RepeatedFieldsAppend) {
    tutorial::Ans_Pro_OnEnterTable t;
    t.add_players()->set_userid(1);
    // 3a is field 7 and 42 is field 8, each holding a two-byte player with only UserID. The new
    // player goes after the stored one, so a repeated list sent in a change grows and is not
    // replaced.
    ASSERT_TRUE(platmsg::ParsePartialFromString(t, wire::hex("3a 02 10 02 42 02 10 03"), false));
    ASSERT_EQ(t.players_size(), 2);
    EXPECT_EQ(t.players(0).userid(), 1);
    EXPECT_EQ(t.players(1).userid(), 2);
    ASSERT_EQ(t.lookers_size(), 1);
    EXPECT_EQ(t.lookers(0).userid(), 3);
}

}  // namespace
