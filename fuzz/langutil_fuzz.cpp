// The text table: the input as "tips.xml", then the placeholder filling with
// the input both as a table text and as a format.
#include <cstdint>
#include <string>
#include <vector>

#include "core/config/LangUtil.h"
#include "fuzz/FuzzEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env& env = fuzzenv::Env::get();
    env.write("tips.xml", data, size);
    LangUtil lang(env.root() + "tips.xml");
    for (const char* key : {"", "1", "tip_1", "net_error"}) {
        lang.getStr(key);
        lang.getStr(key, "%d and %s %S %x %", 42, "text {2}");
    }

    std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<LangUtil::Arg> args{LangUtil::Arg(7), LangUtil::Arg("{1}"), LangUtil::Arg(-4611686018427387904LL)};
    LangUtil::fill(input, "%d %s %S %d %s", args);
    // Formats stop at the first NUL, as the C text they are.
    LangUtil::fill("{1}{2}{3}{99}{123456789012345678}{1}", input.c_str(), args);
    LangUtil::fill(input, input.c_str(), {});
    std::string filled = LangUtil::fill("a{1}b", "%s", {LangUtil::Arg(input)});
    FUZZ_CHECK(filled == "a" + input + "b");
    LangUtil::replaceStr(input, "{1}", input.c_str());
    return 0;
}
