#pragma once
// What one game-server connection reports to its owner.
#include "core/net/MsgHead.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class ISvrNetEvent {
public:
    virtual ~ISvrNetEvent() {}
    // network thread: a body parsed into the command's prototype; copy what
    // is kept before returning, the prototype is reused.
    virtual void onGameserverMsg(MsgHead head, google::protobuf::MessageLite* prototype) = 0;
    // network thread: a body of a command registered with a wire check
    // (GameClient::registerMessage), not parsed: it checked out as the
    // command's reply type, as a strict parse would. It stays where it lies
    // until the split's onReceiveEnd has returned.
    virtual void onGameserverBody(MsgHead head, const char* body, int length) {
        (void)head;
        (void)body;
        (void)length;
    }
    // network thread: a body did not parse into the command's prototype.
    virtual void onDecodeError(MsgHead head) = 0;
    // connection thread: the connect attempt ended.
    virtual void onNetConnect(bool ok) = 0;
    // network thread: the connection broke or the heartbeat timed out.
    virtual void onNetClose() = 0;
    // network thread: a packet of kind 3 with its raw body.
    virtual void onError(MsgHead head, const char* body, int bodyLength) = 0;
    // network thread: the heartbeat wants a beat sent.
    virtual void onHeartReq() = 0;
    // network thread: the end of a run of deliveries from one split of the
    // received bytes (before any onNetClose it leads to). What the sink
    // gathered from them may be handed on now.
    virtual void onReceiveEnd() {}
};
