#include "core/config/GameConfig.h"

#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

using namespace xmlutil;

GameConfig* g_pGameConfig = nullptr;

GameConfig::GameConfig() { parseConfig(); }

void GameConfig::parseConfig() {
    m_tables.clear();
    m_goods.clear();
    m_regions.clear();
    m_levels.clear();
    m_webs.clear();
    m_servers.clear();
    m_resVersions.clear();
    m_vips.clear();
    m_mysShop.clear();
    m_switches.clear();

    bool ok = false;
    std::string data = eng::FileUtils::getInstance()->getFileData("game_config.xml", &ok);
    if (!ok) {
        eng::log("game_config.xml not found");
        return;
    }
    Doc doc = parse(data.data(), data.size());
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) {
        eng::log("game_config.xml does not parse");
        return;
    }
    for (xmlNodePtr c = root->children; c; c = c->next) {
        if (isElement(c, "game"))
            readGame(c);
        else if (isElement(c, "levels"))
            readLevels(c);
        else if (isElement(c, "webs"))
            readWebs(c);
        else if (isElement(c, "debug"))
            readDebug(c);
        else if (isElement(c, "signkeys"))
            readSignKeys(c);
    }
}

bool GameConfig::parseGameConfig(const char* data, unsigned long length) {
    m_regions.clear();
    m_tables.clear();
    m_goods.clear();
    m_servers.clear();
    m_resVersions.clear();
    m_vips.clear();
    m_mysShop.clear();
    m_switches.clear();
    m_loginGives.clear();
    m_playGives.clear();
    m_timeGives.clear();
    m_nodeDoc.reset();

    m_gameXml.assign(data ? data : "", data ? length : 0);
    Doc doc = parse(m_gameXml.data(), m_gameXml.size());
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || !root->children) {
        eng::log("parse game config failed");
        return false;
    }
    for (xmlNodePtr c = root->children; c; c = c->next) {
        if (isElement(c, "webs"))
            readWebs(c);
        else if (isElement(c, "regions"))
            readRegions(c);
        else if (isElement(c, "goods"))
            readGoods(c);
        else if (isElement(c, "scenes"))
            readScenes(c);
        else if (isElement(c, "servers"))
            readServers(c);
        else if (isElement(c, "givecoins"))
            readGiveCoins(c);
        else if (isElement(c, "resources"))
            readResources(c);
        else if (isElement(c, "vips"))
            readVips(c);
        else if (isElement(c, "mysshop"))
            readMysShop(c);
        else if (isElement(c, "switchs"))
            readSwitchs(c);
    }
    m_nodeDoc = std::move(doc);
    return true;
}

void GameConfig::readGame(xmlNodePtr node) {
    m_gameId = attrInt(node, "gameid");
    m_confVersion = attrInt(node, "confversion");
}

void GameConfig::readLevels(xmlNodePtr node) {
    forChildren(node, "level", [this](xmlNodePtr c) {
        LevelInfo l;
        l.point = attrInt(c, "point");
        l.level = attrStr(c, "level");
        l.levelname = attrStr(c, "levelname");
        m_levels.push_back(std::move(l));
    });
}

void GameConfig::readWebs(xmlNodePtr node) {
    forChildren(node, "web", [this](xmlNodePtr c) {
        std::string key = attrStr(c, "webkey");
        m_webs[key] = attrStr(c, "weburl");
    });
}

void GameConfig::readDebug(xmlNodePtr node) {
    m_debug = attrStr(node, "switch", "isdebug") == "true";
    m_debugIp = attrStr(node, "ip");
    m_debugPort = attrInt(node, "port");
}

void GameConfig::readSignKeys(xmlNodePtr node) {
    forChildren(node, "signkey", [this](xmlNodePtr c) { m_signKeys[attrStr(c, "name")] = attrStr(c, "value"); });
}

std::string GameConfig::getSignKey(const std::string& name) const {
    auto it = m_signKeys.find(name);
    return it == m_signKeys.end() ? std::string() : it->second;
}

void GameConfig::readRegions(xmlNodePtr node) {
    forChildren(node, "region", [this](xmlNodePtr c) {
        RegionInfo r;
        r.senceid = attrInt(c, "senceid");
        r.normalpic = attrStr(c, "normalpic");
        r.touchpic = attrStr(c, "touchpic");
        r.spacey = static_cast<float>(attrInt(c, "spacey"));
        r.sencetype = attrInt(c, "sencetype");
        m_regions.push_back(std::move(r));
    });
}

