// The demo web data read the way the client reads it, and checked against
// the demo game server it describes: every scene the server runs has its
// play-type tile, its table rules and a recommended server that is
// configured, and the packaged configuration finds the downloadable one.
#include <gtest/gtest.h>

#include <set>

#include "core/config/GameConfig.h"
#include "core/web/WebReplies.h"
#include "engine/FileUtils.h"
#include "tests/peers/demo/DemoHall.h"

namespace {

const std::string kData = QC_SOURCE_DIR "/tests/peers/demo-data/";

std::string readFile(const std::string& path) { return eng::FileUtils::getInstance()->getFileData(path); }

TEST(DemoData, ConfigurationDescribesTheDemoServer) {
    eng::FileUtils::getInstance()->setResourceRoot(QC_SOURCE_DIR "/res");
    GameConfig config;
    // The packaged configuration names the downloadable one by game id and version.
    std::string name = "config/" + std::to_string(config.getGameID()) + "_V" +
                       std::to_string(config.getConfVersion()) + ".xml";
    std::string text = readFile(kData + name);
    ASSERT_FALSE(text.empty()) << name;
    ASSERT_NE(text.find("@GAME_PORT@"), std::string::npos);
    for (size_t at; (at = text.find("@GAME_PORT@")) != std::string::npos;) text.replace(at, 11, "45678");
    ASSERT_TRUE(config.parseGameConfig(text.data(), text.size()));

    std::vector<ServerShard> servers = config.getServerShards();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].serverip, "127.0.0.1");
    EXPECT_EQ(servers[0].serverport, 45678);

    std::vector<SenceServer> recommended;
    ASSERT_TRUE(webreply::parseRecommond(readFile(kData + "recommond.json"), recommended));
    std::set<int> playTypes;
    for (const demo::SceneDef& scene : demo::demoScenes()) {
        const RegionInfo* region = config.getRegionInfo(scene.sceneId);
        ASSERT_NE(region, nullptr) << scene.sceneId;
        playTypes.insert(region->sencetype);
        const TableConfig* rules = config.getTableConfig(scene.sceneId);
        ASSERT_NE(rules, nullptr) << scene.sceneId;
        EXPECT_EQ(rules->ticket, scene.ticket) << "the table fee the server charges";
        EXPECT_EQ(rules->peopleup, 4);
        bool found = false;
        for (const SenceServer& s : recommended)
            if (s.senceId == scene.sceneId) found = !s.serverIds.empty() && s.serverIds[0] == servers[0].serverid;
        EXPECT_TRUE(found) << "scene " << scene.sceneId << " has no configured recommended server";
    }
    EXPECT_EQ(config.getRegionInfos().size(), demo::demoScenes().size());
    EXPECT_GE(playTypes.size(), 2u);
    EXPECT_GE(config.getGoodsInfo("default").size(), 3u);
    EXPECT_NE(config.getGoodsInfo("1003").size(), config.getGoodsInfo("default").size());
    EXPECT_FALSE(config.getWebUrl("activeconfurl").empty());
}

TEST(DemoData, ActivitiesAndProfileChangeReplies) {
    ActiveConfigList activities;
    ASSERT_TRUE(webreply::parseActiveConfig(readFile(kData + "active.json"), activities));
    ASSERT_EQ(activities.size(), 2u);
    EXPECT_EQ(activities[0].activeid, 101);
    EXPECT_EQ(webreply::parseModifyReply(readFile(kData + "modify.json")).ret, 0);
}

}  // namespace
