// The login text from the Java side, through the bridge's login callback:
// whatever the text, exactly one event 301 is queued (with an account only
// when the text parsed), and the fields the text does not name are kept.
#include <cstdint>
#include <string>

#include "core/platform/BaseGamePlat.h"
#include "core/platform/PlatJson.h"
#include "fuzz/FuzzEnv.h"

namespace {
class Recorder : public IGameEvent {
public:
    void onGameEvent(int, int eventId, void* data) override {
        ++events;
        id = eventId;
        if (data) userId = static_cast<PlatUserInfo*>(data)->userId;
    }
    int events = 0, id = 0, userId = -2;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    const std::string text(reinterpret_cast<const char*>(data), size);

    PlatUserInfo info;
    info.loginName = "kept";
    info.loginKind = 7;
    const bool parsed = platjson::readLogin(text, info);
    FUZZ_CHECK(info.loginName == "kept" && info.loginKind == 7);
    FUZZ_CHECK(info.isNewUser == parsed);

    BaseGamePlat plat;
    Recorder rec;
    plat.addListener(&rec);
    plat.onLoginBack(1, text);
    FUZZ_CHECK(plat.pendingMessages() == 1);
    plat.onGamePlatUpdate();
    FUZZ_CHECK(rec.events == 1 && rec.id == 301);
    FUZZ_CHECK(parsed ? rec.userId == info.userId : rec.userId == -2);
    FUZZ_CHECK(plat.getPlatUserInfo().userId == (parsed ? info.userId : -1));
    return 0;
}
