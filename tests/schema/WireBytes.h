#pragma once

// Hand-side wire bytes for the schema tests: hex texts and a small encoder
// that follows the wire format on its own, never through generated code.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace wire {

// "08 ac 02" -> the three bytes; spaces are ignored.
inline std::string hex(const char* text) {
    std::string out;
    int nibbles = 0;
    unsigned value = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ') continue;
        unsigned d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else throw std::invalid_argument(std::string("bad hex: ") + text);
        value = value * 16 + d;
        if (++nibbles == 2) {
            out.push_back(static_cast<char>(value));
            nibbles = 0;
            value = 0;
        }
    }
    if (nibbles) throw std::invalid_argument(std::string("odd hex: ") + text);
    return out;
}

inline std::string toHex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%s%02x", out.empty() ? "" : " ", c);
        out += buf;
    }
    return out;
}

inline std::string varint(std::uint64_t v) {
    std::string out;
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
    return out;
}

inline std::string key(int field, int wireType) {
    return varint(static_cast<std::uint64_t>(field) << 3 | static_cast<unsigned>(wireType));
}

// A varint field; negative values are sign-extended to 64 bits.
inline std::string vfield(int field, std::int64_t v) {
    return key(field, 0) + varint(static_cast<std::uint64_t>(v));
}

// A length-delimited field (string, bytes or a nested message).
inline std::string lfield(int field, const std::string& payload) {
    return key(field, 2) + varint(payload.size()) + payload;
}

}  // namespace wire
