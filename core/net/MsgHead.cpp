/*
 * Writes the packet header field by field, at the offsets decodeHead() reads.
 */
#include "core/net/MsgHead.h"

namespace {

void put32(unsigned char* p, uint32_t v) {
    // Shifting makes the bytes independent of the machine's byte order: 300 becomes 0, 0, 1, 44.
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

}  // namespace

int MsgHead::encodeHead(char* out) const {
    if (!out) return 0;
    auto* p = reinterpret_cast<unsigned char*>(out);
    put32(p, length);
    p[4] = kind;
    p[5] = bodyFlag;
    p[6] = reserved[0];
    p[7] = reserved[1];
    put32(p + 8, static_cast<uint32_t>(cmdId));
    put32(p + 12, static_cast<uint32_t>(param));
    return 1;
}
