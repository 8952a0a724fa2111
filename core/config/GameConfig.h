/*
 * Declares plain records that mirror the attributes of the XML elements, and the class that stores
 * them and answers lookups. Lists keep document order in vectors, while data looked up by key sits
 * in maps. Game id, version, levels, debug settings and sign keys come from the packaged file
 * alone; web addresses come from both documents. Most getters return copies that survive a reload,
 * but the table, region and node lookups return pointers into the object's own storage.
 */
#pragma once
// The client's configuration: the packaged "game_config.xml" and the
// configuration document downloaded at start-up. Main thread only.
#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

#include "core/config/XmlUtil.h"

// One "table" element. scenetype is the value getTableConfig compares with its sceneId.
struct TableConfig {
    int scenetype = 0;
    int multyuser = 0;
    int goldup = 0;
    int goldlower = 0;
    int pointup = 0;
    int pointlower = 0;
    int pourcoinup = 0;
    int pourcoinlower = 0;
    int ticket = 0;
    std::string desc;
    int peopleup = 0;
    int peoplelower = 0;
    int skin = 0;
    int flag = 0;
    int goodid = 0;
    int goodcount = 0;
};

// One "region" element. Lookups compare senceid, not sencetype.
struct RegionInfo {
    int senceid = 0;
    std::string normalpic;
    std::string touchpic;
    float spacey = 0.0f;
    int sencetype = 0;
};

// One "good" of a channel's list. The getters do not filter on onoff or flag, so a caller that
// cares has to check them itself.
struct GoodInfo {
    int goodid = 0;
    std::string goodname;
    std::string gooddesc;
    std::string goodpic;
    float goodmoney = 0.0f;
    int coin = 0;
    int goodtype = 0;
    int flag = 0;
    int onoff = 0;
};

// A shop entry, kept per channel like GoodInfo but in a separate map. A goodid of -1 is the
// lookup's answer for "not found".
struct MysShop {
    int goodid = 0;
    std::string goodname;
    float preprice = 0.0f;
    float price = 0.0f;
    std::string desc;
    std::string goodpic;
    int coin = 0;
    int goodtype = 0;
    int flag = 0;
    int onoff = 0;
};

// point is the limit at which this level ends: a player with exactly that many points is already
// in the next record.
struct LevelInfo {
    int point = 0;
    std::string level;
    std::string levelname;
};

// level doubles as the key in m_vips. A default record has level 0, so comparing it with the level
// asked for reveals a miss, except for level 0 itself.
struct VipInfo {
    int level = 0;
    int toprecharge = 0;
    int givecoin = 0;
    int goodid = 0;
};

struct ServerShard {
    int serverid = 0;
    std::string servername;
    std::string serverip;
    int serverport = 0;
};

// Starts at -1, unlike the zero defaults of the other records, and stays so until a "protect"
// element is read.
struct ProtectInfo {
    int lowcoin = -1;
    int givecoin = -1;
    int count = -1;
};

struct LoginGiveConf {
    int day = 0;
    int coin = 0;
    int fare = 0;
};

struct SencePlayGive {
    int playcount = 0;
    int coin = 0;
    int fare = 0;
};

// One "playcoin" element with its "give" children in document order.
struct PlayGiveConf {
    int senceid = 0;
    std::vector<SencePlayGive> gives;
};

struct TimeGivecConf {
    int time = 0;
    int coin = 0;
    int fare = 0;
};

// Holds the parsed values and owns the downloaded XML tree. Reading another download invalidates
// pointers obtained earlier, so callers should fetch them again instead of storing them.
class GameConfig {
public:
    GameConfig();
    // Copying is ruled out because the object owns an XML tree into which getNode hands out
    // pointers.
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    // Reads "game_config.xml" through the engine's file utilities.
    void parseConfig();
    // Reads a downloaded document; true when it parsed and its root has a child.
    bool parseGameConfig(const char* data, unsigned long length);

    int getGameID() const { return m_gameId; }
    int getConfVersion() const { return m_confVersion; }
    ProtectInfo getProptectInfo() const { return m_protect; }

    // Valid until the next downloaded document is read.
    const TableConfig* getTableConfig(int sceneId) const;
    std::vector<TableConfig> getTableConfigs() const { return m_tables; }
    // Points into m_regions, with the same lifetime as the pointer from getTableConfig; null when
    // no region matches.
    const RegionInfo* getRegionInfo(int sceneId) const;
    std::vector<RegionInfo> getRegionInfos() const { return m_regions; }

    LevelInfo getLevel(int points) const;
    std::vector<LevelInfo> getLevelInfos() const { return m_levels; }

