/*
 * Reads wire bytes into a caller's message through one shared path, mergeWhole, which merges and
 * does not clear. The public calls differ in what they do around it: ParseStrict clears first and
 * checks the required fields afterwards, while the partial parse clears only on request.
 */
#include "Core/platmsg/MsgMerge.h"

#include <climits>
#include <cstdint>

#include <google/protobuf/io/coded_stream.h>

namespace platmsg {
namespace {

constexpr int kTotalBytesLimit = 64 << 20;
constexpr int kRecursionLimit = 64;

// Merges the bytes over the message's content; no required-field check.
bool mergeWhole(google::protobuf::MessageLite& msg, const void* data, std::size_t size) {
    // Tested before the cast to int below, so a huge size cannot turn negative there.
    if (size > static_cast<std::size_t>(kTotalBytesLimit)) return false;
    if (size > 0 && data == nullptr) return false;
    // Zero bytes may come with a null pointer; the stream then gets a real address with length 0
    // and never reads it.
    static const std::uint8_t kNothing = 0;
    const std::uint8_t* bytes = size > 0 ? static_cast<const std::uint8_t*>(data) : &kNothing;
    google::protobuf::io::CodedInputStream in(bytes, static_cast<int>(size));
    in.SetTotalBytesLimit(kTotalBytesLimit);
    in.SetRecursionLimit(kRecursionLimit);
    // The merge also returns true when it stops at an end-group tag; ConsumedEntireMessage turns
    // that into a failure.
    return msg.MergePartialFromCodedStream(&in) && in.ConsumedEntireMessage();
}

}  // namespace

bool ParsePartialFromString(google::protobuf::MessageLite& msg, const std::string& text, bool clear) {
    if (clear) msg.Clear();
    return mergeWhole(msg, text.data(), text.size());
}

bool ParseStrict(google::protobuf::MessageLite& msg, const void* data, std::size_t size) {
    msg.Clear();
    return mergeWhole(msg, data, size) && msg.IsInitialized();
}

bool ParseStrict(google::protobuf::MessageLite& msg, const std::string& body) {
    return ParseStrict(msg, body.data(), body.size());
}

}  // namespace platmsg
