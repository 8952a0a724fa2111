/*
 * Checks how GameConfig combines the packaged game_config.xml with documents handed to
 * parseGameConfig, and checks the xmlutil helpers for numbers and attributes directly. A test
 * writes the packaged file first and creates the GameConfig after it, because the getters answer
 * from that file without a further call. Downloaded text then goes in through parseGameConfig, and
 * the getters show what was merged, replaced or left alone. Missing attributes are followed
 * through both the value returned and the line captured in the fixture's log.
 */
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Fixture.h"
#include "core/config/GameConfig.h"

namespace {

// The odd rows are deliberate: a note among the levels that must not count as one, a web key given
// twice, and an unknown element at the end.
const char* kPackaged = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <game gameid="27" confversion="5"/>
  <levels>
    <level point="100" level="1" levelname="Novice"/>
    <level point="300" level="2" levelname="Player"/>
    <note point="1"/>
    <level point="600" level="3" levelname="Master"/>
  </levels>
  <webs>
    <web webkey="gameconfigurl" weburl="http://cfg.example/conf/"/>
    <web webkey="recommondurl" weburl="http://old.example/rec"/>
    <web webkey="recommondurl" weburl="http://rec.example/rec"/>
    <web webkey="loginurl" weburl="http://login.example/"/>
  </webs>
  <debug switch="true" ip="10.0.0.2" port="9100"/>
  <other/>
</config>)";

// One document serves several tests, so its rows carry the edge cases: repeated ids, missing
// attributes, numbers beyond int, and goods lists that are empty or have no channel. Changing a
// row here changes what the tests below expect.
const char* kDownloaded = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <webs>
    <web webkey="recommondurl" weburl="http://rec2.example/rec"/>
    <web webkey="modifyurl" weburl="http://mod.example/m"/>
  </webs>
  <regions>
    <region senceid="1" normalpic="r1.png" touchpic="r1t.png" spacey="7.9" sencetype="2"/>
    <region senceid="2" normalpic="r2.png"/>
  </regions>
  <goods channel="1003">
    <good goodid="11" goodname="Coins" gooddesc="6 coins" goodpic="g.png" goodmoney="6.5" coin="60000" goodtype="1" flag="0" onoff="1"/>
    <good goodid="12" goodname="More" gooddesc="d" goodpic="h.png" goodmoney="12" coin="130000" goodtype="1" flag="1" onoff="1"/>
  </goods>
  <goods channel="default">
    <good goodid="21" goodname="Def" gooddesc="d" goodpic="d.png" goodmoney="1" coin="1" goodtype="1" flag="0" onoff="1"/>
  </goods>
  <goods channel="2000"/>
  <goods>
    <good goodid="31" goodname="NoChan" gooddesc="" goodpic="" goodmoney="2" coin="2" goodtype="2" flag="0" onoff="0"/>
  </goods>
  <scenes>
    <table scenetype="1" multyuser="0" goldup="-1" goldlower="1000" pointup="5" pointlower="0" pourcoinup="100" pourcoinlower="10" ticket="50" desc="Beginner" peopleup="4" peoplelower="2" skin="1" flag="0" goodid="11" goodcount="1"/>
    <table scenetype="2" goldup="99999999999" goldlower="-99999999999" ticket="12abc"/>
    <table scenetype="1" desc="second of scene 1"/>
  </scenes>
  <servers>
    <server serverid="7" servername="S7" serverip="127.0.0.1" serverport="9001"/>
    <server serverid="8" servername="S8" serverip="127.0.0.2" serverport="9002"/>
  </servers>
  <givecoins>
    <protect lowcoin="500" givecoin="1000" count="3"/>
    <logincoins><logincoin day="1" coin="100" fare="0"/><logincoin day="2" coin="200" fare="1"/></logincoins>
    <playcoins><playcoin senceid="1"><give playcount="5" coin="50" fare="0"/><give playcount="10" coin="120" fare="1"/></playcoin></playcoins>
    <timecoins><timecoin time="600" coin="30" fare="0"/></timecoins>
    <unknown/>
  </givecoins>
  <resources>
    <resource module="hall" resversion="3"/>
    <resource module="game"/>
  </resources>
  <vips>
    <vip level="1" toprecharge="10" givecoin="100" goodid="51"/>
    <vip level="1" toprecharge="20" givecoin="200" goodid="52"/>
    <vip level="3" toprecharge="50" givecoin="500" goodid="53"/>
  </vips>
  <mysshop channel="1003">
    <good goodid="61" goodname="Secret" preprice="12.5" price="6.25" desc="half" goodpic="s.png" coin="9" goodtype="1" flag="0" onoff="1"/>
  </mysshop>
  <switchs>
    <switch key="zero" value="0"/>
    <switch key="neg" value="-3"/>
    <switch key="one" value="1"/>
    <switch key="seven" value="7"/>
    <switch key="novalue"/>
  </switchs>
  <paysences><paysence id="1"/></paysences>
  <keeplogins day="7"/>
