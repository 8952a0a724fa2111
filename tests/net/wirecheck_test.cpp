// The wire check of reply bodies against the generated layouts: every answer
// it gives must be the strict parse's (ParsePartialFromArray and
// IsInitialized), on hand-made edge bodies and on random ones.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Core/platmsg/PlatmsgWire.h"
#include "First7DayGiving.pb.h"
#include "Rsp_MailsCount.pb.h"
#include "Table.pb.h"
#include "User.pb.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerHandlers.h"
#include "core/net/WireCheck.h"

namespace {

using google::protobuf::MessageLite;

// Wire bytes, written here from the encoding rules.
std::string varint(uint64_t v) {
    std::string s;
    // Each byte carries seven bits, lowest first, and its high bit says that more follow: 300
    // becomes AC 02. Zero skips the loop and still yields the one byte 00.
    while (v >= 0x80) {
        s += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    s += static_cast<char>(v);
    return s;
}
// The field number sits above the three bits of the wire type, so key(2, 2) is the single byte
// 0x12.
std::string key(uint32_t number, int wire) { return varint((uint64_t(number) << 3) | static_cast<uint32_t>(wire)); }
std::string num(uint32_t number, uint64_t v) { return key(number, 0) + varint(v); }
std::string len(uint32_t number, const std::string& body) { return key(number, 2) + varint(body.size()) + body; }
// A group has no length; it ends only at the end-group key (wire type 4) that repeats its own
// number.
std::string group(uint32_t number, const std::string& inner) { return key(number, 3) + inner + key(number, 4); }
// Wraps from the inside out, so depth 2 gives two start keys and then two end keys. The parse
// accepts 100 levels, and a nested message uses up one of them, which is why the cases try 100 and
// 101 groups at the top but 99 and 100 inside a nested message.
std::string nestedGroups(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s = group(9, s);
    return s;
}

// The partial parse fails only on malformed bytes and says nothing of missing required fields, so
// IsInitialized has to be asked as well. Each call parses into a new message, so no field set by
// an earlier body can make a later one look complete.
bool strictParse(const MessageLite& prototype, const std::string& body) {
    std::unique_ptr<MessageLite> m(prototype.New());
    return m->ParsePartialFromArray(body.data(), static_cast<int>(body.size())) && m->IsInitialized();
}

// The null test follows the EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value. A missing table fails the test even where kUnsure is the expected answer.
wirecheck::Result checkAs(const MessageLite& prototype, const std::string& body) {
    const wirecheck::Message* type = platmsg::wireMessage(prototype.GetTypeName());
    EXPECT_NE(nullptr, type) << prototype.GetTypeName();
    if (!type) return wirecheck::kUnsure;
    return wirecheck::check(*type, body.data(), static_cast<int>(body.size()));
}

// Ans_Login: required int32 Ret = 1, required string RetMsg = 2, optional int32 Time = 3.
const std::string kLogin = num(1, 0) + len(2, "ok");

// The type is a borrowed pointer to a prototype that is a local of the test, so it must outlive
// the list of cases.
struct Case {
    const char* what;
    const MessageLite* type;
    std::string body;
    wirecheck::Result expected;
};

TEST(WireCheck, EdgeBodiesGetTheStrictParsesAnswer) {
    const test::Ans_Login login;
    const test::Ans_Pro_GetUserInfo userInfo;         // required singular messages
    const tutorial::Rsp_MailsCountMsg mailCounts;     // repeated messages with required fields
    const act::UserGivingJedisMsg days;               // repeated int32, two required int64
    // Both required fields of the days message, added to each of its bodies so that field 1 alone
    // decides the answer.
    const std::string kDays = num(3, 1) + num(4, 2);
    const tutorial::Ans_TablePlayerInfo player;       // nothing required
    test::Ans_BaseInfo base;
    base.set_gold(1);
    base.set_nikename("n");
    base.set_picurl("p");
    base.set_loginnum(2);
    base.set_loginip(3);
    base.set_lastlogintime(4);
    base.set_createtime(5);
    // The partial form writes whatever is set without insisting on required fields; the
    // ASSERT_TRUE below is what proves that the seven setters cover them all.
    const std::string baseBody = base.SerializePartialAsString();
    std::string gameBody;
    for (uint32_t n = 1; n <= 10; ++n) gameBody += num(n, n);
    ASSERT_TRUE(base.IsInitialized());
    const std::string userInfoBody = len(1, baseBody) + len(2, gameBody);
    // The two halves carry fields 1 to 3 and 4 to 7, so together they hold each of the seven
    // fields once.
    std::string halfBase = num(1, 1) + len(2, "n") + len(3, "p");
    std::string otherHalf = num(4, 2) + num(5, 3) + num(6, 4) + num(7, 5);
    const std::string mailCount = num(1, 1) + num(2, 5);
    using wirecheck::kInvalid;
    using wirecheck::kUnsure;
    using wirecheck::kValid;

    // Some bodies turn on exact byte counts. The six-byte tag decodes to 8, the ordinary key of
    // field 1, and is refused for its length alone. The five-byte length is a padded 2 and is
    // accepted, while 80 80 80 80 08 is 2147483648, one more than an int can hold. ~0 takes ten
    // bytes, the longest varint allowed. Literals that contain a zero byte are given their size,
    // since a plain C string would end there.
    const std::vector<Case> cases = {
        {"complete", &login, kLogin, kValid},
        {"empty, fields required", &login, "", kInvalid},
        {"empty, nothing required", &player, "", kValid},
        {"a required field missing", &login, num(1, 0), kInvalid},
        {"repeated fields, last wins", &login, kLogin + num(1, 7) + len(2, "again"), kValid},
        {"unknown fields of every wire type", &login,
         kLogin + num(40, 1) + key(41, 1) + std::string(8, 'x') + len(42, "abc") + key(43, 5) + "wxyz" +
             group(44, num(1, 1) + len(2, "in")),
         kValid},
        {"large field number", &login, kLogin + num(536870911, 3), kValid},
        {"field number 0", &login, kLogin + key(0, 0) + varint(1), kInvalid},
        {"tag 0", &login, kLogin + std::string(1, '\0'), kInvalid},
        {"wire type 6", &login, kLogin + key(5, 6), kInvalid},
        {"wire type 7", &login, kLogin + key(5, 7), kInvalid},
        {"a tag of six bytes", &login, kLogin + std::string("\x88\x80\x80\x80\x80\x00", 6), kInvalid},
        {"a varint of ten bytes", &login, num(1, ~uint64_t(0)) + len(2, "ok"), kValid},
        {"a varint of eleven bytes", &login, key(1, 0) + std::string(10, '\xff') + "\x01" + len(2, "ok"), kInvalid},
        {"a varint cut off", &login, len(2, "ok") + key(1, 0) + "\x80", kInvalid},
        {"fixed64 cut off", &login, kLogin + key(9, 1) + "1234567", kInvalid},
        {"fixed32 cut off", &login, kLogin + key(9, 5) + "123", kInvalid},
        {"a length past the end", &login, num(1, 0) + key(2, 2) + varint(3) + "ok", kInvalid},
        {"a length of five bytes", &login, num(1, 0) + key(2, 2) + std::string("\x82\x80\x80\x80\x00", 5) + "ok", kValid},
        {"a length of 2 GB", &login, num(1, 0) + key(2, 2) + "\x80\x80\x80\x80\x08" + "ok", kInvalid},
        {"a length cut off", &login, num(1, 0) + key(2, 2) + "\x80", kInvalid},
        {"end group at the top", &login, kLogin + key(3, 4), kInvalid},
        {"end group of another number", &login, kLogin + key(9, 3) + key(8, 4), kInvalid},
        {"a group never ended", &login, kLogin + key(9, 3) + num(1, 1), kInvalid},
        {"100 nested groups", &login, kLogin + nestedGroups(100), kValid},
        {"101 nested groups", &login, kLogin + nestedGroups(101), kInvalid},
        // A known field with another wire type is an unknown field.
        {"required int sent as bytes", &login, len(1, "zz") + len(2, "ok"), kInvalid},
        {"required string sent as a number", &login, num(1, 0) + num(2, 5), kInvalid},
        {"mismatched, then right", &login, num(2, 5) + kLogin, kValid},
        {"repeated int32, packed", &days, len(1, varint(1) + varint(300) + varint(~uint64_t(0))) + kDays, kValid},
        {"repeated int32, packed, last cut off", &days, len(1, varint(1) + "\x80") + kDays, kInvalid},
        {"repeated int32, packed, eleven-byte varint", &days, len(1, std::string(10, '\xff') + "\x01") + kDays, kInvalid},
        {"repeated int32, packed, empty", &days, len(1, "") + kDays, kValid},
        {"repeated int32, both forms", &days, num(1, 4) + len(1, varint(5)) + num(2, 6) + kDays, kValid},
        {"repeated int32 as fixed32", &days, key(1, 5) + "abcd" + kDays, kValid},
        {"nested complete", &userInfo, userInfoBody, kValid},
        {"nested required missing", &userInfo, len(2, gameBody), kInvalid},
        {"nested malformed", &userInfo, len(1, baseBody + "\x80") + len(2, gameBody), kInvalid},
        {"nested length past its parent", &userInfo, key(1, 2) + varint(baseBody.size() + 2) + baseBody, kInvalid},
        {"nested end group", &userInfo, len(1, baseBody + key(7, 4)) + len(2, gameBody), kInvalid},
        // A singular message merges its occurrences: the check leaves halves to the parse.
        {"nested halves that merge", &userInfo, len(1, halfBase) + len(1, otherHalf) + len(2, gameBody), kUnsure},
        {"nested half alone", &userInfo, len(1, halfBase) + len(2, gameBody), kUnsure},
        {"nested groups to the limit", &userInfo, len(1, baseBody + nestedGroups(99)) + len(2, gameBody),
         kValid},
        {"nested groups past the limit", &userInfo, len(1, baseBody + nestedGroups(100)) + len(2, gameBody), kInvalid},
        {"repeated elements complete", &mailCounts, len(1, mailCount) + len(1, mailCount) + num(2, 2), kValid},
        {"a repeated element incomplete", &mailCounts, len(1, mailCount) + len(1, num(1, 1)) + num(2, 2), kInvalid},
        {"a repeated element malformed", &mailCounts, len(1, mailCount + key(3, 7)) + num(2, 2), kInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool parsed = strictParse(*c.type, c.body);
        EXPECT_EQ(c.expected, checkAs(*c.type, c.body));
        // kUnsure claims nothing about the parse, so there is nothing to compare. For the other
        // answers the expectation written by hand is itself held against the parse, so a wrong
        // entry in the list can't pass merely because the check shares the mistake.
        if (c.expected != kUnsure) {
            EXPECT_EQ(c.expected == kValid, parsed);
        }
    }
}

// Random bodies for every reply type, made from its own layout (right and
// wrong wire types, nesting, missing fields) and then damaged now and then.
class RandomBodies {
public:
    // One seed gives one sequence of bodies, so a failure can be repeated. The standard leaves the
    // algorithm of uniform_int_distribution open, so another standard library may draw other
    // bodies from the same seed.
    explicit RandomBodies(uint32_t seed) : m_rng(seed) {}

    // Draws up to 12 fields by number and writes each in the form its layout asks for, or now and
    // then in some other form through unknown(). Fields come in no order and may repeat, which
    // covers last-wins, merging and repeated elements.
    std::string message(const wirecheck::Message& m, int depth) {
        std::string s;
        const int fields = pick(0, 12);
        for (int i = 0; i < fields; ++i) {
            // The upper end is inclusive, so the number can be fieldCount itself, one past the
            // table, and is then written as an unknown field.
            uint32_t number = m.fieldCount > 0 ? static_cast<uint32_t>(pick(0, static_cast<int>(m.fieldCount))) : 0;
            if (pick(0, 20) == 0) number = static_cast<uint32_t>(pick(1, 5000));
            // Field number 0 is malformed on the wire and would spoil the whole body, so it is
            // moved to 1.
            if (number == 0) number = 1;
            const wirecheck::Field* f = number < m.fieldCount ? &m.fields[number] : nullptr;
            // One known field in eleven goes through unknown() too, which picks a wire type
            // without looking at the layout and so often sends a mismatched one.
            if (!f || f->kind == wirecheck::kNone || pick(0, 10) == 0) {
                s += unknown(number, depth);
                continue;
            }
            switch (f->kind) {
                case wirecheck::kVarint:
                    // A repeated number is packed one time in four; otherwise a single element is
                    // written with its own key.
                    s += f->repeated && pick(0, 3) == 0 ? len(number, packed()) : num(number, value());
                    break;
                case wirecheck::kFixed32:
                    s += key(number, 5) + "abcd";
                    break;
                case wirecheck::kFixed64:
                    s += key(number, 1) + "abcdefgh";
                    break;
                case wirecheck::kBytes:
                    s += len(number, std::string(static_cast<size_t>(pick(0, 20)), 'b'));
                    break;
                case wirecheck::kMessage:
                    // The depth bound stops the recursion for deeply nested types: at depth 6 a
                    // nested message is sent empty, even if it has required fields.
                    s += depth < 6 ? len(number, message(*f->message, depth + 1)) : len(number, "");
                    break;
            }
        }
        // Most messages get their required fields, so valid ones are common.
        if (pick(0, 4) != 0) s += required(m, depth);
        return s;
    }

    // Overwrites, cuts off, inserts or removes at one random byte. The body may well stay valid,
    // for instance when the byte lies inside a string. An empty body is left alone, because the
    // range 0 to -1 would be undefined for the distribution.
    void damage(std::string* s) {
        if (s->empty()) return;
        const size_t at = static_cast<size_t>(pick(0, static_cast<int>(s->size()) - 1));
        switch (pick(0, 3)) {
            case 0:
                (*s)[at] = static_cast<char>(pick(0, 255));
                break;
            case 1:
                s->resize(at);
                break;
            case 2:
                s->insert(at, 1, static_cast<char>(pick(0, 255)));
                break;
            default:
                s->erase(at, 1);
                break;
        }
    }

    // Both ends are included, so pick(0, 3) == 0 holds one time in four. lo must not exceed hi.
    // All draws share one generator, so one more call anywhere changes every body after it.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

private:
    // Writes each required field once, in table order. message() appends this after its random
    // fields, so for a singular number or string the value written here is the one that wins.
    std::string required(const wirecheck::Message& m, int depth) {
        std::string s;
        for (uint32_t n = 0; n < m.fieldCount; ++n) {
            const wirecheck::Field& f = m.fields[n];
            if (f.requiredBit == wirecheck::kNotRequired) continue;
            if (f.kind == wirecheck::kMessage)
                s += len(n, depth < 6 ? message(*f.message, depth + 1) : "");
            else if (f.kind == wirecheck::kBytes)
                s += len(n, "r");
            else if (f.kind == wirecheck::kFixed32)
                s += key(n, 5) + "abcd";
            else if (f.kind == wirecheck::kFixed64)
                s += key(n, 1) + "abcdefgh";
            else
                s += num(n, value());
        }
        return s;
    }
    // One value in four is a run of 1 to 64 one bits, which reaches every varint length from one
    // byte to ten; the rest are 0 to 300 and take one or two bytes.
    uint64_t value() { return pick(0, 3) == 0 ? ~uint64_t(0) >> pick(0, 63) : static_cast<uint64_t>(pick(0, 300)); }
    // May return no elements at all; an empty packed field is valid.
    std::string packed() {
        std::string s;
        for (int i = pick(0, 4); i > 0; --i) s += varint(value());
        return s;
    }
    std::string unknown(uint32_t number, int depth) {
        switch (pick(0, 4)) {
            case 0:
                return num(number, value());
            case 1:
                return key(number, 1) + "12345678";
            case 2:
                return len(number, std::string(static_cast<size_t>(pick(0, 8)), 'u'));
            case 3:
                return key(number, 5) + "1234";
            default:
                // The group holds one more unknown field, itself perhaps a group. From depth 4 on
                // nothing is written, so random groups stay far below the limit of 100 levels.
                return depth < 4 ? group(number, unknown(static_cast<uint32_t>(pick(1, 30)), depth + 1)) : "";
        }
    }
    std::mt19937 m_rng;
};

TEST(WireCheck, RandomBodiesOfEveryReplyTypeAgreeWithTheParse) {
    RandomBodies random(20261228);
    int definite = 0, total = 0, valid = 0;
    for (int cmdId : gscmd::replyCommandIds()) {
        // The caller owns the message that getMessageLite returns; here it serves only as a
        // prototype for strictParse.
        std::unique_ptr<MessageLite> prototype(GameServer::getMessageLite(cmdId));
        ASSERT_NE(nullptr, prototype);
        const wirecheck::Message* type = platmsg::wireMessage(prototype->GetTypeName());
        ASSERT_NE(nullptr, type) << prototype->GetTypeName();
        ASSERT_EQ(0, type->unchecked) << prototype->GetTypeName();
        for (int i = 0; i < 400; ++i) {
            std::string body = random.message(*type, 0);
            // The start value is drawn once: three bodies in four stay as generated, and the rest
            // are damaged one to three times.
            for (int d = random.pick(0, 3) == 0 ? random.pick(1, 3) : 0; d > 0; --d) random.damage(&body);
            const bool parsed = strictParse(*prototype, body);
            const wirecheck::Result r = wirecheck::check(*type, body.data(), static_cast<int>(body.size()));
            ++total;
            // An unsure answer counts towards the total only, so too many of them fail the share
            // demanded below.
            if (r == wirecheck::kUnsure) continue;
            ++definite;
            valid += r == wirecheck::kValid;
            ASSERT_EQ(parsed, r == wirecheck::kValid) << "command " << cmdId << ", body of " << body.size() << " bytes";
        }
    }
    // The check is meant to answer nearly always, and both ways.
    EXPECT_GT(definite, total * 9 / 10);
    // These bounds keep the comparison from passing on one-sided input. With 4000 bodies, more
    // than 3600 must get a definite answer, and between 1001 and 3599 must be valid. With no reply
    // types at all, 0 > 0 fails the test too.
    EXPECT_GT(valid, total / 4);
    EXPECT_LT(valid, total * 9 / 10);
}

// An unknown name gives no table rather than an empty one, which would accept any well-formed
// body.
TEST(WireCheck, TypesOutsideTheTables) {
    EXPECT_EQ(nullptr, platmsg::wireMessage("tutorial.NoSuchMessage"));
    EXPECT_EQ(nullptr, platmsg::wireMessage(""));
    const wirecheck::Message* login = platmsg::wireMessage("test.Ans_Login");
    ASSERT_NE(nullptr, login);
    EXPECT_EQ(wirecheck::kInvalid, wirecheck::check(*login, nullptr, 4));
    // The bytes are a complete login, so only the negative length can make this invalid.
    EXPECT_EQ(wirecheck::kInvalid, wirecheck::check(*login, kLogin.data(), -1));
}

}  // namespace
