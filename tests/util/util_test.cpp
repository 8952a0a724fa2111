/*
 * Pins down the text, time and random helpers, mostly with tables of input and expected result.
 * The string cases cover bytes outside ASCII, empty input and full buffers, where cutting text
 * goes wrong most easily. The time checks freeze the engine clock at a known moment and hand it
 * back to the wall clock afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/util/Util.h"
#include "engine/Clock.h"

namespace {

// int2string keeps at most 8 characters, the sign included, so -12345678 loses its last digit;
// llong2string keeps 18. int2decimal gives every digit. int2Coin groups by thousands and pads
// inner groups (1005 becomes 1,005), but leaves negative numbers ungrouped.
TEST(Util, NumberTexts) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {int2string(0), "0"},
        {int2string(-5), "-5"},
        {int2string(12345678), "12345678"},
        {int2string(123456789), "12345678"},
        {int2string(2147483647), "21474836"},
        {int2string(-1234567), "-1234567"},
        {int2string(-12345678), "-1234567"},
        {llong2string(1234567890123LL), "1234567890123"},
        {llong2string(9223372036854775807LL), "922337203685477580"},
        {int2decimal(123456789), "123456789"},
        {int2decimal(-2147483648LL), "-2147483648"},
        {int2decimal(9223372036854775807LL), "9223372036854775807"},
        {int2Coin(0), "0"},
        {int2Coin(999), "999"},
        {int2Coin(1000), "1,000"},
        {int2Coin(1005), "1,005"},
        {int2Coin(1050), "1,050"},
        {int2Coin(1234567), "1,234,567"},
        {int2Coin(2147483647), "2,147,483,647"},
        {int2Coin(-5000), "-5000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Trimming removes spaces only, so tabs stay. Upper-casing changes only a to z and leaves the
// bytes of multi-byte characters alone.
TEST(Util, TrimAndCase) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {rtrim("ab c  "), "ab c"},
        {rtrim("ab"), "ab"},
        {rtrim("ab\t"), "ab\t"},
        {rtrim("   "), ""},
        {rtrim(""), ""},
        {ltrim("  ab  "), "ab  "},
        {ltrim("\tab"), "\tab"},
        {ltrim("   "), ""},
        {ltrim(""), ""},
        {lowToUpper("abz-AZ\xc3\xa9"), "ABZ-AZ\xc3\xa9"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The length is told from the first byte alone. A stray continuation byte counts as 1, so a scan
// that steps by this result still moves on.
TEST(Util, BytesOfWord) {
    EXPECT_EQ(bytesOfWord('A'), 1);
    EXPECT_EQ(bytesOfWord('\xc3'), 2);
    EXPECT_EQ(bytesOfWord("\xe4\xb8\xad"[0]), 3);
    EXPECT_EQ(bytesOfWord('\xf0'), 4);
    EXPECT_EQ(bytesOfWord('\xff'), 8);
    EXPECT_EQ(bytesOfWord('\x80'), 1);  // continuation byte
}

// The number of pieces is one more than the number of separators, so empty text gives one empty
// piece and a trailing separator adds one. A longer separator is matched as a whole.
TEST(Util, SplitToVector) {
    struct Case {
        const char* source;
        const char* sep;
        std::vector<std::string> want;
    } cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {"a,", ",", {"a", ""}},
        {",,", ",", {"", "", ""}},
        {"x@!@y@!@", "@!@", {"x", "y", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        splitToVector(c.source, got, c.sep);
        EXPECT_EQ(got, c.want) << c.source;
    }
    // Appends, and a long piece is kept whole.
    std::vector<std::string> list{"keep"};
    std::string longPiece(5000, 'x');
    splitToVector((longPiece + ";y").c_str(), list, ";");
    // Stops the test if the size is wrong, since list[1] is read next.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], longPiece);
}

const std::string kZhong = "\xe4\xb8\xad";  // one three-byte character

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The rows of width 4 fit a count of 1 for an ASCII letter and 2 for a three-byte character, with
// another character taken only while the count is below 7. That lets through seven letters, four
// wide characters, or three wide ones and a letter. The suffix is added only when something was
// cut.
TEST(Util, SplitHeadString) {
    struct Case {
        std::string source;
        unsigned width;
        std::string want;
    } cases[] = {
        {"abcdefg", 4, "abcdefg"},
        {"abcdefgh", 4, "abcdefg..."},
        {repeat(kZhong, 4), 4, repeat(kZhong, 4)},
        {repeat(kZhong, 5), 4, repeat(kZhong, 4) + "..."},
        {repeat(kZhong, 3) + "ab", 4, repeat(kZhong, 3) + "a..."},
        {"", 4, ""},
        {"ab", 0, "..."},
        // Far beyond the old 128-byte buffer: still cut.
        {repeat(kZhong, 100), 60, repeat(kZhong, 60) + "..."},
        // A separator-like text inside a nickname is not a cut.
        {"a@!@b", 10, "a@!@b"},
        {"ab@!@cdefgh", 4, "ab@!@cd..."},
        // A character cut short at the end of the text does not read past it.
        {"ab\xe4", 10, "ab\xe4"},
    };
    for (const Case& c : cases) EXPECT_EQ(splitHeadString(c.source.c_str(), c.width, "..."), c.want) << c.source;
    // Null gives a single space, not an empty string.
    EXPECT_EQ(splitHeadString(nullptr, 4, "..."), " ");
}

TEST(Util, SplitLongString) {
    char out[64];
    // Lines are filled by the same measure as above: seven letters or four wide characters at
    // width 4.
    splitLongString("abcdefghijklmno", out, sizeof out, 4, "|");
    EXPECT_STREQ(out, "abcdefg|hijklmn|o");
    splitLongString(repeat(kZhong, 5).c_str(), out, sizeof out, 4, "|");
    EXPECT_EQ(std::string(out), repeat(kZhong, 4) + "|" + kZhong);
    // Buffer fills: cut at a character boundary, always terminated.
    char small[8];
    // The filler makes a missing terminator visible. Of the 8 bytes 7 are usable, so two
    // three-byte characters fit (6 bytes) and the third is left out whole.
    std::memset(small, 'Z', sizeof small);
    splitLongString(repeat(kZhong, 3).c_str(), small, sizeof small, 10, "|");
    EXPECT_EQ(std::string(small), repeat(kZhong, 2));
    splitLongString("abcdefgh", small, sizeof small, 4, "|");
    EXPECT_STREQ(small, "abcdefg");  // separator does not fit
}

TEST(Util, TimeFromEngineClock) {
    // The clock is set in microseconds: dividing by 1000000 gives the seconds and by 1000 the
    // milliseconds, both rounded down.
    eng::Clock::set(1700000000123456LL);
    EXPECT_EQ(gettime(), 1700000000);
    EXPECT_EQ(getCurrentTime(), 1700000000123LL);
    eng::Clock::resetToWallClock();

    // The expected texts are in UTC, so the zone is fixed and tzset() makes the C library take it
    // up.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(time2str(0), "1970-01-01 00:00:00");
    EXPECT_EQ(time2str(1700000000), "2023-11-14 22:13:20");
    eng::Clock::set(1700000000LL * 1000000);
    EXPECT_EQ(getHourMinute(), "22:13");
    eng::Clock::resetToWallClock();
}

TEST(Util, RandomStaysInRange) {
    for (int i = 0; i < 1000; ++i) {
        double r = random(2.0, 5.0);
        EXPECT_GE(r, 2.0);
        EXPECT_LT(r, 5.0);
    }
}

}  // namespace
