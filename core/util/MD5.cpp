/*
 * Computes MD5 digests and returns them as hex text. A context takes its input in pieces of any
 * size: MD5Update gathers bytes in a 64-byte buffer and passes full blocks to MD5Transform, and
 * MD5Final pads what is left, writes the digest and resets the context for the next message. The
 * bit count in m_count also tells how full the buffer is, so the two must change together. The
 * EncryptData overloads differ in how they find the length; digestOf then runs the whole sequence
 * on a local context.
 */
#include "core/util/MD5.h"

#include <cstring>

namespace {

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit value.
// The steps pass 4 to 23.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The steps, the word and constant added first (off the chain through b).
// G adds its two disjoint halves separately so that only (b & d) waits for
// b; an H step and the next share (b ^ c).
#define MD5_STEP_F(a, b, c, d, x, t, s)    \
    (a) += (x) + (t);                      \
    (a) += (((c) ^ (d)) & (b)) ^ (d);      \
    (a) = rotl((a), (s)) + (b)
#define MD5_STEP_G(a, b, c, d, x, t, s)    \
    (a) += (x) + (t);                      \
    (a) += ~(d) & (c);                     \
    (a) += (d) & (b);                      \
    (a) = rotl((a), (s)) + (b)
#define MD5_STEP_H0(a, b, c, d, x, t, s)   \
    (a) += (x) + (t);                      \
    h = (b) ^ (c);                         \
    (a) += h ^ (d);                        \
    (a) = rotl((a), (s)) + (b)
// Must directly follow its H0. The names have moved on by one place, so the (b ^ c) that H0 left
// in h is this step's (c ^ d), and only the new b is still to be mixed in.
#define MD5_STEP_H1(a, b, c, d, x, t, s)   \
    (a) += (x) + (t);                      \
    (a) += h ^ (b);                        \
    (a) = rotl((a), (s)) + (b)
#define MD5_STEP_I(a, b, c, d, x, t, s)    \
    (a) += (x) + (t);                      \
    (a) += (c) ^ ((b) | ~(d));             \
    (a) = rotl((a), (s)) + (b)

std::string toHex(const unsigned char digest[16]) {
    static const char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        // High half first: the byte 0x3c gives "3c".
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

// The zero count also marks the buffer as empty, so its old bytes need no clearing here.
void CMD5::MD5Init() {
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void CMD5::MD5Update(const unsigned char* input, size_t length) {
    // Bits to bytes, modulo 64: after 70 bytes the count is 560, 560 >> 3 is 70, and 6 bytes are
    // held.
    size_t index = (m_count[0] >> 3) & 0x3F;
    // Joining both words lets a carry out of the low word reach the high one.
    uint64_t bits = (static_cast<uint64_t>(m_count[1]) << 32 | m_count[0]) + (static_cast<uint64_t>(length) << 3);
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);

    size_t partLen = 64 - index;
    size_t i = 0;
    // With 60 bytes held and 10 arriving, partLen is 4: four bytes complete the block, and the
    // other six go to the start of the buffer.
    if (length >= partLen) {
        if (index > 0) {  // complete the held block first; whole blocks go straight from the input
            MD5_memcpy(&m_buffer[index], input, partLen);
            MD5Transform(m_state, m_buffer);
            i = partLen;
        }
        // i + 63 < length holds just while 64 or more bytes remain.
        for (; i + 63 < length; i += 64) MD5Transform(m_state, &input[i]);
        index = 0;
    }
    // Fewer than 64 bytes are left. If no block was completed, i is still 0 and index points
    // behind the bytes already held.
    MD5_memcpy(&m_buffer[index], &input[i], length - i);
}

void CMD5::MD5Final(unsigned char digest[16]) {
    // The padding goes into the buffer in place: a 1 bit, zeros, the length.
    size_t index = (m_count[0] >> 3) & 0x3f;
    // There is room for this byte, since MD5Update leaves at most 63 in the buffer.
    m_buffer[index++] = 0x80;
    // The length takes the last 8 bytes of a block. A 55-byte message has index 56 here and fits
    // one block; a 56-byte message has 57, so zeros fill this block and the length goes into
    // another.
    if (index > 56) {
        MD5_memset(&m_buffer[index], 0, 64 - index);
        MD5Transform(m_state, m_buffer);
        index = 0;
    }
    MD5_memset(&m_buffer[index], 0, 56 - index);
    // The padding was written without MD5Update, so the count is still that of the message alone.
    Encode(&m_buffer[56], m_count, 8);
    MD5Transform(m_state, m_buffer);
    Encode(digest, m_state, 16);

    // Starting afresh overwrites the state and the count.
    MD5_memset(m_buffer, 0, sizeof m_buffer);
    // Must come after the digest is encoded, as it overwrites the state.
    MD5Init();
}

// Mixes one block into the state in four rounds of 16 steps. The values stay where they are and
// the names rotate instead: each step updates the next variable in the order a, d, c, b, and after
// four steps the order starts again. A step uses the result of the one before it, so their order
// is fixed.
void CMD5::MD5Transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    Decode(x, block, 64);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], h;