</root>)";

class GameConfigTest : public ConfigFixture {
protected:
    // Returns void because ASSERT_TRUE needs that. A failed parse ends only this helper, and the
    // calling test goes on with its own checks.
    void loadDownloaded(GameConfig& cfg, const std::string& text) {
        ASSERT_TRUE(cfg.parseGameConfig(text.data(), text.size()));
    }
};

TEST_F(GameConfigTest, PackagedFile) {
    writeResource("game_config.xml", kPackaged);
    GameConfig cfg;
    EXPECT_EQ(cfg.getGameID(), 27);
    EXPECT_EQ(cfg.getConfVersion(), 5);
    EXPECT_EQ(cfg.getGameConfigUrl(), "http://cfg.example/conf/");
    EXPECT_EQ(cfg.getRecommondUrl(), "http://rec.example/rec");  // the later of two wins
    EXPECT_EQ(cfg.getPlatLoginUrl(), "http://login.example/");
    // An unknown key reads as an empty string, the same as an address that is configured empty.
    EXPECT_EQ(cfg.getWebUrl("absent"), "");
    EXPECT_TRUE(cfg.isDebug());
    EXPECT_EQ(cfg.getDebugIp(), "10.0.0.2");
    EXPECT_EQ(cfg.getDebugPort(), 9100);

    // Four children sit under levels, but the note is skipped.
    ASSERT_EQ(cfg.getLevelInfos().size(), 3u);
    // A level's point is the first score that no longer belongs to it: 99 is below 100 and gives
    // Novice, while 100 itself moves on to Player. A score past the last threshold, such as 5000
    // against 600, stays at the last level.
    EXPECT_EQ(cfg.getLevel(99).levelname, "Novice");
    EXPECT_EQ(cfg.getLevel(100).levelname, "Player");
    EXPECT_EQ(cfg.getLevel(5000).levelname, "Master");
}

// Each key gets an address made from its own name, so a getter that reads another getter's key
// fails, and the failure message names the row.
TEST_F(GameConfigTest, NamedWebAddressGettersReadTheirKeys) {
    const struct {
        const char* key;
        std::string (GameConfig::*get)() const;
    } rows[] = {
        {"recommondurl", &GameConfig::getRecommondUrl}, {"gameconfigurl", &GameConfig::getGameConfigUrl},
        {"modifyurl", &GameConfig::getModifyUserInfoUrl}, {"noticeurl", &GameConfig::getNoticeUrl},
        {"exchangeurl", &GameConfig::getExchangeUrl},     {"updateurl", &GameConfig::getVerUpdateUrl},
        {"loginurl", &GameConfig::getPlatLoginUrl},       {"moregameurl", &GameConfig::getMoreGameUrl},
        {"serverurl", &GameConfig::getServerListUtl},
    };
    std::string webs;
    for (const auto& r : rows) webs += std::string("<web webkey=\"") + r.key + "\" weburl=\"u:" + r.key + "\"/>";
    writeResource("game_config.xml", "<c><webs>" + webs + "</webs></c>");
    GameConfig cfg;
    // The parentheses around cfg.*r.get are required, since a call binds tighter than the member
    // pointer operator.
    for (const auto& r : rows) EXPECT_EQ((cfg.*r.get)(), std::string("u:") + r.key) << r.key;
}

