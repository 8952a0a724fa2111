// The strict reply parse and the command registry: the first four bytes pick a
// command id (big-endian; ids below the registry's size pick a registered
// one by position), the rest is the body. A body that parses strictly is run
// through its command's handler over a connection state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "Core/platmsg/MsgMerge.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerHandlers.h"
#include "fuzz/FuzzEnv.h"

namespace {
class TableSink : public ITableEvent {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    static const std::vector<int> ids = gscmd::replyCommandIds();
    if (size < 4) return 0;
    uint32_t pick = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
    int cmdId = pick < ids.size() ? ids[pick] : static_cast<int32_t>(pick);
    const uint8_t* body = data + 4;
    size_t bodySize = size - 4;

    std::unique_ptr<google::protobuf::MessageLite> msg(GameServer::getMessageLite(cmdId));
    bool registered = false;
    for (int id : ids) registered = registered || id == cmdId;
    FUZZ_CHECK((msg != nullptr) == registered);
    if (!msg) return 0;

    if (!platmsg::ParseStrict(*msg, body, bodySize)) return 0;
    FUZZ_CHECK(msg->IsInitialized());
    // What the network thread does with a parsed prototype: its bytes must
    // parse again, strictly, into a fresh message of the same command.
    std::string bytes;
    FUZZ_CHECK(msg->SerializePartialToString(&bytes));
    std::unique_ptr<google::protobuf::MessageLite> fresh(GameServer::getMessageLite(cmdId));
    FUZZ_CHECK(platmsg::ParseStrict(*fresh, bytes));
    FUZZ_CHECK(fresh->SerializePartialAsString() == bytes);

    // Handlers with and without sinks (a connection may have none).
    IGameServerEvent sink;
    TableSink table;
    GameServerState state;
    ReplyContext ctx;
    ctx.state = &state;
    FUZZ_CHECK(gscmd::dispatchReply(ctx, cmdId, *fresh) || cmdId == 101 || cmdId == 105);
    ctx.sink = &sink;
    ctx.tableSink = &table;
    gscmd::dispatchReply(ctx, cmdId, *fresh);
    return 0;
}