    // The channel may carry a suffix after a dot, which is ignored; a channel without goods gets
    // the "default" list.
    std::vector<GoodInfo> getGoodsInfo(std::string channel) const;
    bool getGoodInfo(int goodId, GoodInfo& out, std::string channel) const;
    std::vector<MysShop> getMysShop(std::string channel) const;
    // Returns a record with goodid -1 when the chosen list lacks the id.
    MysShop getMysShop(int goodId, std::string channel) const;

    std::vector<ServerShard> getServerShards() const { return m_servers; }

    // Zeros for a level without a record.
    VipInfo getVipInfo(int level) const;
    // 0 for a module not listed.
    int getResVersion(const std::string& module) const;
    std::map<std::string, int> getResVersions() const { return m_resVersions; }

    std::vector<LoginGiveConf> getLoginGives() const { return m_loginGives; }
    std::vector<PlayGiveConf> getPlayGives() const { return m_playGives; }
    std::vector<TimeGivecConf> getTimeGives() const { return m_timeGives; }

    std::string getWebUrl(std::string key) const;
    // This and the following address getters only fix the key passed to getWebUrl, so they return
    // an empty string when neither document listed that key.
    std::string getRecommondUrl() const { return getWebUrl("recommondurl"); }
    std::string getGameConfigUrl() const { return getWebUrl("gameconfigurl"); }
    std::string getModifyUserInfoUrl() const { return getWebUrl("modifyurl"); }
    std::string getNoticeUrl() const { return getWebUrl("noticeurl"); }
    std::string getExchangeUrl() const { return getWebUrl("exchangeurl"); }
    std::string getVerUpdateUrl() const { return getWebUrl("updateurl"); }
    std::string getPlatLoginUrl() const { return getWebUrl("loginurl"); }
    std::string getMoreGameUrl() const { return getWebUrl("moregameurl"); }
    std::string getServerListUtl() const { return getWebUrl("serverurl"); }

    bool isDebug() const { return m_debug; }
    std::string getDebugIp() const { return m_debugIp; }
    int getDebugPort() const { return m_debugPort; }
    // A signing key of the packaged file ("link", "profile"); empty when not set.
    std::string getSignKey(const std::string& name) const;

    // The first top-level element of that name in the downloaded document, or
    // null. Owned here and valid until the next downloaded document is read;
    // read its attributes with the xmlutil readers.
    xmlNodePtr getNode(std::string name);
    // The text last passed to parseGameConfig, kept even if it did not parse.
    std::string getGameXmlInfo() const { return m_gameXml; }
    bool isSwitchOpen(std::string key) const;

private:
    void readGame(xmlNodePtr node);
    void readLevels(xmlNodePtr node);
    void readWebs(xmlNodePtr node);
    void readDebug(xmlNodePtr node);
    void readSignKeys(xmlNodePtr node);
    void readRegions(xmlNodePtr node);
    void readGoods(xmlNodePtr node);
    void readScenes(xmlNodePtr node);
    void readServers(xmlNodePtr node);
    void readGiveCoins(xmlNodePtr node);
    void readResources(xmlNodePtr node);
    void readVips(xmlNodePtr node);
    void readMysShop(xmlNodePtr node);
    void readSwitchs(xmlNodePtr node);
    // The channel's own list key, or "default" when it has none.
    template <class T>
    const std::vector<T>* channelList(const std::map<std::string, std::vector<T>>& lists, std::string channel) const;

    // Both numbers stay -1 until a "game" element of the packaged file has been read.
    int m_gameId = -1;
    int m_confVersion = -1;
    std::vector<TableConfig> m_tables;
    std::map<std::string, std::vector<GoodInfo>> m_goods;
    std::vector<RegionInfo> m_regions;
    // Must stay in rising order of point for getLevel; a download does not touch it.
    std::vector<LevelInfo> m_levels;
    std::vector<ServerShard> m_servers;
    ProtectInfo m_protect;
    // Packaged entries first, then overwritten key by key from the download.
    std::map<std::string, std::string> m_webs;
    std::string m_gameXml;
    bool m_debug = false;
    std::string m_debugIp;
    int m_debugPort = -1;
    // Filled only from the packaged file, so a downloaded document cannot change a key.
    std::map<std::string, std::string> m_signKeys;
    std::map<std::string, int> m_resVersions;
    std::map<int, VipInfo> m_vips;
    std::map<std::string, std::vector<MysShop>> m_mysShop;
    std::vector<LoginGiveConf> m_loginGives;
    std::vector<PlayGiveConf> m_playGives;
    std::vector<TimeGivecConf> m_timeGives;
    std::map<std::string, bool> m_switches;

    xmlutil::Doc m_nodeDoc;  // the downloaded document behind getNode
};

extern GameConfig* g_pGameConfig;
