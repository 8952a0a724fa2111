#include "core/net/WireCheck.h"

namespace wirecheck {
namespace {

enum { kRecursionLimit = 100 };
enum WireType { kWireVarint = 0, kWireFixed64 = 1, kWireLength = 2, kWireStartGroup = 3, kWireEndGroup = 4, kWireFixed32 = 5 };

using Byte = unsigned char;

struct Walk {
    int depth = kRecursionLimit;
    bool unsure = false;  // a nested message lacks a required field
    bool failed = false;  // a repeated one does: no merge can mend that
    bool unchecked = false;  // a nested type the tables don't cover
};

// A tag of up to 5 bytes, wrapped to 32 bits; null when longer or past end.
inline const Byte* readTag(const Byte* p, const Byte* end, uint32_t* tag) {
    if (p < end && *p < 0x80) {
        *tag = *p;
        return p + 1;
    }
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        if (p + i >= end) return nullptr;
        const uint32_t b = p[i];
        v |= (b & 0x7F) << (7 * i);
        if (b < 0x80) {
            *tag = v;
            return p + i + 1;
        }
    }
    return nullptr;
}

// A varint of up to 10 bytes; null when longer or past end.
inline const Byte* skipVarint(const Byte* p, const Byte* end) {
    if (p < end && *p < 0x80) return p + 1;
    for (int i = 0; i < 10; ++i) {
        if (p + i >= end) return nullptr;
        if (p[i] < 0x80) return p + i + 1;
    }
    return nullptr;
}

// A length of up to 5 bytes that fits before end; null otherwise.
inline const Byte* readLength(const Byte* p, const Byte* end, uint32_t* length) {
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        if (p + i >= end) return nullptr;
        const uint32_t b = p[i];
        if (i == 4 && b >= 8) return nullptr;  // 2 GB or more
        v |= (b & 0x7F) << (7 * i);
        if (b < 0x80) {
            p += i + 1;
            if (v > static_cast<uint32_t>(end - p)) return nullptr;
            *length = v;
            return p;
        }
    }
    return nullptr;
}

// Unknown fields up to the end or, in a group, to its end tag (endTag, 0
// outside a group).
const Byte* skipFields(const Byte* p, const Byte* end, uint32_t endTag, Walk& w);

// An unknown field with its tag read; null when malformed.
const Byte* skipField(uint32_t tag, const Byte* p, const Byte* end, Walk& w) {
    if ((tag >> 3) == 0) return nullptr;
    switch (tag & 7) {
        case kWireVarint:
            return skipVarint(p, end);
        case kWireFixed64:
            return end - p >= 8 ? p + 8 : nullptr;
        case kWireFixed32:
            return end - p >= 4 ? p + 4 : nullptr;
        case kWireLength: {
            uint32_t n;
            p = readLength(p, end, &n);
            return p ? p + n : nullptr;
        }
        case kWireStartGroup: {
            if (--w.depth < 0) return nullptr;
            p = skipFields(p, end, tag + 1, w);
            ++w.depth;
            return p;
        }
        default:
            return nullptr;
    }
}

const Byte* skipFields(const Byte* p, const Byte* end, uint32_t endTag, Walk& w) {
    while (p < end) {
        uint32_t tag;
        p = readTag(p, end, &tag);
        if (!p || tag == 0) return nullptr;
        if ((tag & 7) == kWireEndGroup) return tag == endTag ? p : nullptr;
        p = skipField(tag, p, end, w);
        if (!p) return nullptr;
    }
    return endTag ? nullptr : p;  // a group needs its end tag
}

// Packed numbers: exactly fill the n bytes at p.
bool packedFits(Kind kind, const Byte* p, uint32_t n) {
    if (kind == kFixed32) return n % 4 == 0;
    if (kind == kFixed64) return n % 8 == 0;
    const Byte* end = p + n;
    while (p < end) {
        p = skipVarint(p, end);
        if (!p) return false;
    }
    return true;
}

// One message's fields in [p, end): true when they are well formed;
// *missing: the required fields it lacks.
bool walkMessage(const Message& m, const Byte* p, const Byte* end, Walk& w, uint64_t* missing) {
    uint64_t have = 0;
    while (p < end) {
        uint32_t tag;
        if (*p < 0x80) {
            tag = *p++;
        } else {
            p = readTag(p, end, &tag);
            if (!p) return false;
        }
        const uint32_t number = tag >> 3;
        const uint32_t wire = tag & 7;
        if (tag == 0 || wire == kWireEndGroup) return false;
        const Field* f = number < m.fieldCount ? &m.fields[number] : nullptr;
        const Byte* next = nullptr;
        bool known = false;
        if (f && f->kind != kNone) {
            switch (f->kind) {
                case kVarint:
                    if (wire == kWireVarint) {
                        known = true;
                        next = skipVarint(p, end);
                    }
                    break;
                case kFixed64:
                    if (wire == kWireFixed64) {
                        known = true;
                        next = end - p >= 8 ? p + 8 : nullptr;
                    }
                    break;
                case kFixed32:
                    if (wire == kWireFixed32) {
                        known = true;
                        next = end - p >= 4 ? p + 4 : nullptr;
                    }
                    break;
                case kBytes:
                    if (wire == kWireLength) {
                        known = true;
                        uint32_t n;
                        next = readLength(p, end, &n);
                        if (next) next += n;
                    }
                    break;
                case kMessage:
                    if (wire == kWireLength) {
                        known = true;
                        uint32_t n;
                        next = readLength(p, end, &n);
                        if (!next || --w.depth < 0) return false;
                        const Message& sub = *f->message;
                        if (sub.unchecked) w.unchecked = true;
                        uint64_t subMissing = 0;
                        if (!walkMessage(sub, next, next + n, w, &subMissing)) return false;
                        ++w.depth;
                        if (subMissing) {
                            // A singular message merges its occurrences: a
                            // later one may bring what this one lacks.
                            if (f->repeated)
                                w.failed = true;
                            else
                                w.unsure = true;
                        }
                        next += n;
                    }
                    break;
                default:
                    break;
            }
            if (!known && wire == kWireLength && f->repeated && f->kind != kBytes && f->kind != kMessage) {
                known = true;  // packed numbers
                uint32_t n;
                next = readLength(p, end, &n);
                if (next && !packedFits(static_cast<Kind>(f->kind), next, n)) return false;
                if (next) next += n;
            }
        }
        if (!known) {
            next = skipField(tag, p, end, w);
        } else if (f->requiredBit != kNotRequired) {
            have |= uint64_t(1) << f->requiredBit;
        }
        if (!next) return false;
        p = next;
    }
    *missing = m.required & ~have;
    return true;
}

}  // namespace

Result check(const Message& type, const char* data, int size) {
    if (type.unchecked) return kUnsure;
    if (size < 0 || (size > 0 && !data)) return kInvalid;
    const Byte* p = reinterpret_cast<const Byte*>(data);
    Walk w;
    uint64_t missing = 0;
    const bool formed = walkMessage(type, p, p + size, w, &missing);
    if (w.unchecked) return kUnsure;
    if (!formed || w.failed || missing) return kInvalid;
    return w.unsure ? kUnsure : kValid;
}

}  // namespace wirecheck
