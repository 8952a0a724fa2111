// The partial merge of a player record (command 211): the input is the
// change record's Infos bytes, merged over a stored player. A change that does
// not parse must leave the stored player as it was; one that does must keep
// the user id and reach the table sink as one update.
#include <cstdint>
#include <string>

#include "Core/platmsg/MsgMerge.h"
#include "Table.pb.h"
#include "core/manager/GameServerHandlers.h"
#include "fuzz/FuzzEnv.h"

namespace {

class TableSink : public ITableEvent {
public:
    void onPlayerUpdate(int, PlayerInfo* info) override {
        ++updates;
        last = info ? info->userId : -1;
    }
    int updates = 0;
    int last = 0;
};

tutorial::Ans_TablePlayerInfo storedPlayer(int userId) {
    tutorial::Ans_TablePlayerInfo p;
    p.set_seatid(2);
    p.set_userid(userId);
    p.set_nickname("stored");
    p.set_headurl("http://h/1.png");
    p.set_win(3);
    p.set_coin(600);
    p.set_points(40);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::Env::get();
    const int kUser = 77;
    GameServerState state;
    state.addPlayers(storedPlayer(11));
    state.addPlayers(storedPlayer(kUser));
    const std::string before = state.getPlayer(kUser)->SerializePartialAsString();

    tutorial::Ans_Pro_TablePlayerInfoChange change;
    change.set_userid(kUser);
    change.set_infos(std::string(reinterpret_cast<const char*>(data), size));
    TableSink table;
    ReplyContext ctx;
    ctx.state = &state;
    ctx.tableSink = &table;
    FUZZ_CHECK(gscmd::dispatchReply(ctx, 211, change));

    tutorial::Ans_TablePlayerInfo probe = storedPlayer(kUser);
    bool parses = platmsg::ParsePartialFromString(probe, change.infos(), false);
    const tutorial::Ans_TablePlayerInfo* now = state.getPlayer(kUser);
    FUZZ_CHECK(now != nullptr);
    FUZZ_CHECK(state.players.size() == 2);
    FUZZ_CHECK(state.getPlayer(11) != nullptr);
    if (!parses) {
        FUZZ_CHECK(now->SerializePartialAsString() == before);
        FUZZ_CHECK(table.updates == 0);
    } else {
        FUZZ_CHECK(now->userid() == kUser);
        FUZZ_CHECK(table.updates == 1 && table.last == kUser);
        probe.set_userid(kUser);
        FUZZ_CHECK(now->SerializePartialAsString() == probe.SerializePartialAsString());
    }

    // An unknown user: nothing changes.
    change.set_userid(5);
    FUZZ_CHECK(gscmd::dispatchReply(ctx, 211, change));
    FUZZ_CHECK(state.players.size() == 2 && state.getPlayer(5) == nullptr);
    return 0;
}
