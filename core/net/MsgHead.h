#pragma once
// The 16-byte packet header: length (header included), kind, body flag, two
// reserved bytes, command id and parameter. Multi-byte fields are big-endian
// on the wire; the reserved bytes are copied as they are.
#include <cstdint>

enum {
    MSG_HEAD_SIZE = 16,
    MSG_BUFFER_SIZE = 61440,  // receive and send buffers of a connection
    MSG_RECV_CHUNK = 30720,   // at most this much per receive call
    MSG_KIND_REQUEST = 1,
    MSG_KIND_ERROR = 3,
    MSG_BODY_EMPTY = 1,
    MSG_BODY_PROTO = 2,
    CMD_HEARTBEAT = 105,
};

struct MsgHead {
    uint32_t length = MSG_HEAD_SIZE;
    uint8_t kind = MSG_KIND_REQUEST;
    uint8_t bodyFlag = MSG_BODY_EMPTY;
    uint8_t reserved[2] = {0, 0};
    int32_t cmdId = 0;
    int32_t param = 0;

    // Writes the 16 bytes; 0 when out is null.
    int encodeHead(char* out) const;
    // Reads 16 bytes; 0 when in is null.
    int decodeHead(const char* in) {
        if (!in) return 0;
        auto* p = reinterpret_cast<const unsigned char*>(in);
        length = read32(in);
        kind = p[4];
        bodyFlag = p[5];
        reserved[0] = p[6];
        reserved[1] = p[7];
        cmdId = static_cast<int32_t>(read32(in + 8));
        param = static_cast<int32_t>(read32(in + 12));
        return 1;
    }

    // The big-endian 32-bit field at in (not null): read32(packet) is the length.
    static uint32_t read32(const char* in) {
        auto* p = reinterpret_cast<const unsigned char*>(in);
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    }

    // Negative for a length below the header's size or beyond what an int holds.
    int bodyLength() const { return length > 0x7FFFFFFFu ? -1 : static_cast<int>(length) - MSG_HEAD_SIZE; }
};
