// Request builders against hand-written bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game.pb.h"
#include "core/manager/GameServerRequests.h"

namespace {

// Each int is cast to one char, so values above 0x7F such as 0xAC can be listed without a
// narrowing error. Zero bytes are kept too, because the string grows by push_back and does not
// stop at a terminator.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}

// Varint of -1 as an int32 field value: ten bytes.
const std::initializer_list<int> kMinusOne = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};

// The tag is written as a single byte, so this fits field numbers 1 to 15. For example 0x18 is
// field 3 with the varint wire type, giving eleven bytes in total.
std::string withMinusOne(int tag) {
    std::string s(1, static_cast<char>(tag));
    return s + bytes(kMinusOne);
}

// The body is compared as raw bytes, so a field that is missing, extra or out of order fails even
// if it would parse to the same message. EXPECT is used so that one wrong header value does not
// hide the others.
void expectRequest(const GSRequest& r, int cmdId, int param, int bodyFlag, const std::string& body) {
    EXPECT_EQ(r.cmdId, cmdId);
    EXPECT_EQ(r.param, param);
    EXPECT_EQ(r.bodyFlag, bodyFlag);
    EXPECT_EQ(r.body, body) << "command " << cmdId;
}

TEST(Requests, LoginCarriesTheAccountAndWritesTheIconInFullDecimal) {
    PlatUserInfo account;
    account.userId = 300;
    account.time = 1000;
    account.key = "k";
    account.isNewUser = true;
    account.accountName = "Al";
    account.icon = 1234567;
    account.sex = true;
    account.imei = "IM";
    account.channelId = "ch";
    GSRequest r = gsreq::accountLogin(0, 3, account, "pf");
    // A tag byte is the field number times 8 plus the wire type. Varints hold seven bits per byte,
    // lowest first: 300 is 0xAC 0x02 (44 + 2 * 128) and 1000 is 0xE8 0x07 (104 + 7 * 128). The
    // icon is the length-prefixed text after 0x32, seven digits long, not a varint.
    std::string expected = bytes({0x08, 0xAC, 0x02, 0x10, 0xE8, 0x07, 0x1A, 0x01, 'k', 0x20, 0x01,
                                  0x2A, 0x02, 'A', 'l', 0x32, 0x07, '1', '2', '3', '4', '5', '6', '7',
                                  0x3A, 0x02, 'p', 'f', 0x40, 0x01, 0x48, 0x03, 0x52, 0x02, 'I', 'M',
                                  0x5A, 0x02, 'c', 'h'});
    expectRequest(r, 100, 0, GS_BODY_MESSAGE, expected);
}

TEST(Requests, TableRequests) {
    // Quick start: room, table and seat -1.
    expectRequest(gsreq::reqEnterTable(5, -1, -1, -1, 2), 200, 5, GS_BODY_MESSAGE,
                  withMinusOne(0x08) + withMinusOne(0x10) + withMinusOne(0x18) + bytes({0x20, 0x02}));
    // The first argument, 6, travels as the param beside the body; the body itself holds only 4, 9
    // and the text with its length.
    expectRequest(gsreq::reqSendChat(6, 4, 9, "hi"), 202, 6, GS_BODY_MESSAGE,
                  bytes({0x08, 0x04, 0x10, 0x09, 0x1A, 0x02, 'h', 'i'}));
    expectRequest(gsreq::reqSitDown(0, 4, 9, 2), 203, 0, GS_BODY_MESSAGE, bytes({0x08, 0x04, 0x10, 0x09, 0x18, 0x02}));
    // IsForce stays unset.
    expectRequest(gsreq::reqLeaveTable(0, 4, 9), 207, 0, GS_BODY_MESSAGE, bytes({0x08, 0x04, 0x10, 0x09}));
    expectRequest(gsreq::reqTrustee(4, 9, true), 217, 0, GS_BODY_MESSAGE, bytes({0x08, 0x04, 0x10, 0x09, 0x18, 0x01}));
    // Unlike the requests above, the leading 3 is the first body field and the param stays 0.
    expectRequest(gsreq::reqChangeDesk(3, 2, -1, -1), 221, 0, GS_BODY_MESSAGE,
                  bytes({0x08, 0x03, 0x10, 0x02}) + withMinusOne(0x18) + withMinusOne(0x20));
    // An empty body here still goes with the message flag, unlike the requests that use
    // GS_BODY_EMPTY.
    expectRequest(gsreq::reqSceneCount(), 216, 0, GS_BODY_MESSAGE, "");
}

TEST(Requests, PrepareSends208Then319WithTheSameBodyAndParam) {
    std::vector<GSRequest> r = gsreq::reqPrepare(8, 3, 7);
    // This has to be an ASSERT, because the indexing below would be undefined on a shorter vector.
    ASSERT_EQ(r.size(), 2u);
    expectRequest(r[0], 208, 8, GS_BODY_MESSAGE, bytes({0x08, 0x03, 0x10, 0x07}));
    expectRequest(r[1], 319, 8, GS_BODY_MESSAGE, bytes({0x08, 0x03, 0x10, 0x07}));
}

