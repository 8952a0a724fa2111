// The game-server receive path: the input is the byte stream a server sends.
// A GameClient takes it through feed, in pieces of one receive's size, as
// its receive path does; it splits and parses them as on the network thread.
// What reaches the sink is checked against a splitter written here from the
// header layout alone.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "Normal.pb.h"
#include "core/manager/GameServer.h"
#include "core/manager/GameServerHandlers.h"
#include "core/net/GameClient.h"
#include "core/net/MsgHead.h"
#include "fuzz/FuzzEnv.h"

namespace {


struct Seen {
    int cmdId;
    uint32_t length;
    int kind;
    std::string body;  // kept for error packets only
};

// Plays the server's owner the way GameServer does: copies a parsed reply
// into a fresh message and runs its handler over a connection state.
class Sink : public ISvrNetEvent {
public:
    void onGameserverMsg(MsgHead head, google::protobuf::MessageLite* prototype) override {
        record(head, std::string());
        FUZZ_CHECK(prototype != nullptr && prototype->IsInitialized());
        std::unique_ptr<google::protobuf::MessageLite> fresh(GameServer::getMessageLite(head.cmdId));
        FUZZ_CHECK(fresh != nullptr);
        std::string bytes;
        FUZZ_CHECK(prototype->SerializePartialToString(&bytes) && fresh->ParseFromString(bytes));
        ReplyContext ctx;
        ctx.param = head.param;
        ctx.state = &state;
        gscmd::dispatchReply(ctx, head.cmdId, *fresh);
    }
    void onDecodeError(MsgHead head) override { record(head, std::string()); }
    void onNetConnect(bool) override {}
    void onNetClose() override {}
    void onError(MsgHead head, const char* body, int bodyLength) override {
        FUZZ_CHECK(bodyLength >= 0 && (body != nullptr || bodyLength == 0));
        record(head, std::string(body, static_cast<size_t>(bodyLength)));
        tutorial::ErrorMes err;
        err.ParsePartialFromArray(body, bodyLength);
    }
    void onHeartReq() override {}

    std::vector<Seen> seen;
    GameServerState state;

private:
    void record(const MsgHead& head, std::string body) {
        seen.push_back(Seen{head.cmdId, head.length, head.kind, std::move(body)});
    }
};

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Packets the client must report: kind 3 ones and those of a command with a
// reply message, up to the first bad length or the incomplete tail.
std::vector<Seen> expected(const uint8_t* data, size_t size, const std::vector<int>& registered) {
    std::vector<Seen> out;
    size_t at = 0;
    while (size - at >= 16) {
        uint32_t len = be32(data + at);
        if (len < 16 || len > 61440 || len > size - at) break;
        int kind = data[at + 4];
        int cmd = static_cast<int32_t>(be32(data + at + 8));
        bool known = false;
        for (int id : registered) known = known || id == cmd;
        if (kind == 3)
            out.push_back(Seen{cmd, len, kind, std::string(reinterpret_cast<const char*>(data + at + 16), len - 16)});
        else if (known)
            out.push_back(Seen{cmd, len, kind, std::string()});
        at += len;
    }
    return out;
}

// Where the stream stops counting: the end of the first header with a bad
// length, or the whole input.
size_t badLengthEnd(const uint8_t* data, size_t size) {
    size_t at = 0;
    while (size - at >= 16) {
        uint32_t len = be32(data + at);
        if (len < 16 || len > 61440) return at + 16;
        if (len > size - at) break;
        at += len;
    }
    return size;
}

void headerRoundTrip(const uint8_t* data, size_t size) {
    if (size < MSG_HEAD_SIZE) return;
    MsgHead head;
    FUZZ_CHECK(head.decodeHead(reinterpret_cast<const char*>(data)) == 1);
    char out[MSG_HEAD_SIZE];
    FUZZ_CHECK(head.encodeHead(out) == 1);
    FUZZ_CHECK(std::memcmp(out, data, MSG_HEAD_SIZE) == 0);
    int64_t length = be32(data);
    if (length >= MSG_HEAD_SIZE && length <= 0x7FFFFFFF)
        FUZZ_CHECK(head.bodyLength() == length - MSG_HEAD_SIZE);
    else
        FUZZ_CHECK(head.bodyLength() < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    static const std::vector<int> registered = gscmd::replyCommandIds();
    if (size > (1u << 20)) return 0;
    headerRoundTrip(data, size);

    Sink sink;
    // Never connected: the bytes come in through feed alone.
    std::unique_ptr<GameClient> client(new GameClient("127.0.0.1", 1, 5, &sink));
    for (int id : registered) client->registerMessage(id, GameServer::getMessageLite(id));
    // A bad length ends the stream there (on a socket the connection closes):
    // nothing after its header goes in.
    size_t end = badLengthEnd(data, size);
    size_t fed = 0;
    while (fed < end) {
        size_t piece = std::min<size_t>(end - fed, MSG_RECV_CHUNK);
        int taken = client->feed(reinterpret_cast<const char*>(data + fed), static_cast<int>(piece));
        FUZZ_CHECK(taken > 0);  // a full buffer always holds a whole packet, split at once
        fed += static_cast<size_t>(taken);
    }
    FUZZ_CHECK(client->getRecvCount() < MSG_BUFFER_SIZE);
    client.reset();

    std::vector<Seen> want = expected(data, size, registered);
    const std::vector<Seen>& seen = sink.seen;
    FUZZ_CHECK(seen.size() == want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        FUZZ_CHECK(seen[i].cmdId == want[i].cmdId);
        FUZZ_CHECK(seen[i].length == want[i].length);
        FUZZ_CHECK(seen[i].kind == want[i].kind);
        FUZZ_CHECK(seen[i].body == want[i].body);
    }
    return 0;
}
