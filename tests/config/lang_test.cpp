/*
 * Checks the text table that LangUtil loads from tips.xml and how it fills numbered placeholders.
 * The fixture writes the file before a test creates a LangUtil, because the constructor parses it.
 * Lookups by id then return the text, filled in when a format and arguments are given.
 */
#include <string>

#include "Fixture.h"
#include "core/config/LangUtil.h"

namespace {

const char* kTips = R"(<?xml version="1.0" encoding="UTF-8"?>
<tips>
  <tipstr id="pay" str="Pay {1}, get {2}"/>
  <tipstr id="swap" str="{2} and {1}"/>
  <tipstr id="twice" str="{1}{1}"/>
  <tipstr id="won" str="{1} won {2} coins"/>
  <tipstr id="three" str="{1}-{2}-{3}"/>
  <tipstr id="plain" str="Hello &amp; welcome"/>
  <tipstr id="dup" str="first"/>
  <tipstr id="dup" str="second"/>
  <other id="ignored" str="x"/>
  <tipstr id="nostr"/>
  <tipstr id="zh" str="&#x4E2D;{1}"/>
</tips>)";

class LangTest : public ConfigFixture {
protected:
    void SetUp() override {
        // The base SetUp has to run first, as it creates the directory that writeResource writes
        // to.
        ConfigFixture::SetUp();
        writeResource("tips.xml", kTips);
    }
};

TEST_F(LangTest, LooksUpTexts) {
    LangUtil lang;
    EXPECT_TRUE(logged("parse file: tips.xml"));
    EXPECT_EQ(lang.getStr("plain"), "Hello & welcome");
    EXPECT_EQ(lang.getStr("dup"), "second");
    EXPECT_EQ(lang.getStr("ignored"), "");
    EXPECT_EQ(lang.getStr("nostr"), "");
    EXPECT_EQ(lang.getStr("absent"), "");
}

TEST_F(LangTest, FillsPlaceholders) {
    LangUtil lang;
    std::string nick = "Bob";
    // Conversion number n in the format supplies the text for {n}, wherever that stands in the
    // template. With %d%x%d and 1, 2, 3, the unknown %x uses up the 2 and leaves {2} empty, which
    // gives 1--3. Each placeholder is filled once, so a second {1} stays as it is.
    struct Case {
        std::string got, want;
    } cases[] = {
        {lang.getStr("pay", "%d%d", 6, 60000), "Pay 6, get 60000"},
        {lang.getStr("swap", "%s%s", "A", "B"), "B and A"},
        {lang.getStr("twice", "%d", 5), "5{1}"},
        {lang.getStr("pay", "%S%d", 7), "Pay , get 7"},
        {lang.getStr("won", "%s%d", nick, 300), "Bob won 300 coins"},
        {lang.getStr("three", "%d,%d", 1, 2), "1-2-{3}"},                  // beyond the conversions: kept
        {lang.getStr("three", "%d%x%d", 1, 2, 3), "1--3"},                 // unknown conversion eats an argument
        {lang.getStr("three", "%d%d%d", 1), "1--"},                        // too few arguments render empty
        {lang.getStr("won", "%s%d", static_cast<const char*>(nullptr), 1), " won 1 coins"},
        {lang.getStr("absent", "%d", 1), ""},
        {lang.getStr("zh", "%d", -12), "\xe4\xb8\xad-12"},
        {lang.getStr("pay", "%d%", 1, 2), "Pay 1, get "},                  // a trailing '%'
        {lang.getStr("pay", "%lld%d", 1LL << 40, 2), "Pay , get 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(LangTest, ArgumentIsNotFilledAgain) {
    LangUtil lang;
    std::string longNick(5000, 'n');
    // The text put in for {1} looks like a placeholder itself. It must stay as it is, with 300
    // going to the template's own {2}.
    EXPECT_EQ(lang.getStr("won", "%s%d", "{2}", 300), "{2} won 300 coins");
    EXPECT_EQ(lang.getStr("swap", "%s%s", "{2}", "{1}"), "{1} and {2}");
    EXPECT_EQ(lang.getStr("won", "%s%d", longNick, 1), longNick + " won 1 coins");  // no length cut
}

TEST_F(LangTest, ReplaceStrFirstOccurrenceOnly) {
    EXPECT_EQ(LangUtil::replaceStr("a{1}b{1}", "{1}", "X"), "aXb{1}");
    EXPECT_EQ(LangUtil::replaceStr("ab", "{1}", "X"), "ab");
    // A null replacement counts as empty text, so the placeholder is simply removed.
    EXPECT_EQ(LangUtil::replaceStr("a{1}", "{1}", nullptr), "a");
}

TEST_F(LangTest, BadOrMissingFileLeavesEmptyTable) {
    LangUtil lang;
    writeResource("broken.xml", "<tips><tipstr id=\"pay\" str=\"x\"></tips");
    lang.addFile("broken.xml");
    EXPECT_TRUE(logged("parse tips xml error"));
    EXPECT_EQ(lang.getStr("pay"), "");
    EXPECT_EQ(lang.getStr("pay", "%d%d", 1, 2), "");

    // Loads a good table first, so the empty result below is due to the missing file.
    lang.addFile("tips.xml");
    lang.addFile("missing.xml");  // replaces, does not add
    EXPECT_EQ(lang.getStr("plain"), "");
}

}  // namespace
