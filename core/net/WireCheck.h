#pragma once
// A check of a protobuf body against its message type's wire layout, without
// parsing it: the answer a strict parse (ParsePartialFromArray and
// IsInitialized, recursion limit 100) would give. The layouts are tables
// generated at build time from the .proto files (Core/platmsg).
#include <cstdint>

namespace wirecheck {

enum Kind : uint8_t {
    kNone = 0,  // no field of this number
    kVarint,    // int32, int64, uint32, uint64, sint32, sint64, bool
    kFixed64,   // fixed64, sfixed64, double
    kFixed32,   // fixed32, sfixed32, float
    kBytes,     // string, bytes
    kMessage,   // a nested message
};

struct Message;

struct Field {
    uint8_t kind;         // Kind
    uint8_t repeated;     // 1: repeated (numbers also packed)
    uint8_t requiredBit;  // the bit in Message::required, or kNotRequired
    const Message* message;  // kMessage
};

enum : uint8_t { kNotRequired = 0xFF };

struct Message {
    const char* name;      // the full name, as GetTypeName() gives it
    const Field* fields;   // by field number, [0, fieldCount)
    uint32_t fieldCount;
    uint64_t required;     // a bit per required field
    // 0: the tables cover the type; else it has something they don't
    // (enums, groups, oneofs, maps, extensions, too many required fields,
    // large field numbers) and no check gives an answer for it.
    uint8_t unchecked;
};

enum Result {
    kValid,    // a strict parse succeeds
    kInvalid,  // a strict parse fails
    kUnsure,   // the check cannot tell (the caller parses)
};

// The check of size bytes at data as a message of the given type.
Result check(const Message& type, const char* data, int size);

}  // namespace wirecheck
