#pragma once
// The hall's own sections of the downloaded configuration as record lists:
// purchase offers by purpose, the keep-login ladder, the secret-shop rules,
// the newcomer gift, the matches and the phone-fare targets. One instance
// for the process (g_pPayConfig), made by its first user; each user calls
// init(section) before reading, which reads that section afresh. A missing
// attribute reads -1 (an empty text for usedtime). Main thread only.
#include <string>
#include <vector>

struct MatchConfig {
    int matchid = 0;
    std::string usedtime;
};

struct PayConfig {
    int payid = 0;
    int goodid = 0;
    int goodcount = 0;
};

struct KeepLoginConfig {
    int day = 0;
    int coins = 0;
    int fare = 0;
};

struct SecretshopConfig {
    int isvip = 0;
    int type = 0;
    int condition = 0;
    int rand = 0;
};

struct NewGiveInfo {
    int fare = 0;
    int coins = 0;
};

struct KeepConFare {
    int fareNum = 0;
    int fareIcon = 0;
};

class LConfig {
public:
    LConfig() = default;

    // Reads the section ("matchinfos", "paysences", "keeplogins",
    // "secretshops", "newgives", "keepCons") into its list; a section the
    // configuration lacks keeps the list as it was; other names do nothing.
    void init(const std::string& section);

    // The first pay record of that purpose, or null; valid until the next
    // init("paysences").
    const PayConfig* getPayCoing(int payid) const;
    std::vector<KeepLoginConfig> getKeepLoginConfig() const { return m_keepLogins; }
    std::vector<NewGiveInfo> getNewGiveConfig() const { return m_newGives; }
    std::vector<KeepConFare> getKeepConFareConfig() const { return m_keepCons; }
    std::vector<MatchConfig> getMatchInfo() const { return m_matches; }
    std::vector<SecretshopConfig> getSecretshopConfig() const { return m_secretShops; }
    std::vector<PayConfig> getPayConfig() const { return m_pays; }

    // Each rule matching all three gives one roll of rand per cent
    // (lrand48() % 100 < rand); true at the first that wins.
    bool showSecretshop(int isvip, int type, int condition) const;

private:
    std::vector<MatchConfig> m_matches;
    std::vector<PayConfig> m_pays;
    std::vector<KeepLoginConfig> m_keepLogins;
    std::vector<SecretshopConfig> m_secretShops;
    std::vector<NewGiveInfo> m_newGives;
    std::vector<KeepConFare> m_keepCons;
};

extern LConfig* g_pPayConfig;

// g_pPayConfig, made when it is still null.
LConfig* payConfig();
