// The user-defaults file: the input as "UserDefault.xml" under the writable
// path, read on first use. Whatever was read must survive a save and a
// second read unchanged: the file saved from it and the file saved after
// reading that one back are the same bytes.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/UserDefault.h"
#include "fuzz/FuzzEnv.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    eng::UserDefault::destroyInstance();
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + eng::UserDefault::fileName();
    std::remove((path + ".bad").c_str());
    fuzzenv::Env::get().write(path, data, size);

    eng::UserDefault* ud = eng::UserDefault::getInstance();
    ud->getBoolForKey("game_shock");
    ud->getIntegerForKey("game_scene_id", -1);
    ud->getFloatForKey("BGMusicVol", 0.5f);
    ud->getDoubleForKey("EffectsVol");
    std::string nick = ud->getStringForKey("nick77");
    FUZZ_CHECK(ud->flush());
    const std::string first = slurp(path);

    eng::UserDefault::destroyInstance();
    ud = eng::UserDefault::getInstance();
    FUZZ_CHECK(ud->getStringForKey("nick77") == nick);
    FUZZ_CHECK(ud->flush());
    FUZZ_CHECK(slurp(path) == first);

    // Any bytes as a value come back as they were.
    std::string value(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
    ud->setStringForKey("fuzz", value);
    FUZZ_CHECK(ud->lastWriteOk());
    eng::UserDefault::destroyInstance();
    FUZZ_CHECK(eng::UserDefault::getInstance()->getStringForKey("fuzz") == value);
    eng::UserDefault::destroyInstance();
    return 0;
}
