// Replay driver for builds without libFuzzer: runs the target's entry over
// every file of a corpus folder, then over seeded pseudo-random mutations of
// those files, stopping at an iteration count or a time bound.
//
//   fuzz_x <corpus-dir> [mutations=3000] [seconds=20] [seed=1]
//   fuzz_x <file>        runs that one input (a crash to reproduce)
//
// A crash or a sanitizer report ends the process with the input that caused
// it written to "crash-<target>" in the working directory.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present only in sanitizer builds: called before a sanitizer ends the run.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

std::string g_current;  // the input being run, saved when the run dies
std::string g_crashFile = "crash-input";

void saveCurrent() {
    std::ofstream out(g_crashFile, std::ios::binary);
    out.write(g_current.data(), static_cast<std::streamsize>(g_current.size()));
}

extern "C" void onDeath() { saveCurrent(); }

extern "C" void onAbort(int sig) {
    saveCurrent();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void run(const std::string& input) {
    g_current = input;
    // Own buffer of the exact size, so reads past the end are caught.
    std::vector<uint8_t> copy(input.begin(), input.end());
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> readCorpus(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string path = dir + "/" + e->d_name;
            struct stat st;
            if (e->d_name[0] != '.' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(path);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> inputs;
    for (const std::string& n : names) inputs.push_back(readFile(n));
    return inputs;
}

// One to four edits of the kinds a byte-level fuzzer makes.
std::string mutate(const std::vector<std::string>& corpus, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    std::string s = corpus.empty() ? std::string() : corpus[pick(corpus.size())];
    static const uint32_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF,
                                            0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 16, 15, 61440, 61441};
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 9) {
            case 0:  // flip a bit
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:  // set a byte
                if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
                break;
            case 2: {  // insert random bytes
                size_t at = pick(s.size() + 1);
                s.insert(at, std::string(1 + pick(8), static_cast<char>(rng())));
                break;
            }
            case 3: {  // erase a run
                if (s.empty()) break;
                size_t at = pick(s.size());
                s.erase(at, 1 + pick(std::min<size_t>(16, s.size() - at)));
                break;
            }
            case 4: {  // duplicate a run
                if (s.empty()) break;
                size_t at = pick(s.size());
                size_t len = 1 + pick(std::min<size_t>(64, s.size() - at));
                s.insert(pick(s.size() + 1), s.substr(at, len));
                break;
            }
            case 5: {  // an interesting 32-bit value, either byte order
                if (s.size() < 4) break;
                uint32_t v = kInteresting[pick(sizeof(kInteresting) / sizeof(kInteresting[0]))];
                size_t at = pick(s.size() - 3);
                bool big = rng() & 1;
                for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (big ? 24 - 8 * i : 8 * i));
                break;
            }
            case 6: {  // splice with another input
                if (corpus.empty()) break;
                const std::string& o = corpus[pick(corpus.size())];
                s = s.substr(0, pick(s.size() + 1)) + o.substr(pick(o.size() + 1));
                break;
            }
            case 7:  // truncate
                s.resize(pick(s.size() + 1));
                break;
            default: {  // an ASCII digit or markup character, good for text formats
                static const char kChars[] = "0123456789-+.,{}<>/=\"'&;% \n";
                if (!s.empty()) s[pick(s.size())] = kChars[pick(sizeof(kChars) - 1)];
                break;
            }
        }
    }
    if (s.size() > 100000) s.resize(100000);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus-dir> [mutations] [seconds] [seed]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    long mutations = argc > 2 ? std::atol(argv[2]) : 3000;
    double seconds = argc > 3 ? std::atof(argv[3]) : 20.0;
    unsigned seed = argc > 4 ? static_cast<unsigned>(std::atol(argv[4])) : 1u;
    const char* slash = std::strrchr(argv[0], '/');
    g_crashFile = std::string("crash-") + (slash ? slash + 1 : argv[0]);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onDeath);
    std::signal(SIGABRT, onAbort);
    std::signal(SIGSEGV, onAbort);
    std::signal(SIGBUS, onAbort);
    std::signal(SIGFPE, onAbort);

    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        run(readFile(dir));
        std::printf("%s ran clean\n", dir.c_str());
        return 0;
    }
    std::vector<std::string> corpus = readCorpus(dir);
    if (corpus.empty()) {
        std::fprintf(stderr, "no corpus files in %s\n", dir.c_str());
        return 2;
    }
    for (const std::string& in : corpus) run(in);
    run(std::string());

    auto start = std::chrono::steady_clock::now();
    std::mt19937 rng(seed);
    long done = 0;
    for (; done < mutations; ++done) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) break;
        run(mutate(corpus, rng));
    }
    std::printf("%zu corpus inputs and %ld mutations ran clean\n", corpus.size(), done);
    return 0;
}
