// The resource-archive unpacker: the input is the archive, unpacked into a
// fresh folder under the private temp root. Nothing may appear anywhere
// else under the root, and an archive with a refused name writes nothing.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/res/ZipUnpack.h"
#include "fuzz/FuzzEnv.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env& env = fuzzenv::Env::get();
    const fs::path root = env.root();
    const fs::path box = root / "box";
    const fs::path out = box / "out";
    std::error_code ec;
    fs::remove_all(box, ec);
    fs::create_directories(out);
    env.write("box/in.zip", data, size);

    zipunpack::unpack((box / "in.zip").string(), out.string() + "/", 1 << 20);

    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const fs::path p = e.path();
        if (p == box || p == box / "in.zip" || p == root / "writable") continue;
        const std::string rel = p.lexically_relative(out).string();
        FUZZ_CHECK(!rel.empty() && rel.compare(0, 2, "..") != 0);
    }
    return 0;
}
