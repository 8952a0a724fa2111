#pragma once
// The reply side of the command table: which message type each command's
// replies carry, and the handlers that turn a reply into records, update the
// connection's stored state and call the sinks. Handlers run on the main
// thread and never pass protocol messages on (the game-message envelope of
// command 302 aside, which the table proxy unpacks).
#include <unordered_map>
#include <vector>

#include "Table.pb.h"
#include "core/manager/GameRecords.h"
#include "core/manager/IGameServerEvent.h"
#include "core/manager/ITableEvent.h"
#include "core/util/KeyedList.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

// What replies change on a connection.
struct GameServerState {
    UserInfo profile;      // replaced by every 102
    TableList tableList;   // replaced by every 201
    // Players and lookers of the table entered last, as the server sent them.
    // Read freely; change through the operations below (the list keeps an
    // index by user id).
    KeyedList<tutorial::Ans_TablePlayerInfo> players{&GameServerState::playerKey};

    // The stored player with that user id, or null.
    const tutorial::Ans_TablePlayerInfo* getPlayer(int userId) const;
    // Removes the first entry with that user id.
    void delPlayers(int userId);
    // Replaces an entry with the same user id; the new one goes to the end.
    // By value: the argument may be an entry of the list itself.
    void addPlayers(tutorial::Ans_TablePlayerInfo info);
    void clearPlayers();

    static int playerKey(const tutorial::Ans_TablePlayerInfo& p) { return p.userid(); }
};

struct ReplyContext {
    int serverId = 0;
    int param = 0;  // the reply header's param
    IGameServerEvent* sink = nullptr;
    ITableEvent* tableSink = nullptr;
    GameServerState* state = nullptr;
};

namespace gscmd {

// A new, empty message of the command's reply type, owned by the caller;
// null for a command without one.
google::protobuf::MessageLite* newReplyMessage(int cmdId);
// Every command id with a reply type, ascending.
std::vector<int> replyCommandIds();
// Runs the command's handler on the message. False when the command has no
// handler or the message is not of the command's reply type.
bool dispatchReply(const ReplyContext& ctx, int cmdId, const google::protobuf::MessageLite& message);

void copyPlayerInfo(const tutorial::Ans_TablePlayerInfo& msg, PlayerInfo* out);

}  // namespace gscmd
