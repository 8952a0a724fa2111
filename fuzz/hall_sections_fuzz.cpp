// The hall's sections of a downloaded configuration: every section read
// twice gives the same lists, and the lookups over them stay in bounds.
#include <cstdint>
#include <string>

#include "core/config/GameConfig.h"
#include "fuzz/FuzzEnv.h"
#include "lobbylayer/common/LConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    if (!g_pGameConfig) g_pGameConfig = new GameConfig();
    // The result is ignored on purpose of coverage: the sections are read after a rejected
    // document too.
    g_pGameConfig->parseGameConfig(reinterpret_cast<const char*>(data), size);
    LConfig c;
    const char* sections[] = {"matchinfos", "paysences", "keeplogins", "secretshops", "newgives", "keepCons"};
    for (const char* s : sections) c.init(s);
    const size_t pays = c.getPayConfig().size(), shops = c.getSecretshopConfig().size(),
                 keeps = c.getKeepLoginConfig().size(), matches = c.getMatchInfo().size();
    // Runs on the same object, so a section that adds to its list without clearing it would double
    // the sizes taken above. "newgives" and "keepCons" are read twice as well, but their sizes are
    // not compared.
    for (const char* s : sections) c.init(s);
    FUZZ_CHECK(c.getPayConfig().size() == pays);
    FUZZ_CHECK(c.getSecretshopConfig().size() == shops);
    FUZZ_CHECK(c.getKeepLoginConfig().size() == keeps);
    FUZZ_CHECK(c.getMatchInfo().size() == matches);
    for (const PayConfig& p : c.getPayConfig()) {
        const PayConfig* found = c.getPayCoing(p.payid);
        // Compares the id and not the address, as two entries with the same payid may both resolve
        // to one of them.
        FUZZ_CHECK(found && found->payid == p.payid);
    }
    for (const SecretshopConfig& s : c.getSecretshopConfig()) {
        const bool shown = c.showSecretshop(s.isvip, s.type, s.condition);
        // With a single shop, a rand of 0 or less must keep it hidden. With two or more, another
        // entry may match the same arguments, so a shown result is accepted.
        if (s.rand <= 0) FUZZ_CHECK(!shown || shops > 1);
    }
    return 0;
}
