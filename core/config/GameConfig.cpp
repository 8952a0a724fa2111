/*
 * Turns two XML documents into the tables that the getters search. The constructor runs
 * parseConfig on the packaged file; parseGameConfig later reads a downloaded text and refills the
 * tables it clears first. Both walk the root's children and hand an element to a reader by its
 * name, so elements may come in any order and unknown names are skipped. "webs" is the one name
 * both accept, and there the two documents merge. The getters search these members and fall back
 * to an empty value, a null or a marker when nothing matches.
 */
#include "core/config/GameConfig.h"

#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

using namespace xmlutil;

// Null at start-up. Nothing among these functions assigns it, so it must be set before the first
// dereference.
GameConfig* g_pGameConfig = nullptr;

// A packaged file that is absent or malformed does not stop construction: parseConfig logs and
// returns, and the object is left with empty tables and its default numbers.
GameConfig::GameConfig() { parseConfig(); }

void GameConfig::parseConfig() {
    // Clearing comes before the file is read, so a failed read leaves these containers empty
    // instead of holding older entries. The downloaded tables among them are refilled only by
    // parseGameConfig.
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
    // The document is owned by the local doc and freed on return. The readers therefore copy
    // values into members, and no node pointer from this tree may be kept.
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
    // Old tables go before the new text is looked at, so after a false return the getters see
    // empty tables, not the previous download. m_levels and m_webs are left alone: levels come
    // only from the packaged file, and its web entries stay valid unless the download replaces
    // them.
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
    // Frees the previous tree, which ends the life of every node pointer getNode has handed out.
    m_nodeDoc.reset();

    // A null pointer is turned into an empty text, whatever length says, because std::string must
    // not be given null. The text is stored before parsing, so getGameXmlInfo returns it even when
    // the parse fails.
    m_gameXml.assign(data ? data : "", data ? length : 0);
    Doc doc = parse(m_gameXml.data(), m_gameXml.size());
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // A root without children counts as failure too, so a bare empty root element gives false just
    // as malformed text does.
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
    // Ownership moves only after reading has succeeded; on the failure path m_nodeDoc stays empty
    // and getNode returns null. Moving the owner does not relocate the nodes.
    m_nodeDoc = std::move(doc);
    return true;
}

void GameConfig::readGame(xmlNodePtr node) {
    Attrs an(node);
    m_gameId = an.integer("gameid");
    m_confVersion = an.integer("confversion");
}

void GameConfig::readLevels(xmlNodePtr node) {
    // File order is kept, and getLevel depends on it: the "level" elements have to be listed with
    // rising "point" values.
    forChildren(node, "level", [this](xmlNodePtr c) {
        Attrs ac(c);
        LevelInfo l;
        l.point = ac.integer("point");
        l.level = ac.str("level");
        l.levelname = ac.str("levelname");
        m_levels.push_back(std::move(l));
    });
}

void GameConfig::readWebs(xmlNodePtr node) {
    forChildren(node, "web", [this](xmlNodePtr c) {
        Attrs ac(c);
        std::string key = ac.str("webkey");
        // Assigning over an existing key is what lets a downloaded address replace the packaged
        // one, while keys the download omits keep their packaged value.
        m_webs.insert_or_assign(std::move(key), ac.str("weburl"));
    });
}

void GameConfig::readDebug(xmlNodePtr node) {
    Attrs an(node);
    // Only the exact text "true" switches debugging on; "1" or "True" leaves it off.
    m_debug = an.str("switch", "isdebug") == "true";
    m_debugIp = an.str("ip");
    m_debugPort = an.integer("port");
}

void GameConfig::readSignKeys(xmlNodePtr node) {
    forChildren(node, "signkey", [this](xmlNodePtr c) {
        Attrs ac(c);
        std::string value = ac.str("value");
        // A repeated name keeps the last value read.
        m_signKeys[ac.str("name")] = std::move(value);
    });
}

std::string GameConfig::getSignKey(const std::string& name) const {
    auto it = m_signKeys.find(name);
    return it == m_signKeys.end() ? std::string() : it->second;
}

void GameConfig::readRegions(xmlNodePtr node) {
    forChildren(node, "region", [this](xmlNodePtr c) {
        Attrs ac(c);
        RegionInfo r;
        r.senceid = ac.integer("senceid");
        r.normalpic = ac.str("normalpic");
        r.touchpic = ac.str("touchpic");
        // The value passes through the integer reader before it is widened, so the float holds a
        // whole number.
        r.spacey = static_cast<float>(ac.integer("spacey"));
        r.sencetype = ac.integer("sencetype");
        m_regions.push_back(std::move(r));
    });
}