TEST_F(GameConfigTest, DownloadsKeepTheProtectionAndThePackagedSettings) {
    writeResource("game_config.xml", kPackaged);
    GameConfig cfg;
    loadDownloaded(cfg, kDownloaded);
    // The packaged sections in a download are not read, and a download
    // without givecoins keeps the protection of the one before.
    loadDownloaded(cfg, R"(<root><game gameid="1" confversion="1"/><levels><level point="1" level="9" levelname="X"/></levels>
                           <debug switch="false" ip="9.9.9.9" port="1"/><switchs/></root>)");
    // These numbers come from the first download. Other sections, such as scenes and goods, are
    // emptied by a document that lacks them, as SecondDocumentReplacesSectionsKeepsWebs shows.
    EXPECT_EQ(cfg.getProptectInfo().lowcoin, 500);
    EXPECT_EQ(cfg.getProptectInfo().givecoin, 1000);
    EXPECT_EQ(cfg.getProptectInfo().count, 3);
    // The second download offers 1 for both the game id and the version, so 27 and 5 prove that
    // its game element was passed over.
    EXPECT_EQ(cfg.getGameID(), 27);
    EXPECT_EQ(cfg.getConfVersion(), 5);
    ASSERT_EQ(cfg.getLevelInfos().size(), 3u);
    // Had the downloaded level been taken, its name X would show up here in place of Novice.
    EXPECT_EQ(cfg.getLevel(99).levelname, "Novice");
    EXPECT_TRUE(cfg.isDebug());
    EXPECT_EQ(cfg.getDebugIp(), "10.0.0.2");
    EXPECT_EQ(cfg.getDebugPort(), 9100);
}

TEST_F(GameConfigTest, SigningKeysComeFromThePackagedFileOnly) {
    writeResource("game_config.xml",
                  R"(<c><signkeys><signkey name="link" value="k1"/><signkey name="profile" value="k2"/></signkeys></c>)");
    GameConfig config;
    EXPECT_EQ(config.getSignKey("link"), "k1");
    EXPECT_EQ(config.getSignKey("profile"), "k2");
    // A name that isn't listed gives an empty string and not an error, so a caller has to check
    // for that itself.
    EXPECT_EQ(config.getSignKey("other"), "");
    // A downloaded document can't set them.
    std::string doc = R"(<c><signkeys><signkey name="link" value="evil"/></signkeys><webs/></c>)";
    config.parseGameConfig(doc.data(), doc.size());
    EXPECT_EQ(config.getSignKey("link"), "k1");
}

// The name in the log line is a label chosen by the reading code, and it can differ from the
// attribute's real name: scenetype is reported as sencetype and key as switchkey. Anything that
// searches the log must use the label.
TEST_F(GameConfigTest, MissingAttributesLogTheirOwnNames) {
    GameConfig cfg;
    loadDownloaded(cfg, R"(<root><scenes><table/></scenes><switchs><switch value="1"/></switchs></root>)");
    EXPECT_TRUE(logged("xml parse failed : sencetype"));
    EXPECT_TRUE(logged("xml parse failed : people"));
    EXPECT_TRUE(logged("xml parse failed : switchkey"));
    // The search text includes the prefix, so the logged switchkey line doesn't count as a match
    // for key.
    EXPECT_FALSE(logged("xml parse failed : scenetype"));
    EXPECT_FALSE(logged("xml parse failed : key"));
    // The missing key reads as an empty string and the value 1 counts as open, which is why this
    // odd lookup succeeds.
    EXPECT_TRUE(cfg.isSwitchOpen(""));  // stored under the empty key
}

