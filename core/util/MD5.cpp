#include "core/util/MD5.h"

#include <cmath>
#include <cstring>

namespace {

// T[i] = floor(2^32 * |sin(i + 1)|).
const uint32_t* sineTable() {
    static const struct Table {
        uint32_t t[64];
        Table() {
            for (int i = 0; i < 64; ++i) t[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        }
    } table;
    return table.t;
}

const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::string toHex(const unsigned char digest[16]) {
    static const char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return out;
}

std::string digestOf(const unsigned char* data, size_t len) {
    CMD5 ctx;
    ctx.MD5Update(data, len);
    unsigned char digest[16];
    ctx.MD5Final(digest);
    return toHex(digest);
}

}  // namespace

void CMD5::MD5Init() {
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    MD5_memset(m_buffer, 0, sizeof m_buffer);
    MD5_memset(m_padding, 0, sizeof m_padding);
    m_padding[0] = 0x80;
}

void CMD5::MD5Update(const unsigned char* input, size_t length) {
    size_t index = (m_count[0] >> 3) & 0x3F;
    uint64_t bits = (static_cast<uint64_t>(m_count[1]) << 32 | m_count[0]) + (static_cast<uint64_t>(length) << 3);
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);

    size_t partLen = 64 - index;
    size_t i = 0;
    if (length >= partLen) {
        MD5_memcpy(&m_buffer[index], input, partLen);
        MD5Transform(m_state, m_buffer);
        for (i = partLen; i + 63 < length; i += 64) MD5Transform(m_state, &input[i]);
        index = 0;
    }
    MD5_memcpy(&m_buffer[index], &input[i], length - i);
}

void CMD5::MD5Final(unsigned char digest[16]) {
    unsigned char bits[8];
    Encode(bits, m_count, 8);
    size_t index = (m_count[0] >> 3) & 0x3f;
    size_t padLen = (index < 56) ? (56 - index) : (120 - index);
    unsigned char padding[64];
    MD5_memcpy(padding, m_padding, sizeof padding);
    MD5Update(padding, padLen);
    MD5Update(bits, 8);
    Encode(digest, m_state, 16);

    MD5_memset(reinterpret_cast<unsigned char*>(m_state), 0, sizeof m_state);
    MD5_memset(reinterpret_cast<unsigned char*>(m_count), 0, sizeof m_count);
    MD5_memset(m_buffer, 0, sizeof m_buffer);
    MD5Init();
}

void CMD5::MD5Transform(uint32_t state[4], const unsigned char block[64]) {
    const uint32_t* T = sineTable();
    uint32_t x[16];
    Decode(x, block, 64);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        uint32_t next = b + rotl(a + f + x[k] + T[i], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    MD5_memset(reinterpret_cast<unsigned char*>(x), 0, sizeof x);
}

void CMD5::Encode(unsigned char* output, const uint32_t* input, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

void CMD5::Decode(uint32_t* output, const unsigned char* input, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                    (static_cast<uint32_t>(input[j + 2]) << 16) | (static_cast<uint32_t>(input[j + 3]) << 24);
}

void CMD5::MD5_memcpy(unsigned char* output, const unsigned char* input, size_t length) {
    for (size_t i = 0; i < length; ++i) output[i] = input[i];
}

void CMD5::MD5_memset(unsigned char* output, int value, size_t length) {
    for (size_t i = 0; i < length; ++i) output[i] = static_cast<unsigned char>(value);
}

std::string CMD5Encrypt::EncryptData(unsigned char* text) {
    return EncryptData(reinterpret_cast<const char*>(text));
}

std::string CMD5Encrypt::EncryptData(const char* text) {
    if (!text) text = "";
    return digestOf(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

std::string CMD5Encrypt::EncryptData(const std::string& text) {
    return digestOf(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}
