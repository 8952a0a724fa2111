#pragma once

// Parsing helpers over the lite runtime for every protocol message.
// Serialise requests with SerializePartialAsString(): it makes no
// required-field check. SerializeAsString() in this runtime fails hard
// (throws or aborts) on a message with a required field unset.

#include <cstddef>
#include <string>

#include <google/protobuf/message_lite.h>

namespace platmsg {

// Parses the wire bytes in `text` into `msg` without the required-field check.
// clear true: `msg` is cleared first (the standard partial parse).
// clear false: the stored content stays; fields present in `text` replace the
// stored values, repeated fields are appended, sub-messages are merged.
// True only when the bytes were read as one whole message; fields merged
// before a failure stay merged. Limits: 64 MiB in total, nesting depth 64.
bool ParsePartialFromString(google::protobuf::MessageLite& msg, const std::string& text, bool clear);

// Strict parse of a received body: clears `msg`, parses, and requires a clean
// end of input and every required field (in sub-messages and list elements
// too). Same limits as above. Zero bytes parse when nothing is required.
bool ParseStrict(google::protobuf::MessageLite& msg, const void* data, std::size_t size);
bool ParseStrict(google::protobuf::MessageLite& msg, const std::string& body);

}  // namespace platmsg
