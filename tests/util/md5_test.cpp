/*
 * Checks the MD5 code through its two entrances: CMD5Encrypt, which turns a whole text into
 * lower-case hex, and CMD5, a context fed in pieces and then closed for a raw 16-byte digest.
 * Fixed digests come first, then the handling of NUL, the reuse of a context and input split
 * across blocks. Where OpenSSL is available, its digest serves as an independent reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/util/MD5.h"

#ifdef QC_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

TEST(MD5, Rfc1321Suite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        // The call takes a pointer to non-const bytes, so the literal is copied into a string. For
        // the empty text, &text[0] is the terminating NUL and still valid.
        std::string text = c.text;
        EXPECT_EQ(CMD5Encrypt::EncryptData(reinterpret_cast<unsigned char*>(&text[0])), c.digest) << '"' << c.text << '"';
    }
}

TEST(MD5, StopsAtFirstNulForCText) {
    unsigned char text[] = {'a', 'b', 'c', 0, 'x', 'y', 0};
    EXPECT_EQ(CMD5Encrypt::EncryptData(text), "900150983cd24fb0d6963f7d28e17f72");
}

// Both rounds use one context, so the digests match only if MD5Final puts the starting state back.
TEST(MD5, FinalResetsContextForNextText) {
    CMD5 ctx;
    unsigned char d1[16], d2[16];
    ctx.MD5Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    ctx.MD5Final(d1);
    ctx.MD5Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    ctx.MD5Final(d2);
    EXPECT_EQ(std::string(d1, d1 + 16), std::string(d2, d2 + 16));
}

TEST(MD5, PiecewiseUpdateEqualsOneShot) {
    std::string text(1000, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    CMD5 ctx;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // The sizes are picked around the 64-byte block: 1 + 63 fills one exactly, 64 is a whole
    // block, and 65 leaves one byte over. They add up to 500, and the remaining 500 bytes go in
    // one last call.
    size_t pieces[] = {1, 63, 64, 65, 7, 300};
    size_t off = 0;
    for (size_t n : pieces) {
        ctx.MD5Update(p + off, n);
        off += n;
    }
    ctx.MD5Update(p + off, text.size() - off);
    unsigned char d[16];
    ctx.MD5Final(d);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : d) {
        // High half first, so byte 0x90 becomes "90".
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    EXPECT_EQ(hex, CMD5Encrypt::EncryptData(text));
}

#ifdef QC_HAVE_OPENSSL
std::string opensslMd5(const std::string& data) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), d, &len, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < len; ++i) {
        hex += kHex[d[i] >> 4];
        hex += kHex[d[i] & 15];
    }
    return hex;
}

TEST(MD5, MatchesIndependentDigestAtBlockBoundaries) {
    // Padding adds one byte and an 8-byte length, so 55 bytes still fit one block (55 + 1 + 8 =
    // 64) while 56 need a second. 119 and 120 repeat that edge one block later.
    for (size_t len : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1u << 20}) {
        std::string text(len, '\0');
        // Values stay within 1..255, since a zero byte would end the text early when it is passed
        // as a C string.
        for (size_t i = 0; i < len; ++i) text[i] = static_cast<char>(1 + (i * 131) % 255);  // no NUL
        EXPECT_EQ(CMD5Encrypt::EncryptData(text.c_str()), opensslMd5(text)) << "length " << len;
    }
}
#endif

}  // namespace