// One "goods" element is one channel's complete list. It is built locally and stored in one go, so
// a second element for the same channel replaces the first list instead of extending it.
void GameConfig::readGoods(xmlNodePtr node) {
    Attrs an(node);
    std::vector<GoodInfo> list;
    // Counting first sizes the vector once, so the strings already read are not moved about as it
    // grows.
    list.reserve(countChildren(node, "good"));
    forChildren(node, "good", [&list](xmlNodePtr c) {
        Attrs ac(c);
        GoodInfo g;
        g.goodid = ac.integer("goodid");
        g.goodname = ac.str("goodname");
        g.gooddesc = ac.str("gooddesc");
        g.goodpic = ac.str("goodpic");
        g.goodmoney = ac.real("goodmoney");
        g.coin = ac.integer("coin");
        g.goodtype = ac.integer("goodtype");
        g.flag = ac.integer("flag");
        g.onoff = ac.integer("onoff");
        list.push_back(std::move(g));
    });
    m_goods[an.str("channel")] = std::move(list);
}

void GameConfig::readScenes(xmlNodePtr node) {
    forChildren(node, "table", [this](xmlNodePtr c) {
        Attrs ac(c);
        TableConfig t;
        // Table records are later found by this value. Two records sharing it are both stored, but
        // getTableConfig returns the one listed first.
        t.scenetype = ac.integer("scenetype", "sencetype");
        t.multyuser = ac.integer("multyuser");
        t.goldup = ac.integer("goldup");
        t.goldlower = ac.integer("goldlower");
        t.pointup = ac.integer("pointup");
        t.pointlower = ac.integer("pointlower");
        t.pourcoinup = ac.integer("pourcoinup");
        t.pourcoinlower = ac.integer("pourcoinlower");
        t.ticket = ac.integer("ticket");
        t.desc = ac.str("desc");
        t.peopleup = ac.integer("peopleup", "people");
        t.peoplelower = ac.integer("peoplelower");
        t.skin = ac.integer("skin");
        t.flag = ac.integer("flag");
        t.goodid = ac.integer("goodid");
        t.goodcount = ac.integer("goodcount");
        m_tables.push_back(std::move(t));
    });
}

void GameConfig::readServers(xmlNodePtr node) {
    forChildren(node, "server", [this](xmlNodePtr c) {
        Attrs ac(c);
        ServerShard s;
        s.serverid = ac.integer("serverid");
        s.servername = ac.str("servername");
        s.serverip = ac.str("serverip");
        s.serverport = ac.integer("serverport");
        m_servers.push_back(std::move(s));
    });
}

// Reads four kinds of group. "protect" fills a single record, so a later one overwrites it, while
// the login, play and time groups append and keep document order.
void GameConfig::readGiveCoins(xmlNodePtr node) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (isElement(c, "protect")) {
            Attrs ac(c);
            m_protect.lowcoin = ac.integer("lowcoin");
            m_protect.givecoin = ac.integer("givecoin");
            m_protect.count = ac.integer("count");
        } else if (isElement(c, "logincoins")) {
            forChildren(c, "logincoin", [this](xmlNodePtr e) {
                Attrs ae(e);
                LoginGiveConf g;
                g.day = ae.integer("day");
                g.coin = ae.integer("coin");
                g.fare = ae.integer("fare");
                m_loginGives.push_back(std::move(g));
            });
        } else if (isElement(c, "playcoins")) {
            forChildren(c, "playcoin", [this](xmlNodePtr e) {
                Attrs ae(e);
                PlayGiveConf p;
                p.senceid = ae.integer("senceid");
                p.gives.reserve(countChildren(e, "give"));
                // The inner callback fills p by reference, so it has to finish before p is moved
                // into m_playGives below.
                forChildren(e, "give", [&p](xmlNodePtr g) {
                    Attrs ag(g);
                    SencePlayGive s;
                    s.playcount = ag.integer("playcount");
                    s.coin = ag.integer("coin");
                    s.fare = ag.integer("fare");
                    p.gives.push_back(std::move(s));
                });
                m_playGives.push_back(std::move(p));
            });
        } else if (isElement(c, "timecoins")) {
            forChildren(c, "timecoin", [this](xmlNodePtr e) {
                Attrs ae(e);
                TimeGivecConf t;
                t.time = ae.integer("time");
                t.coin = ae.integer("coin");
                t.fare = ae.integer("fare");
                m_timeGives.push_back(std::move(t));
            });
        }
    }
}

void GameConfig::readResources(xmlNodePtr node) {
    forChildren(node, "resource", [this](xmlNodePtr c) {
        Attrs ac(c);
        std::string module = ac.str("module");
        // The last "resource" for a module wins.
        m_resVersions.insert_or_assign(std::move(module), ac.integer("resversion", "ersversion"));
    });
}