void GameConfig::readGoods(xmlNodePtr node) {
    std::vector<GoodInfo> list;
    forChildren(node, "good", [&list](xmlNodePtr c) {
        GoodInfo g;
        g.goodid = attrInt(c, "goodid");
        g.goodname = attrStr(c, "goodname");
        g.gooddesc = attrStr(c, "gooddesc");
        g.goodpic = attrStr(c, "goodpic");
        g.goodmoney = attrFloat(c, "goodmoney");
        g.coin = attrInt(c, "coin");
        g.goodtype = attrInt(c, "goodtype");
        g.flag = attrInt(c, "flag");
        g.onoff = attrInt(c, "onoff");
        list.push_back(std::move(g));
    });
    m_goods[attrStr(node, "channel")] = std::move(list);
}

void GameConfig::readScenes(xmlNodePtr node) {
    forChildren(node, "table", [this](xmlNodePtr c) {
        TableConfig t;
        t.scenetype = attrInt(c, "scenetype", "sencetype");
        t.multyuser = attrInt(c, "multyuser");
        t.goldup = attrInt(c, "goldup");
        t.goldlower = attrInt(c, "goldlower");
        t.pointup = attrInt(c, "pointup");
        t.pointlower = attrInt(c, "pointlower");
        t.pourcoinup = attrInt(c, "pourcoinup");
        t.pourcoinlower = attrInt(c, "pourcoinlower");
        t.ticket = attrInt(c, "ticket");
        t.desc = attrStr(c, "desc");
        t.peopleup = attrInt(c, "peopleup", "people");
        t.peoplelower = attrInt(c, "peoplelower");
        t.skin = attrInt(c, "skin");
        t.flag = attrInt(c, "flag");
        t.goodid = attrInt(c, "goodid");
        t.goodcount = attrInt(c, "goodcount");
        m_tables.push_back(std::move(t));
    });
}

void GameConfig::readServers(xmlNodePtr node) {
    forChildren(node, "server", [this](xmlNodePtr c) {
        ServerShard s;
        s.serverid = attrInt(c, "serverid");
        s.servername = attrStr(c, "servername");
        s.serverip = attrStr(c, "serverip");
        s.serverport = attrInt(c, "serverport");
        m_servers.push_back(std::move(s));
    });
}

void GameConfig::readGiveCoins(xmlNodePtr node) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (isElement(c, "protect")) {
            m_protect.lowcoin = attrInt(c, "lowcoin");
            m_protect.givecoin = attrInt(c, "givecoin");
            m_protect.count = attrInt(c, "count");
        } else if (isElement(c, "logincoins")) {
            forChildren(c, "logincoin", [this](xmlNodePtr e) {
                LoginGiveConf g;
                g.day = attrInt(e, "day");
                g.coin = attrInt(e, "coin");
                g.fare = attrInt(e, "fare");
                m_loginGives.push_back(std::move(g));
            });
        } else if (isElement(c, "playcoins")) {
            forChildren(c, "playcoin", [this](xmlNodePtr e) {
                PlayGiveConf p;
                p.senceid = attrInt(e, "senceid");
                forChildren(e, "give", [&p](xmlNodePtr g) {
                    SencePlayGive s;
                    s.playcount = attrInt(g, "playcount");
                    s.coin = attrInt(g, "coin");
                    s.fare = attrInt(g, "fare");
                    p.gives.push_back(std::move(s));
                });
                m_playGives.push_back(std::move(p));
            });
        } else if (isElement(c, "timecoins")) {
            forChildren(c, "timecoin", [this](xmlNodePtr e) {
                TimeGivecConf t;
                t.time = attrInt(e, "time");
                t.coin = attrInt(e, "coin");
                t.fare = attrInt(e, "fare");
                m_timeGives.push_back(std::move(t));
            });
        }
    }
}

void GameConfig::readResources(xmlNodePtr node) {
    forChildren(node, "resource", [this](xmlNodePtr c) {
        std::string module = attrStr(c, "module");
        m_resVersions[module] = attrInt(c, "resversion", "ersversion");
    });
}