// The ids are written as a repeated field without packing, so each one has its own 0x08 tag: a
// count of 2 gives 08 07 08 09. A count of 100 stops after the three ids, and zero or a negative
// count writes none.
TEST(Requests, MailDeleteClampsTheCountToTheList) {
    const std::vector<int> ids = {7, 9, 11};
    struct Case {
        int count;
        std::string body;
    } cases[] = {
        {2, bytes({0x08, 0x07, 0x08, 0x09})},
        {3, bytes({0x08, 0x07, 0x08, 0x09, 0x08, 0x0B})},
        {100, bytes({0x08, 0x07, 0x08, 0x09, 0x08, 0x0B})},
        {0, ""},
        {-4, ""},
    };
    for (const Case& c : cases) expectRequest(gsreq::reqDelMail(ids, c.count), 132, 0, GS_BODY_MESSAGE, c.body);
    // With an empty list even a positive count must yield an empty body instead of reading past
    // the end.
    expectRequest(gsreq::reqDelMail({}, 5), 132, 0, GS_BODY_MESSAGE, "");
}

TEST(Requests, MatchRankAndFareRequestsCarryTheGameId) {
    expectRequest(gsreq::reqMatchApply(1, 10), 200001, 0, GS_BODY_MESSAGE, bytes({0x08, 0x01, 0x10, 0x0A}));
    expectRequest(gsreq::reqMatchCancle(1, 10), 200002, 0, GS_BODY_MESSAGE, bytes({0x08, 0x01, 0x10, 0x0A}));
    // The zero third argument is still written, as 18 00, so the field counts as present for the
    // receiver.
    expectRequest(gsreq::reqMatchPlayers(1, 10, 0), 200007, 0, GS_BODY_MESSAGE,
                  bytes({0x08, 0x01, 0x10, 0x0A, 0x18, 0x00}));
    expectRequest(gsreq::reqMatchCfg(1), 200011, 0, GS_BODY_MESSAGE, bytes({0x08, 0x01}));
    expectRequest(gsreq::reqMyRank(3, 300), 100020, 0, GS_BODY_MESSAGE, bytes({0x08, 0x03, 0x10, 0xAC, 0x02}));
    // The empty string is sent as a present field of length zero (12 00), and the single argument
    // 5 fills both field 3 and field 4.
    expectRequest(gsreq::reqApllyFare(3, "", 5), 100002, 0, GS_BODY_MESSAGE,
                  bytes({0x08, 0x03, 0x12, 0x00, 0x18, 0x05, 0x20, 0x05}));
    expectRequest(gsreq::reqGetTimeLimitProp(3, 9), 141, 0, GS_BODY_MESSAGE, bytes({0x08, 0x03, 0x10, 0x09}));
}

TEST(Requests, EmptyAndOptionBodies) {
    // Body flag 1 with nothing after the header.
    for (const GSRequest& r : {gsreq::reqAchieve(4), gsreq::reqCardTask(), gsreq::reqMailCount(), gsreq::reqFirst7Day()}) {
        EXPECT_EQ(r.bodyFlag, GS_BODY_EMPTY) << r.cmdId;
        EXPECT_TRUE(r.body.empty()) << r.cmdId;
    }
    EXPECT_EQ(gsreq::reqAchieve(4).param, 4);
    // Option 0 is written: the two bytes 08 00.
    expectRequest(gsreq::reqTimeGift(4), 118, 4, GS_BODY_MESSAGE, bytes({0x08, 0x00}));
    expectRequest(gsreq::getTimeGift(0), 117, 0, GS_BODY_MESSAGE, bytes({0x08, 0x00}));
    // The argument 2 goes out as the param, while the option in the body stays 0.
    expectRequest(gsreq::reqGameTask(2), 115, 2, GS_BODY_MESSAGE, bytes({0x08, 0x00}));
    expectRequest(gsreq::heartBeat(), 105, 0, GS_BODY_MESSAGE, bytes({0x08, 0x00}));
    // Messages without fields serialise to nothing but keep body flag 2.
    expectRequest(gsreq::reqPropList(), 108, 0, GS_BODY_MESSAGE, "");
}

// The envelope is serialised unchanged and 9 goes into the param, apart from the envelope's own
// ids. The command 1100 takes two varint bytes, 0xCC 0x08 (76 + 8 * 128).
TEST(Requests, GameMessageIsTheEnvelopeAsGiven) {
    tutorial::Pro_GameMsg envelope;
    envelope.set_roomid(3);
    envelope.set_tableid(7);
    envelope.set_gamecmdid(1100);
    envelope.set_parambytes("ab");
    expectRequest(gsreq::sendGameMessage(9, envelope), 302, 9, GS_BODY_MESSAGE,
                  bytes({0x08, 0x03, 0x10, 0x07, 0x18, 0xCC, 0x08, 0x22, 0x02, 'a', 'b'}));
}

}  // namespace
