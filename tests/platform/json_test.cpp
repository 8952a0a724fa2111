// The JSON texts exchanged with the Java side.
#include <gtest/gtest.h>

#include <climits>

#include "core/platform/PlatJson.h"
#include "tests/platform/PlatFixture.h"

// Checks the platjson functions directly, with no bridge or queue. The readers fill a record
// passed by reference and return whether the text was a JSON object; a missing field or one of the
// wrong type is no failure and reads as a default. The payment writers are checked mostly by
// parsing their output back, so the order of fields does not matter there. The last test covers
// the masking of the login key in log texts.
TEST(PlatJson, LoginTextFieldsAndTypes) {
    struct Case {
        const char* text;
        int userId, time, icon;
        bool sex;
        const char* key;
    };
    // The login text carries userId and icon as texts but time as a number. Values out of range
    // stop at the int limits: "99999999999" gives INT_MAX and -1e12 gives INT_MIN. A text is read
    // up to its first non-digit, so "12abc" gives 12.
    const Case cases[] = {
        {R"({"userId":"123","time":1.9,"icon":"7","gender":"M","key":"k"})", 123, 1, 7, true, "k"},
        {R"({"userId":"-5","gender":"F"})", -5, 0, 0, false, ""},
        {R"({})", 0, 0, 0, true, ""},  // missing: zero, empty, and male
        // Wrong types read as missing.
        {R"({"userId":123,"time":"5","icon":7,"gender":0,"key":5})", 0, 0, 0, true, ""},
        {R"({"userId":"99999999999","time":1e12})", INT_MAX, INT_MAX, 0, true, ""},
        {R"({"time":-1e12,"userId":"12abc"})", 12, INT_MIN, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlatUserInfo info;
        // Set beforehand to show that readLogin fills in its own fields and leaves the rest of the
        // record alone.
        info.loginName = "kept";
        info.loginKind = 4;
        ASSERT_TRUE(platjson::readLogin(c.text, info));
        EXPECT_EQ(info.userId, c.userId);
        EXPECT_EQ(info.time, c.time);
        EXPECT_EQ(info.icon, c.icon);
        EXPECT_EQ(info.sex, c.sex);
        EXPECT_EQ(info.key, c.key);
        EXPECT_TRUE(info.isNewUser);
        EXPECT_EQ(info.loginName, "kept");  // not a login-text field
        EXPECT_EQ(info.loginKind, 4);
    }
}

TEST(PlatJson, TextsThatAreNotAnObjectDoNotParse) {
    // Nesting this deep must come back as an ordinary false, not as an exception or a stack
    // overflow.
    std::string deep(5000, '[');
    for (const std::string& text : {std::string(""), std::string("null"), std::string("[1]"), std::string("\"x\""),
                                    std::string("5"), std::string("{\"userId\":"), std::string("{} x"), deep}) {
        PlatUserInfo info;
        PayBackInfo pay;
        platjson::DataMessage data;
        EXPECT_FALSE(platjson::readLogin(text, info)) << text.substr(0, 20);
        EXPECT_FALSE(platjson::readPayBack(text, pay));
        EXPECT_FALSE(platjson::readDataMessage(text, data));
        // -1 is the value of a fresh record, so a failed read has not touched the user id.
        EXPECT_EQ(info.userId, -1);
    }
}

TEST(PlatJson, PayAnswerReadsNumbersAndName) {
    PayBackInfo pay;
    // A newline after the object is accepted, unlike the "{} x" above, and 2.0 passes as the whole
    // number 2.
    ASSERT_TRUE(platjson::readPayBack(R"({"goodsid":7,"goodscount":2.0,"goodsname":"金币"})" "\n", pay));
    EXPECT_EQ(pay.goodsId, 7);
    EXPECT_EQ(pay.goodsCount, 2);
    EXPECT_EQ(pay.goodsName, "金币");
    // Reuses the filled record on purpose: the wrong types must reset 7 and the name to 0 and
    // empty, not leave the earlier answer standing.
    ASSERT_TRUE(platjson::readPayBack(R"({"goodsid":"7","goodsname":1})", pay));
    EXPECT_EQ(pay.goodsId, 0);
    EXPECT_EQ(pay.goodsName, "");
}

TEST(PlatJson, TheTwoPaymentShapes) {
    ItemInfo item;
    // The quotes in the name check that it is escaped on writing.
    item.name = "gold \"60\"";
    item.price = 6;
    item.preprice = 8.5f;
    item.desc = "d";
    item.file = "f.png";
    item.coin = 60;
    item.goodtype = 1;
    item.flag = 2;
    std::string plain = platjson::payRequest(7, 2, item, 5, 100);
    std::string dialog = platjson::dialogPayRequest(7, 2, item, 100, "note");
    EXPECT_EQ(plain.back(), '\n');
    EXPECT_EQ(plain.find('\n'), plain.size() - 1);  // compact
    Json::Value p = parseJson(plain), d = parseJson(dialog);
    // The two shapes differ in three places: the plain one has goodsid as a number, a gameid and
    // an empty note; the dialog one has goodsid as a text, no gameid and the caller's note.
    EXPECT_TRUE(p["goodsid"].isInt());
    EXPECT_EQ(p["goodsid"].asInt(), 7);
    EXPECT_EQ(p["gameid"].asInt(), 5);
    EXPECT_EQ(p["note"].asString(), "");
    EXPECT_TRUE(d["goodsid"].isString());
    EXPECT_EQ(d["goodsid"].asString(), "7");
    EXPECT_FALSE(d.isMember("gameid"));
    EXPECT_EQ(d["note"].asString(), "note");
    for (const Json::Value* v : {&p, &d}) {
        EXPECT_EQ((*v)["goodscount"].asInt(), 2);
        EXPECT_EQ((*v)["goodsname"].asString(), "gold \"60\"");
        EXPECT_DOUBLE_EQ((*v)["price"].asDouble(), 6.0);
        EXPECT_DOUBLE_EQ((*v)["preprice"].asDouble(), 8.5);
        EXPECT_EQ((*v)["goodsdesc"].asString(), "d");
        EXPECT_EQ((*v)["goodsfile"].asString(), "f.png");
        EXPECT_EQ((*v)["coin"].asInt(), 60);
        EXPECT_EQ((*v)["goodtype"].asInt(), 1);
        EXPECT_EQ((*v)["flag"].asInt(), 2);
        EXPECT_EQ((*v)["userid"].asInt(), 100);
    }
    // A long id must be written out digit by digit, without grouping or an exponent.
    EXPECT_EQ(parseJson(platjson::dialogPayRequest(123456789, 1, item, 1, ""))["goodsid"].asString(), "123456789");
}

TEST(PlatJson, VerifyAnswer) {
    int ret = 0;
    PlatUserInfo info;
    // Set so that the check below can tell a replaced record from one that was merely filled in.
    info.flag = true;
    ASSERT_TRUE(platjson::readVerify(R"({"ret":"0","userId":"8","LoginName":"ln","PlatID":"p","time":3})", ret, info));
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(info.userId, 8);
    EXPECT_EQ(info.loginName, "ln");
    EXPECT_EQ(info.platId, "p");
    EXPECT_EQ(info.time, 3);
    EXPECT_FALSE(info.flag);  // a fresh record
    // True only means that the text parsed; the verdict is in ret. With -2 the record stays as it
    // was, so userId is still 8 and not 9.
    ASSERT_TRUE(platjson::readVerify(R"({"ret":"-2","userId":"9"})", ret, info));
    EXPECT_EQ(ret, -2);
    EXPECT_EQ(info.userId, 8);
}

TEST(PlatJson, RedactForLog) {
    EXPECT_EQ(platjson::redactForLog(R"({"key":"s3cret","userId":"1"})"), R"({"key":"***","userId":"1"})");
    EXPECT_EQ(platjson::redactForLog(R"({"userId":"1"})"), R"({"userId":"1"})");
    // Not an object, so masking cannot depend on the text being valid JSON.
    EXPECT_EQ(platjson::redactForLog(R"("key":"s3cret")").find("s3cret"), std::string::npos);
}
