// CMD5 against OpenSSL's MD5 over the same bytes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "core/util/MD5.h"

namespace {

// Byte i is (i * 131 + 7) mod 256, so the data starts 7, 138, 13 and is the same for both digests.
std::string bytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 + 7);
    return s;
}

void BM_CMD5(benchmark::State& state) {
    const std::string data = bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh object per iteration puts the set-up in the timing, as EVP_DigestInit_ex is in
        // the OpenSSL loop.
        CMD5 md5;
        md5.MD5Update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
        unsigned char digest[16];
        md5.MD5Final(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// The sizes become part of the result names: 1 << 20 is looked up as BM_CMD5/1048576.
BENCHMARK(BM_CMD5)->Arg(64)->Arg(1 << 20)->Repetitions(5);

void BM_OpenSSLMD5(benchmark::State& state) {
    const std::string data = bytes(static_cast<size_t>(state.range(0)));
    // The context is allocated once, outside the timing; EVP_DigestInit_ex resets it for each
    // pass.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    for (auto _ : state) {
        unsigned char digest[16];
        unsigned int len = 0;
        EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
        EVP_DigestUpdate(ctx, data.data(), data.size());
        EVP_DigestFinal_ex(ctx, digest, &len);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpenSSLMD5)->Arg(64)->Arg(1 << 20)->Repetitions(5);

}  // namespace