    MD5_STEP_F(a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP_F(d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP_F(c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP_F(b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP_F(a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP_F(d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP_F(c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP_F(b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP_F(a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP_F(d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP_F(c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP_F(b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP_F(a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP_F(d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP_F(c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP_F(b, c, d, a, x[15], 0x49b40821, 22);

    // The second round takes word (5 * i + 1) mod 16 in step i: 1, 6, 11, 0 and so on.
    MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP_G(d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP_G(a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP_G(d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP_G(b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // The third round takes word (3 * i + 5) mod 16. H0 and H1 alternate because each pair shares
    // h.
    MD5_STEP_H0(a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP_H1(d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP_H0(c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP_H1(b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP_H0(a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP_H1(d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP_H0(c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP_H1(b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP_H0(a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP_H1(d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP_H0(c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP_H1(b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP_H0(a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP_H1(d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP_H0(c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP_H1(b, c, d, a, x[2], 0xc4ac5665, 23);

    // The fourth round takes word (7 * i) mod 16.
    MD5_STEP_I(a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP_I(d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP_I(c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP_I(b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP_I(a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP_I(d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP_I(c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP_I(b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP_I(a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP_I(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP_I(c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP_I(b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP_I(a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP_I(d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP_I(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP_I(b, c, d, a, x[9], 0xeb86d391, 21);

    // The old state is added to the result, so it has to stay unchanged until here.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP_F
#undef MD5_STEP_G
#undef MD5_STEP_H0
#undef MD5_STEP_H1
#undef MD5_STEP_I

// Writes each word low byte first: 0x67452301 becomes 01 23 45 67. length counts output bytes and
// must be a multiple of 4.
void CMD5::Encode(unsigned char* output, const uint32_t* input, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

void CMD5::Decode(uint32_t* output, const unsigned char* input, size_t length) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The words already have this byte order in memory. memcpy also copes with unaligned input,
    // which occurs when MD5Update passes blocks straight from the caller's data.
    std::memcpy(output, input, length);
#else
    for (size_t i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                    (static_cast<uint32_t>(input[j + 2]) << 16) | (static_cast<uint32_t>(input[j + 3]) << 24);
#endif
}

void CMD5::MD5_memcpy(unsigned char* output, const unsigned char* input, size_t length) {
    // memcpy must not get a null pointer even for zero bytes, so an empty piece is skipped.
    if (length) std::memcpy(output, input, length);
}

void CMD5::MD5_memset(unsigned char* output, int value, size_t length) {
    if (length) std::memset(output, value, length);
}

std::string CMD5Encrypt::EncryptData(unsigned char* text) {
    return EncryptData(reinterpret_cast<const char*>(text));
}

std::string CMD5Encrypt::EncryptData(const char* text) {
    // Null counts as the empty text, since strlen needs a valid pointer.
    if (!text) text = "";
    return digestOf(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

std::string CMD5Encrypt::EncryptData(const std::string& text) {
    return digestOf(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}