void GameConfig::readVips(xmlNodePtr node) {
    forChildren(node, "vip", [this](xmlNodePtr c) {
        Attrs ac(c);
        VipInfo v;
        v.level = ac.integer("level");
        v.toprecharge = ac.integer("toprecharge");
        v.givecoin = ac.integer("givecoin");
        v.goodid = ac.integer("goodid");
        // The record's own level is the map key, so a repeated level replaces the earlier record.
        m_vips[v.level] = std::move(v);
    });
}

// Works like readGoods: one element per channel, and a repeated channel replaces its list.
void GameConfig::readMysShop(xmlNodePtr node) {
    Attrs an(node);
    std::vector<MysShop> list;
    list.reserve(countChildren(node, "good"));
    forChildren(node, "good", [&list](xmlNodePtr c) {
        Attrs ac(c);
        MysShop m;
        m.goodid = ac.integer("goodid");
        m.goodname = ac.str("goodname");
        m.preprice = ac.real("preprice");
        m.price = ac.real("price");
        m.desc = ac.str("desc");
        m.goodpic = ac.str("goodpic");
        m.coin = ac.integer("coin");
        m.goodtype = ac.integer("goodtype");
        m.flag = ac.integer("flag");
        m.onoff = ac.integer("onoff");
        list.push_back(std::move(m));
    });
    m_mysShop[an.str("channel")] = std::move(list);
}

void GameConfig::readSwitchs(xmlNodePtr node) {
    forChildren(node, "switch", [this](xmlNodePtr c) {
        Attrs ac(c);
        std::string key = ac.str("key", "switchkey");
        // The number is reduced to a flag here: 1 or 5 means open, 0 or -1 means closed.
        m_switches.insert_or_assign(std::move(key), ac.integer("value", "switchValue") > 0);
    });
}

// Linear search returning a pointer into m_tables, so no copy is made and the pointer dies when
// the vector is cleared.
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

// Treats "point" as an exclusive upper limit and takes the first record above the given points.
// With limits 100, 300 and 700, 50 points give the first record, 100 points already give the
// second, and 900 points fall through to the last. With no levels loaded the result is a default
// record.
LevelInfo GameConfig::getLevel(int points) const {
    for (const LevelInfo& l : m_levels)
        if (l.point > points) return l;
    return m_levels.empty() ? LevelInfo() : m_levels.back();
}

// Picks a channel's list for the goods and shop getters and returns a pointer into the map, or
// null when there is no "default" entry either. The channel is taken by value because it is
// shortened here.
template <class T>
const std::vector<T>* GameConfig::channelList(const std::map<std::string, std::vector<T>>& lists,
                                              std::string channel) const {
    size_t dot = channel.find('.');
    // Drops everything from the first dot: "abc.12.3" is looked up as "abc". A name that starts
    // with a dot is kept whole, since cutting it would leave nothing.
    if (dot != std::string::npos && dot > 0) channel.erase(dot);
    auto it = lists.find(channel);
    // An entry with no goods counts as absent, so such a channel also gets the "default" list.
    if (it != lists.end() && !it->second.empty()) return &it->second;
    it = lists.find("default");
    return it != lists.end() ? &it->second : nullptr;
}

std::vector<GoodInfo> GameConfig::getGoodsInfo(std::string channel) const {
    const auto* list = channelList(m_goods, channel);
    return list ? *list : std::vector<GoodInfo>();
}

// Searches only the list chosen for the channel. If that channel has goods of its own but not this
// id, "default" is not tried. out is left unchanged when the result is false.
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
    // A goodid of -1 marks a miss, since the record is returned by value and cannot be null;
    // callers need to test it before using the prices.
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

// Returns an empty string for a key that was never listed.
std::string GameConfig::getWebUrl(std::string key) const {
    auto it = m_webs.find(key);
    return it != m_webs.end() ? it->second : std::string();
}

// Searches only the root's direct children, not deeper levels. It gives null until a downloaded
// document has been read successfully.
xmlNodePtr GameConfig::getNode(std::string name) {
    xmlNodePtr root = m_nodeDoc ? xmlDocGetRootElement(m_nodeDoc.get()) : nullptr;
    for (xmlNodePtr c = root ? root->children : nullptr; c; c = c->next)
        if (isElement(c, name.c_str())) return c;
    return nullptr;
}

// A key that is not listed counts as closed.
bool GameConfig::isSwitchOpen(std::string key) const {
    auto it = m_switches.find(key);
    return it != m_switches.end() && it->second;
}