TEST_F(GameConfigTest, MissingPackagedFileLeavesEverythingEmpty) {
    GameConfig cfg;
    EXPECT_FALSE(cfg.isDebug());
    // With no levels loaded, getLevel still returns a record, only with an empty name.
    EXPECT_EQ(cfg.getLevel(1).levelname, "");
    EXPECT_EQ(cfg.getWebUrl("gameconfigurl"), "");
}

TEST_F(GameConfigTest, DebugSwitchIsCaseSensitiveAndMissingAttributesLog) {
    writeResource("game_config.xml", R"(<c><debug switch="TRUE" ip="1.2.3.4"/><game/></c>)");
    GameConfig cfg;
    // Only the exact text true switches debug on, so TRUE leaves it off.
    EXPECT_FALSE(cfg.isDebug());
    // A missing number reads as -1, which lets a caller tell it from a written 0.
    EXPECT_EQ(cfg.getDebugPort(), -1);
    EXPECT_EQ(cfg.getGameID(), -1);
    EXPECT_TRUE(logged("xml parse failed : port"));
    EXPECT_TRUE(logged("xml parse failed : gameid"));

    writeResource("game_config.xml", R"(<c><debug ip="1.2.3.4"/></c>)");
    // Cleared so that the isdebug line below can only come from the second parse.
    m_log.clear();
    // The object already exists, so the rewritten file has to be read again by an explicit call.
    cfg.parseConfig();
    EXPECT_FALSE(cfg.isDebug());
    EXPECT_TRUE(logged("xml parse failed : isdebug"));
}

