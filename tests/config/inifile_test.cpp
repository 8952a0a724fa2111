/*
 * Checks how IniFile reads sections and items and what it writes back. The constructor loads the
 * file and the destructor saves changes, so the saving test closes an inner block before it looks
 * at the result.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "Fixture.h"
#include "core/config/IniFile.h"

namespace {

using IniFileTest = ConfigFixture;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(IniFileTest, ReadsSectionsAndItems) {
    std::string path = m_dir + "/a.ini";
    // Mixes line endings and adds spaces around the section, keys and values, all of which must be
    // trimmed. The line without an equals sign is dropped.
    std::ofstream(path) << "; comment\r\n  [main]  \r\nname =  Ann  \nnum=42\nratio = 2.5\nnoequals\n\n[other]\nname=B\n"
                           "[main]\nnum = 43\nbig = 99999999999999\n";
    IniFile ini(path);
    EXPECT_EQ(ini.GetItemString("main", "name"), "Ann");
    EXPECT_EQ(ini.GetItemInt("main", "num"), 43);  // a reopened section sets the same item
    EXPECT_EQ(ini.GetItemInt("main", "big"), 2147483647);
    EXPECT_DOUBLE_EQ(ini.GetItemDouble("main", "ratio"), 2.5);
    EXPECT_EQ(ini.GetItemString("other", "name"), "B");
    EXPECT_EQ(ini.GetItemString("main", "absent"), "");
    EXPECT_EQ(ini.FindItem("main", "noequals"), nullptr);
    EXPECT_EQ(ini.FindField("none"), nullptr);
}

TEST_F(IniFileTest, SavesOnDestructionWhenModified) {
    std::string path = m_dir + "/b.ini";
    {
        IniFile ini(path);  // missing: created empty
        EXPECT_EQ(readAll(path), "");
        ini.SetItem("s", "k", "v");
        ini.SetItem("s", "k", "w");
        ini.NewItem("t", "x", "1");
    }
    // The second SetItem on k overwrote v with w, and sections are written in the order they were
    // added.
    EXPECT_EQ(readAll(path), "[s]\nk = w\n\n[t]\nx = 1\n\n");
    IniFile again(path);
    EXPECT_EQ(again.GetItemString("s", "k"), "w");
}

}  // namespace
