// The network thread's wire check of reply bodies against the strict parse
// it stands in for: the first byte picks a reply type (by position among
// the registered commands), the rest is the body. Any answer the check gives
// must be the parse's.
#include <cstdint>
#include <memory>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "Core/platmsg/PlatmsgWire.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerHandlers.h"
#include "core/net/WireCheck.h"
#include "fuzz/FuzzEnv.h"

namespace {
struct Reply {
    std::unique_ptr<google::protobuf::MessageLite> message;
    const wirecheck::Message* type;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    static const std::vector<Reply>* replies = [] {
        auto* v = new std::vector<Reply>;
        for (int cmdId : gscmd::replyCommandIds()) {
            Reply r{std::unique_ptr<google::protobuf::MessageLite>(GameServer::getMessageLite(cmdId)), nullptr};
            r.type = platmsg::wireMessage(r.message->GetTypeName());
            FUZZ_CHECK(r.type != nullptr);
            v->push_back(std::move(r));
        }
        return v;
    }();
    if (size < 1 || replies->empty()) return 0;
    const Reply& reply = (*replies)[data[0] % replies->size()];
    const char* body = reinterpret_cast<const char*>(data + 1);
    const int length = static_cast<int>(size - 1);
    const wirecheck::Result r = wirecheck::check(*reply.type, body, length);
    if (r == wirecheck::kUnsure) return 0;
    google::protobuf::MessageLite& m = *reply.message;
    const bool parsed = m.ParsePartialFromArray(body, length) && m.IsInitialized();
    FUZZ_CHECK(parsed == (r == wirecheck::kValid));
    return 0;
}