TEST_F(GameConfigTest, DownloadedDocumentEverySection) {
    writeResource("game_config.xml", kPackaged);
    GameConfig cfg;
    loadDownloaded(cfg, kDownloaded);

    // webs merged into the packaged ones
    EXPECT_EQ(cfg.getRecommondUrl(), "http://rec2.example/rec");
    EXPECT_EQ(cfg.getModifyUserInfoUrl(), "http://mod.example/m");
    EXPECT_EQ(cfg.getGameConfigUrl(), "http://cfg.example/conf/");

    // regions: spacey loses its fraction; missing attributes read -1 / -1.0 / ""
    ASSERT_EQ(cfg.getRegionInfos().size(), 2u);
    const RegionInfo* r1 = cfg.getRegionInfo(1);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->normalpic, "r1.png");
    // The fraction is cut, not rounded: 7.9 becomes 7 and not 8.
    EXPECT_FLOAT_EQ(r1->spacey, 7.0f);
    EXPECT_EQ(r1->sencetype, 2);
    const RegionInfo* r2 = cfg.getRegionInfo(2);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->touchpic, "");
    EXPECT_FLOAT_EQ(r2->spacey, -1.0f);
    EXPECT_EQ(r2->sencetype, -1);
    // An unknown id gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(cfg.getRegionInfo(9), nullptr);

    // scenes: first match; clamped numbers; atoi prefix
    ASSERT_EQ(cfg.getTableConfigs().size(), 3u);
    const TableConfig* t1 = cfg.getTableConfig(1);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->desc, "Beginner");
    // This -1 is written in the row. A missing number reads the same, as multyuser does in the
    // second table, and only the log tells the two apart.
    EXPECT_EQ(t1->goldup, -1);
    EXPECT_EQ(t1->ticket, 50);
    EXPECT_EQ(t1->peopleup, 4);
    const TableConfig* t2 = cfg.getTableConfig(2);
    ASSERT_NE(t2, nullptr);
    // 99999999999 doesn't fit an int, so it stops at the largest one instead of wrapping round.
    EXPECT_EQ(t2->goldup, 2147483647);
    // Written as a subtraction because 2147483648 on its own is too large for an int literal.
    EXPECT_EQ(t2->goldlower, -2147483647 - 1);
    EXPECT_EQ(t2->ticket, 12);
    EXPECT_EQ(t2->multyuser, -1);
    EXPECT_TRUE(logged("xml parse failed : people"));
    EXPECT_EQ(cfg.getTableConfig(3), nullptr);

    // goods by channel
    auto goods = cfg.getGoodsInfo("1003");
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_FLOAT_EQ(goods[0].goodmoney, 6.5f);
    EXPECT_EQ(goods[1].coin, 130000);
    // The channel is cut at its first dot before the lookup, so 1003.77 finds the list of 1003. A
    // dot in first place cuts nothing, and .77 is then a channel nobody has.
    EXPECT_EQ(cfg.getGoodsInfo("1003.77").size(), 2u);
    ASSERT_EQ(cfg.getGoodsInfo(".77").size(), 1u);  // not cut: falls back to default
    EXPECT_EQ(cfg.getGoodsInfo(".77")[0].goodid, 21);
    // Channel 2000 is in the document but has no goods, and that counts the same as an unknown
    // channel.
    EXPECT_EQ(cfg.getGoodsInfo("2000")[0].goodid, 21);  // empty list: default
    // A goods element without a channel attribute is stored under the empty string, so an empty
    // channel finds that list and doesn't fall back to default.
    EXPECT_EQ(cfg.getGoodsInfo("")[0].goodid, 31);      // no channel attribute
    GoodInfo g;
    // A marker value that shows whether a failed lookup touches the caller's record.
    g.goodid = 999;
    // Good 21 exists only in the default list. Channel 1003 has goods of its own, so the default
    // list isn't searched and the call returns false, leaving g as it was.
    EXPECT_FALSE(cfg.getGoodInfo(21, g, "1003"));
    EXPECT_EQ(g.goodid, 999);
    EXPECT_TRUE(cfg.getGoodInfo(12, g, "1003.5"));
    EXPECT_EQ(g.goodname, "More");

    // servers
    auto servers = cfg.getServerShards();
    ASSERT_EQ(servers.size(), 2u);
    // Servers keep the order of the document, so index 1 is the second row.
    EXPECT_EQ(servers[1].serverip, "127.0.0.2");
    EXPECT_EQ(servers[1].serverport, 9002);

    // givecoins
    ProtectInfo p = cfg.getProptectInfo();
    EXPECT_EQ(p.lowcoin, 500);
    EXPECT_EQ(p.count, 3);
    ASSERT_EQ(cfg.getLoginGives().size(), 2u);
    EXPECT_EQ(cfg.getLoginGives()[1].fare, 1);
    // Play rewards are nested: one entry for each playcoin, holding its own list of gives. Login
    // and time rewards are flat lists.
    ASSERT_EQ(cfg.getPlayGives().size(), 1u);
    ASSERT_EQ(cfg.getPlayGives()[0].gives.size(), 2u);
    EXPECT_EQ(cfg.getPlayGives()[0].gives[1].coin, 120);
    ASSERT_EQ(cfg.getTimeGives().size(), 1u);
    EXPECT_EQ(cfg.getTimeGives()[0].time, 600);

    // resources and VIPs
    EXPECT_EQ(cfg.getResVersion("hall"), 3);
    // Three answers are possible: the version, -1 for a module listed without one, and 0 for a
    // module that isn't listed.
    EXPECT_EQ(cfg.getResVersion("game"), -1);
    // Another label that differs from its attribute, which is resversion.
    EXPECT_TRUE(logged("xml parse failed : ersversion"));
    EXPECT_EQ(cfg.getResVersion("absent"), 0);
    // Level 1 appears twice with goods 51 and 52. A repeated VIP level is overwritten, unlike a
    // repeated scene, where the first row answers.
    EXPECT_EQ(cfg.getVipInfo(1).goodid, 52);  // later wins
    EXPECT_EQ(cfg.getVipInfo(3).toprecharge, 50);
    VipInfo none = cfg.getVipInfo(2);
    // An unknown level gives a record of zeros, not the -1 used for a missing attribute.
    EXPECT_EQ(none.level + none.toprecharge + none.givecoin + none.goodid, 0);

    // secret shop
    MysShop m = cfg.getMysShop(61, "1003.1");
    EXPECT_FLOAT_EQ(m.preprice, 12.5f);
    EXPECT_FLOAT_EQ(m.price, 6.25f);
    // A good that isn't found is marked by goodid -1, which callers can test for.
    EXPECT_EQ(cfg.getMysShop(62, "1003").goodid, -1);
    EXPECT_EQ(cfg.getMysShop(62, "1003").goodname, "");
    EXPECT_TRUE(cfg.getMysShop("9999").empty());

    // switches
    EXPECT_FALSE(cfg.isSwitchOpen("zero"));
    EXPECT_FALSE(cfg.isSwitchOpen("neg"));
    EXPECT_TRUE(cfg.isSwitchOpen("one"));
    EXPECT_TRUE(cfg.isSwitchOpen("seven"));
    // The missing value reads as -1, so the switch ends up closed and the log says why.
    EXPECT_FALSE(cfg.isSwitchOpen("novalue"));
    EXPECT_TRUE(logged("xml parse failed : switchValue"));
    EXPECT_FALSE(cfg.isSwitchOpen("absent"));

    // other sections through getNode, the same node every call
    xmlNodePtr pay = cfg.getNode("paysences");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(cfg.getNode("paysences"), pay);
    EXPECT_EQ(xmlutil::attrInt(cfg.getNode("keeplogins"), "day"), 7);
    // A section that has already been read into records can be reached as a node too.
    EXPECT_NE(cfg.getNode("scenes"), nullptr);
    EXPECT_EQ(cfg.getNode("absent"), nullptr);
    // The raw text is kept exactly as it was passed in.
    EXPECT_EQ(cfg.getGameXmlInfo(), kDownloaded);
}

