// Text conversion between UTF-8 and the JVM's UTF-16.
#include <gtest/gtest.h>

#include "engine/JniHelper.h"

using eng::JniHelper;

TEST(JniText, Utf8ToUtf16ReplacesBrokenSequences) {
    struct Case {
        const char* what;
        std::string in;
        std::u16string out;
    };
    // Each byte that can't be part of a character becomes its own U+FFFD, so ED A0 80 gives three.
    // A valid start that is merely cut off, such as E2 82, gives one. The explicit length 3 keeps
    // the text after the NUL.
    const Case cases[] = {
        {"ascii", "ab", u"ab"},
        {"emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"cjk", "\xE6\x98\xB5", u"\u6635"},
        {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"bad lead", "a\xFF" "b", u"a\uFFFDb"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"truncated", "\xE2\x82", u"\uFFFD"},
        {"truncated then ascii", "\xE2\x82" "a", u"\uFFFDa"},
        {"surrogate encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lone continuation", "\x80", u"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(JniHelper::utf8ToUtf16(c.in), c.out) << c.what;
}

TEST(JniText, Utf16ToUtf8PairsSurrogates) {
    std::u16string emoji = u"x\U0001F600y";
    EXPECT_EQ(JniHelper::utf16ToUtf8(emoji.data(), emoji.size()), "x\xF0\x9F\x98\x80y");
    // D83D is followed by "b" and DE00 has no high half before it, so both are replaced.
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDE00};
    EXPECT_EQ(JniHelper::utf16ToUtf8(lone, 4), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    const char16_t tail[] = {0xD83D};
    EXPECT_EQ(JniHelper::utf16ToUtf8(tail, 1), "\xEF\xBF\xBD");
    // A null pointer gives an empty text even with a length of 3; nothing is read.
    EXPECT_EQ(JniHelper::utf16ToUtf8(nullptr, 3), "");
}
