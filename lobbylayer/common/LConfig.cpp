/*
 * Turns sections of the XML configuration into typed record lists and answers lookups over them.
 * init picks the branch for a section name and hands readSection a small reader that builds one
 * record from an element's attributes. The lookups search those lists alone, so they find nothing
 * until the matching init has filled them.
 */
#include "lobbylayer/common/LConfig.h"

#include <stdlib.h>

#include "core/config/GameConfig.h"
#include "core/config/XmlUtil.h"
#include "engine/Log.h"

LConfig* g_pPayConfig = nullptr;

LConfig* payConfig() {
    if (!g_pPayConfig) g_pPayConfig = new LConfig;
    return g_pPayConfig;
}

namespace {

// Replaces list with one record per child element named element of the
// section, or keeps it when the configuration has no such section.
template <class Record, class Read>
void readSection(const char* section, const char* element, std::vector<Record>& list, Read read) {
    xmlNode* node = g_pGameConfig ? g_pGameConfig->getNode(section) : nullptr;
    if (!node) {
        ENG_LOG("configuration section %s absent: its list stays", section);
        return;
    }
    // Cleared only once the section is known to exist, so a repeated init replaces the records
    // instead of doubling them. A section with no matching children leaves the list empty, and
    // pointers into the old records end here.
    list.clear();
    xmlutil::forChildren(node, element, [&](xmlNode* child) {
        xmlutil::Attrs a(child);
        list.push_back(read(a));
    });
}

}  // namespace

void LConfig::init(const std::string& section) {
    if (section == "matchinfos") {
        readSection("matchinfos", "matchinfo", m_matches, [](xmlutil::Attrs& a) {
            MatchConfig r;
            r.matchid = a.integer("matchid");
            r.usedtime = a.str("usedtime");
            return r;
        });
    } else if (section == "paysences") {
        readSection("paysences", "paysence", m_pays, [](xmlutil::Attrs& a) {
            PayConfig r;
            r.payid = a.integer("payid");
            r.goodid = a.integer("goodid");
            r.goodcount = a.integer("goodcount");
            return r;
        });
    } else if (section == "keeplogins") {
        readSection("keeplogins", "keeplogin", m_keepLogins, [](xmlutil::Attrs& a) {
            KeepLoginConfig r;
            r.day = a.integer("day");
            r.coins = a.integer("coins");
            r.fare = a.integer("fare");
            return r;
        });
    } else if (section == "secretshops") {
        readSection("secretshops", "secretshop", m_secretShops, [](xmlutil::Attrs& a) {
            SecretshopConfig r;
            r.isvip = a.integer("isvip");
            r.type = a.integer("type");
            r.condition = a.integer("condition");
            r.rand = a.integer("rand");
            return r;
        });
    } else if (section == "newgives") {
        readSection("newgives", "newgive", m_newGives, [](xmlutil::Attrs& a) {
            NewGiveInfo r;
            r.fare = a.integer("fare");
            r.coins = a.integer("coins");
            return r;
        });
    } else if (section == "keepCons") {
        readSection("keepCons", "keepCon", m_keepCons, [](xmlutil::Attrs& a) {
            KeepConFare r;
            r.fareNum = a.integer("fareNum");
            r.fareIcon = a.integer("fareIcon");
            return r;
        });
    } else {
        ENG_LOG("no hall configuration section %s", section.c_str());
    }
}

const PayConfig* LConfig::getPayCoing(int payid) const {
    for (const PayConfig& p : m_pays)
        if (p.payid == payid) return &p;
    return nullptr;
}

// Matching rules roll independently, so several raise the chance: two with rand 50 give 1 - 0.5 x
// 0.5, about 75 per cent. With no matching rule the answer is false without a roll.
bool LConfig::showSecretshop(int isvip, int type, int condition) const {
    for (const SecretshopConfig& s : m_secretShops) {
        if (s.isvip != isvip || s.type != type || s.condition != condition) continue;
        // lrand48 is never negative, so the remainder runs from 0 to 99: rand 30 wins on 0 to 29,
        // 100 wins on every roll, and 0 or the -1 of a missing attribute cannot win.
        if (lrand48() % 100 < s.rand) return true;
    }
    return false;
}