TEST_F(GameConfigTest, SecondDocumentReplacesSectionsKeepsWebs) {
    GameConfig cfg;
    loadDownloaded(cfg, kDownloaded);
    loadDownloaded(cfg, R"(<root><webs><web webkey="noticeurl" weburl="http://n/"/></webs></root>)");
    // Sections missing from the second document are emptied and don't keep their old rows. Goods
    // go too, including the default list, so channel 1003 has nothing to fall back on.
    EXPECT_TRUE(cfg.getTableConfigs().empty());
    EXPECT_TRUE(cfg.getRegionInfos().empty());
    EXPECT_TRUE(cfg.getGoodsInfo("1003").empty());
    EXPECT_EQ(cfg.getResVersion("hall"), 0);
    EXPECT_EQ(cfg.getRecommondUrl(), "http://rec2.example/rec");
    EXPECT_EQ(cfg.getNoticeUrl(), "http://n/");
    // getNode answers from the latest document alone.
    EXPECT_EQ(cfg.getNode("paysences"), nullptr);
}

TEST_F(GameConfigTest, BadDocumentsFailCleanly) {
    GameConfig cfg;
    // A good document goes in first, so the first failure has tables and nodes to clear.
    loadDownloaded(cfg, kDownloaded);
    const std::string bad[] = {
        "<root><scenes><table scenetype=\"1\"></scenes>",  // not well-formed
        "",
        "not xml at all",
        "<root/>",  // no child
        std::string("<root>\0<a/></root>", 18),
    };
    for (const std::string& doc : bad) {
        EXPECT_FALSE(cfg.parseGameConfig(doc.data(), doc.size())) << doc;
        EXPECT_EQ(cfg.getGameXmlInfo(), doc);  // stored even when it fails
        EXPECT_TRUE(cfg.getTableConfigs().empty());
        EXPECT_EQ(cfg.getNode("scenes"), nullptr);
        EXPECT_EQ(cfg.getNode("paysences"), nullptr);
    }
    // A null pointer with length zero is refused like any other bad document.
    EXPECT_FALSE(cfg.parseGameConfig(nullptr, 0));
}

TEST_F(GameConfigTest, EntitiesNeverExpand) {
    // The file really exists and can be read, so if the entity were expanded its text would show
    // up in the checks below.
    writeResource("secret.txt", "TOPSECRET");
    std::string secretPath = m_dir + "/res/secret.txt";
    GameConfig cfg;

    // External entity in an attribute and in content.
    std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY xxe SYSTEM \"file://" + secretPath +
                      "\">]><root><webs><web webkey=\"k\" weburl=\"&xxe;\"/></webs><note>&xxe;</note></root>";
    EXPECT_FALSE(cfg.parseGameConfig(xxe.data(), xxe.size()));  // undeclared entity: malformed
    EXPECT_EQ(cfg.getWebUrl("k").find("TOPSECRET"), std::string::npos);
    // The parse has failed, so the node may not be there at all.
    if (xmlNodePtr note = cfg.getNode("note")) {
        // libxml2 returns a newly allocated string that the caller must release with xmlFree. It
        // can be null, hence the check on the next line.
        xmlChar* text = xmlNodeGetContent(note);
        std::string s = text ? reinterpret_cast<char*>(text) : "";
        xmlFree(text);
        EXPECT_EQ(s.find("TOPSECRET"), std::string::npos);
    }

    // Internal entity: not expanded into values.
    std::string internal = R"(<!DOCTYPE root [<!ENTITY e "EXPANDED">]><root><webs><web webkey="k" weburl="a&e;b"/></webs></root>)";
    EXPECT_FALSE(cfg.parseGameConfig(internal.data(), internal.size()));
    EXPECT_EQ(cfg.getWebUrl("k").find("EXPANDED"), std::string::npos);

    // External DTD is not fetched; predefined and character references still work.
    std::string dtd = "<!DOCTYPE root SYSTEM \"http://127.0.0.1:1/x.dtd\"><root><webs><web webkey=\"k\" "
                      "weburl=\"a&amp;b&#x43;\"/></webs></root>";
    EXPECT_TRUE(cfg.parseGameConfig(dtd.data(), dtd.size()));
    // &amp; is one of XML's built-in entities and &#x43; is the character C, so neither depends on
    // the DTD.
    EXPECT_EQ(cfg.getWebUrl("k"), "a&bC");

    // Exponential entity nesting finishes quickly and expands nothing.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    // Each level refers ten times to the one below it, so lol9 would stand for 10 to the 9th
    // copies of lol, about 3 GB of text.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        // The lowest level refers to plain lol, which has no number.
        for (int k = 0; k < 10; ++k) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        laughs += "\">";
    }
    laughs += "]><root><webs><web webkey=\"k\" weburl=\"&lol9;\"/></webs></root>";
    // steady_clock isn't moved by changes to the system time, so the limit measures elapsed time
    // only.
    auto t0 = std::chrono::steady_clock::now();
    cfg.parseGameConfig(laughs.data(), laughs.size());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_LT(cfg.getWebUrl("k").size(), 100u);
}

