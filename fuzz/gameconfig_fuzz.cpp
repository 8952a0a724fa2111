// The configuration XML: the same bytes as the packaged "game_config.xml"
// and as a downloaded configuration document, then every reader over them.
#include <cstdint>
#include <string>

#include "core/config/GameConfig.h"
#include "fuzz/FuzzEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env& env = fuzzenv::Env::get();
    // Kept across inputs, so each parse has to replace what the previous input left behind.
    static GameConfig* cfg = new GameConfig();
    const char* text = reinterpret_cast<const char*>(data);

    env.write("game_config.xml", data, size);
    cfg->parseConfig();
    // Covers a negative value, zero, small values and 1073741824, near the top of a 32-bit int.
    for (int points : {-1, 0, 1, 100, 1 << 30}) cfg->getLevel(points);
    cfg->getRecommondUrl();
    cfg->getDebugIp();

    bool ok = cfg->parseGameConfig(text, size);
    // Checked whether or not the parse succeeded. The comparison goes by length, so input with
    // zero bytes inside must come back uncut.
    FUZZ_CHECK(cfg->getGameXmlInfo() == std::string(text, size));
    size_t tables = cfg->getTableConfigs().size();
    size_t regions = cfg->getRegionInfos().size();
    size_t servers = cfg->getServerShards().size();
    size_t goods = cfg->getGoodsInfo("default").size();
    // Asks only that some entry is found, since entries sharing a scenetype may resolve to the
    // same one.
    for (const TableConfig& t : cfg->getTableConfigs()) FUZZ_CHECK(cfg->getTableConfig(t.scenetype) != nullptr);
    for (const RegionInfo& r : cfg->getRegionInfos()) FUZZ_CHECK(cfg->getRegionInfo(r.senceid) != nullptr);
    GoodInfo good;
    cfg->getGoodInfo(1, good, "default");
    cfg->getMysShop(1, "x");
    cfg->getVipInfo(1);
    cfg->getResVersion("hall");
    cfg->isSwitchOpen("shop");
    for (const char* name : {"scenes", "paysences", "keeplogins", "matchinfos"}) {
        xmlNodePtr node = cfg->getNode(name);
        // A node after a failed parse would have to come from an earlier input, because the config
        // object is reused.
        FUZZ_CHECK(!node || ok);
        // The child list can hold text and comment nodes too, so the attribute readers also meet
        // nodes without attributes.
        for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next) {
            xmlutil::attrInt(c, "id");
            xmlutil::attrFloat(c, "price");
            xmlutil::attrStr(c, "desc");
        }
    }

    // A second read of the same document gives the same lists.
    FUZZ_CHECK(cfg->parseGameConfig(text, size) == ok);
    FUZZ_CHECK(cfg->getTableConfigs().size() == tables);
    FUZZ_CHECK(cfg->getRegionInfos().size() == regions);
    FUZZ_CHECK(cfg->getServerShards().size() == servers);
    FUZZ_CHECK(cfg->getGoodsInfo("default").size() == goods);
    return 0;
}
