// The web services' JSON replies: the same bytes as a recommendation, an
// activity configuration and a profile-change reply. A reply read as a
// success reads the same a second time.
#include <cstdint>
#include <string>

#include "core/web/WebReplies.h"
#include "fuzz/FuzzEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    const std::string body(reinterpret_cast<const char*>(data), size);

    std::vector<SenceServer> servers;
    const bool recommond = webreply::parseRecommond(body, servers);
    FUZZ_CHECK(recommond || servers.empty());
    std::vector<SenceServer> again;
    FUZZ_CHECK(webreply::parseRecommond(body, again) == recommond);
    FUZZ_CHECK(again.size() == servers.size());

    ActiveConfigList list;
    const bool active = webreply::parseActiveConfig(body, list);
    FUZZ_CHECK(active || list.empty());

    webreply::ModifyReply reply = webreply::parseModifyReply(body);
    FUZZ_CHECK(webreply::parseModifyReply(body).ret == reply.ret);
    return 0;
}