// Whole numbers are read from the front: spaces and a sign are accepted, reading stops at the
// first other character, and text with no digits gives 0. That differs from a missing attribute,
// which gives -1.
TEST(XmlNumbers, ClampedConversions) {
    struct Case {
        const char* text;
        int want;
    } ints[] = {{"42", 42}, {" -7x", -7}, {"abc", 0}, {"", 0}, {"99999999999999999999999", 2147483647},
                {"-99999999999999999999999", -2147483647 - 1}, {"+5", 5}, {"12.9", 12}};
    for (const Case& c : ints) EXPECT_EQ(xmlutil::toInt(c.text), c.want) << c.text;
    EXPECT_FLOAT_EQ(xmlutil::toFloat("6.5"), 6.5f);
    // 1e300 fits a double but not a float, so the result is the largest float and not infinity.
    EXPECT_FLOAT_EQ(xmlutil::toFloat("1e300"), 3.40282347e38f);
    EXPECT_FLOAT_EQ(xmlutil::toFloat("-1e300"), -3.40282347e38f);
    // Not-a-number is turned into 0, so it can't spread through later sums.
    EXPECT_FLOAT_EQ(xmlutil::toFloat("nan"), 0.0f);
    EXPECT_FLOAT_EQ(xmlutil::toFloat("x"), 0.0f);
}

