#pragma once
// The owner's sink of one game-server connection. Every operation has an
// empty default. onConnect runs on the connection thread, onNetClose on the
// network thread; the rest on the main thread.
#include <string>

#include "core/net/MsgHead.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class IGameServerEvent {
public:
    virtual ~IGameServerEvent() {}
    // connection thread: the connect attempt ended.
    virtual void onConnect(int /*serverId*/, bool /*ok*/) {}
    // network thread: the connection broke or the heartbeat timed out.
    virtual void onNetClose(int /*serverId*/) {}
    // main thread: an error reply (header kind 3) of any command.
    virtual void onError(int /*serverId*/, int /*errorCode*/, const std::string& /*errorMsg*/) {}
    // main thread: one reply, by command id, in the message type that
    // GameServer::getMessageLite creates for head.cmdId. The command handlers
    // are reached from here; the message is valid during the call only.
    virtual void onGameServerReply(int /*serverId*/, const MsgHead& /*head*/,
                                   const google::protobuf::MessageLite& /*message*/) {}
};
