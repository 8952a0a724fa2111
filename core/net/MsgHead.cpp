#include "core/net/MsgHead.h"

namespace {

void put32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

uint32_t get32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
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

int MsgHead::decodeHead(const char* in) {
    if (!in) return 0;
    auto* p = reinterpret_cast<const unsigned char*>(in);
    length = get32(p);
    kind = p[4];
    bodyFlag = p[5];
    reserved[0] = p[6];
    reserved[1] = p[7];
    cmdId = static_cast<int32_t>(get32(p + 8));
    param = static_cast<int32_t>(get32(p + 12));
    return 1;
}