// The plain-decimal shortcuts give exactly what strtoll / strtod give.
TEST(XmlNumbers, ShortcutsMatchTheLibrary) {
    // The values sit on both sides of the int limits and of the step from nine to ten digits, with
    // leading zeros, hex and a lone sign added.
    for (const char* t : {"0", "-0", "7", "123456789", "-123456789", "999999999", "1000000000", "2147483647",
                          "-2147483648", "2147483648", "00000000012", "0x1A", "12abc", "-", "1 2"}) {
        // long long holds 2147483648 exactly, so the expected value can be clamped afterwards.
        long long v = std::strtoll(t, nullptr, 10);
        EXPECT_EQ(xmlutil::toInt(t), v > 2147483647 ? 2147483647 : v < -2147483648LL ? -2147483647 - 1 : v) << t;
    }
    // 16777217 is the first whole number a float can't hold. 0x10 gives 16 here because strtod
    // accepts hex, while strtoll in base 10 stops at the x and gives 0.
    for (const char* t : {"0", "-0.0", "6.5", "0.1", "-12.345", "5.", ".5", "-.5", "3.4028235", "16777217",
                          "123456789012345", "1234567890123456", "0.000000000000001", "6.25e1", "1.5x", "1..5",
                          "0x10"}) {
        float want = static_cast<float>(std::strtod(t, nullptr));
        float got = xmlutil::toFloat(t);
        // Compares the bytes because == treats 0.0 and -0.0 as equal, and the sign has to match
        // too.
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << t << ": " << got << " want " << want;
    }
}

TEST_F(GameConfigTest, AttributesReadInAnyOrder) {
    std::string text = R"(<e a="1" b="two" c="3.5" d="4"/>)";
    xmlutil::Doc doc = xmlutil::parse(text.data(), text.size());
    // The doc is declared first and so destroyed last, which keeps its nodes alive while at is in
    // use.
    xmlutil::Attrs at(xmlDocGetRootElement(doc.get()));
    // Starts with the last attribute, goes back to earlier ones and reads a twice, so a lookup
    // can't depend on the order in the file.
    EXPECT_EQ(at.integer("d"), 4);
    EXPECT_EQ(at.str("b"), "two");
    EXPECT_EQ(at.integer("a"), 1);
    EXPECT_EQ(at.integer("a"), 1);
    // The second argument replaces the attribute's name in the log line. Without it, as with q
    // below, the attribute's own name is logged.
    EXPECT_EQ(at.integer("zz", "named"), -1);
    EXPECT_FLOAT_EQ(at.real("c"), 3.5f);
    EXPECT_FLOAT_EQ(at.real("q"), -1.0f);
    EXPECT_EQ(at.str("d"), "4");
    EXPECT_TRUE(logged("xml parse failed : named"));
    EXPECT_TRUE(logged("xml parse failed : q"));
    // A null node acts like an element without attributes.
    EXPECT_EQ(xmlutil::Attrs(nullptr).str("a"), "");
}

}  // namespace
