// The pay answer from the Java side, through the bridge's pay callback: a
// success whose text parses queues one event 304 with what the text says;
// any other text queues nothing. A failure code always queues 303.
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
        if (eventId == 304 && data) pay = *static_cast<PayBackInfo*>(data);
        if (eventId == 303 && data) text = static_cast<const char*>(data);
    }
    int events = 0, id = 0;
    PayBackInfo pay;
    std::string text;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    const std::string text(reinterpret_cast<const char*>(data), size);

    PayBackInfo expected;
    const bool parsed = platjson::readPayBack(text, expected);

    BaseGamePlat plat;
    Recorder rec;
    plat.addListener(&rec);
    plat.onPayBack(1, text);
    FUZZ_CHECK(plat.pendingMessages() == (parsed ? 1u : 0u));
    plat.onGamePlatUpdate();
    if (parsed) {
        FUZZ_CHECK(rec.events == 1 && rec.id == 304);
        FUZZ_CHECK(rec.pay.goodsId == expected.goodsId && rec.pay.goodsCount == expected.goodsCount &&
                   rec.pay.goodsName == expected.goodsName);
    } else {
        FUZZ_CHECK(rec.events == 0);
    }

    plat.onPayBack(0, text);
    plat.onGamePlatUpdate();
    FUZZ_CHECK(rec.id == 303 && rec.text == text.substr(0, text.find('\0')));
    return 0;
}