void GameConfig::readVips(xmlNodePtr node) {
    forChildren(node, "vip", [this](xmlNodePtr c) {
        VipInfo v;
        v.level = attrInt(c, "level");
        v.toprecharge = attrInt(c, "toprecharge");
        v.givecoin = attrInt(c, "givecoin");
        v.goodid = attrInt(c, "goodid");
        m_vips[v.level] = std::move(v);
    });
}

void GameConfig::readMysShop(xmlNodePtr node) {
    std::vector<MysShop> list;
    forChildren(node, "good", [&list](xmlNodePtr c) {
        MysShop m;
        m.goodid = attrInt(c, "goodid");
        m.goodname = attrStr(c, "goodname");
        m.preprice = attrFloat(c, "preprice");
        m.price = attrFloat(c, "price");
        m.desc = attrStr(c, "desc");
        m.goodpic = attrStr(c, "goodpic");
        m.coin = attrInt(c, "coin");
        m.goodtype = attrInt(c, "goodtype");
        m.flag = attrInt(c, "flag");
        m.onoff = attrInt(c, "onoff");
        list.push_back(std::move(m));
    });
    m_mysShop[attrStr(node, "channel")] = std::move(list);
}

void GameConfig::readSwitchs(xmlNodePtr node) {
    forChildren(node, "switch", [this](xmlNodePtr c) {
        std::string key = attrStr(c, "key", "switchkey");
        m_switches[key] = attrInt(c, "value", "switchValue") > 0;
    });
}

const TableConfig* GameConfig::getTableConfig(int sceneId) const {
    for (const TableConfig& t : m_tables)
        if (t.scenetype == sceneId) return &t;
    return nullptr;
}

const RegionInfo* GameConfig::getRegionInfo(int sceneId) const {
    for (const RegionInfo& r : m_regions)
        if (r.senceid == sceneId) return &r;
    return nullptr;
}

LevelInfo GameConfig::getLevel(int points) const {
    for (const LevelInfo& l : m_levels)
        if (l.point > points) return l;
    return m_levels.empty() ? LevelInfo() : m_levels.back();
}

template <class T>
const std::vector<T>* GameConfig::channelList(const std::map<std::string, std::vector<T>>& lists,
                                              std::string channel) const {
    size_t dot = channel.find('.');
    if (dot != std::string::npos && dot > 0) channel.erase(dot);
    auto it = lists.find(channel);
    if (it != lists.end() && !it->second.empty()) return &it->second;
    it = lists.find("default");
    return it != lists.end() ? &it->second : nullptr;
}

std::vector<GoodInfo> GameConfig::getGoodsInfo(std::string channel) const {
    const auto* list = channelList(m_goods, channel);
    return list ? *list : std::vector<GoodInfo>();
}

bool GameConfig::getGoodInfo(int goodId, GoodInfo& out, std::string channel) const {
    if (const auto* list = channelList(m_goods, channel)) {
        for (const GoodInfo& g : *list) {
            if (g.goodid == goodId) {
                out = g;
                return true;
            }
        }
    }
    return false;
}

std::vector<MysShop> GameConfig::getMysShop(std::string channel) const {
    const auto* list = channelList(m_mysShop, channel);
    return list ? *list : std::vector<MysShop>();
}

MysShop GameConfig::getMysShop(int goodId, std::string channel) const {
    if (const auto* list = channelList(m_mysShop, channel))
        for (const MysShop& m : *list)
            if (m.goodid == goodId) return m;
    MysShop none;
    none.goodid = -1;
    return none;
}

VipInfo GameConfig::getVipInfo(int level) const {
    auto it = m_vips.find(level);
    return it != m_vips.end() ? it->second : VipInfo();
}

int GameConfig::getResVersion(const std::string& module) const {
    auto it = m_resVersions.find(module);
    return it != m_resVersions.end() ? it->second : 0;
}

std::string GameConfig::getWebUrl(std::string key) const {
    auto it = m_webs.find(key);
    return it != m_webs.end() ? it->second : std::string();
}

xmlNodePtr GameConfig::getNode(std::string name) {
    xmlNodePtr root = m_nodeDoc ? xmlDocGetRootElement(m_nodeDoc.get()) : nullptr;
    for (xmlNodePtr c = root ? root->children : nullptr; c; c = c->next)
        if (isElement(c, name.c_str())) return c;
    return nullptr;
}

bool GameConfig::isSwitchOpen(std::string key) const {
    auto it = m_switches.find(key);
    return it != m_switches.end() && it->second;
}
