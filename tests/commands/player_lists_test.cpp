// The stored player lists (the connection's players, the table proxy's
// players and lookers) against a plain model list over random enters,
// changes and leaves: order, lookups and counts after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/manager/GameServerHandlers.h"
#include "core/manager/Table.h"

namespace {

// The lists as the screens expect them: remove the first entry of a user,
// an updated entry moves to the end.
struct ModelList {
    std::vector<PlayerInfo> items;
    const PlayerInfo* find(int user) const {
        for (const PlayerInfo& p : items)
            if (p.userId == user) return &p;
        return nullptr;
    }
    void eraseFirst(int user) {
        auto it = std::find_if(items.begin(), items.end(), [&](const PlayerInfo& p) { return p.userId == user; });
        if (it != items.end()) items.erase(it);
    }
};

std::vector<int> ids(const std::vector<PlayerInfo>& v) {
    std::vector<int> out;
    for (const PlayerInfo& p : v) out.push_back(p.userId);
    return out;
}

PlayerInfo P(int seat, int user, int coin) {
    PlayerInfo p;
    p.seatId = seat;
    p.userId = user;
    p.coin = coin;
    return p;
}

TEST(PlayerListsTest, TableListsFollowTheModelOverRandomEntersChangesAndLeaves) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        Table table;
        table.setUserId(-7);
        ModelList players, lookers;
        // Users drawn from a small pool so that enters replace, leaves hit and
        // the lists shrink far enough to be compacted.
        const int pool = seed % 2 ? 40 : 400;
        auto pick = [&] { return static_cast<int>(rng() % pool) + 1; };

        // The enter reply may repeat a user: the first entry is the one found.
        EnterTable t;
        for (int i = 0; i < pool / 2; ++i) {
            int u = pick();
            PlayerInfo p = P(i % 3 == 0 ? static_cast<int>(i % 4) : -1, u, i);
            (p.seatId < 0 ? t.lookers : t.players).push_back(p);
        }
        players.items = t.players;
        lookers.items = t.lookers;
        table.onEnterTable(1, &t);

        for (int step = 0; step < 3000; ++step) {
            int user = pick();
            int op = static_cast<int>(rng() % 10);
            if (op < 4) {  // enter or change: the record moves to the end of its list
                PlayerInfo p = P(rng() % 3 == 0 ? static_cast<int>(rng() % 4) : -1, user, step);
                lookers.eraseFirst(user);
                players.eraseFirst(user);
                (p.seatId < 0 ? lookers : players).items.push_back(p);
                if (op < 2)
                    table.onPlayerEnter(1, &p);
                else
                    table.onPlayerUpdate(1, &p);
            } else if (op < 8) {
                lookers.eraseFirst(user);
                players.eraseFirst(user);
                table.onPlayerLeave(1, user);
            }
            // Lookups every step; the whole lists now and then (reading them
            // closes the holes that leaves left).
            PlayerInfo got;
            bool seated = false;
            const PlayerInfo* want = players.find(user);
            if (!want) want = lookers.find(user);
            ASSERT_EQ(table.findPlayer(user, got, seated), want != nullptr) << "seed " << seed << " step " << step;
            if (want) {
                EXPECT_EQ(got.coin, want->coin);
                EXPECT_EQ(seated, players.find(user) != nullptr);
            }
            EXPECT_EQ(table.isPlayer(user), players.find(user) != nullptr);
            if (rng() % 16 == 0) {
                ASSERT_EQ(ids(table.players()), ids(players.items)) << "seed " << seed << " step " << step;
                ASSERT_EQ(ids(table.lookers()), ids(lookers.items)) << "seed " << seed << " step " << step;
            }
        }
        EXPECT_EQ(ids(table.players()), ids(players.items));
        EXPECT_EQ(ids(table.lookers()), ids(lookers.items));
        EXPECT_EQ(table.players().size(), players.items.size());
    }
}

TEST(PlayerListsTest, ConnectionListFollowsTheModel) {
    std::mt19937 rng(33);
    GameServerState state;
    ModelList model;
    for (int step = 0; step < 4000; ++step) {
        int user = static_cast<int>(rng() % 120) + 1;
        if (rng() % 2) {
            tutorial::Ans_TablePlayerInfo m;
            m.set_userid(user);
            m.set_coin(step);
            state.addPlayers(m);
            model.eraseFirst(user);
            model.items.push_back(P(-1, user, step));
        } else {
            state.delPlayers(user);
            model.eraseFirst(user);
        }
        const tutorial::Ans_TablePlayerInfo* got = state.getPlayer(user);
        const PlayerInfo* want = model.find(user);
        ASSERT_EQ(got != nullptr, want != nullptr) << "step " << step;
        if (want) {
            EXPECT_EQ(got->coin(), want->coin);
        }
        ASSERT_EQ(state.players.size(), model.items.size()) << "step " << step;
        if (step % 37 == 0) {
            std::vector<int> stored;
            for (const auto& p : state.players) stored.push_back(p.userid());
            ASSERT_EQ(stored, ids(model.items)) << "step " << step;
        }
    }
    // Re-adding an entry taken from the list itself keeps it whole.
    ASSERT_FALSE(state.players.empty());
    int first = state.players[0].userid();
    state.addPlayers(state.players[0]);
    EXPECT_EQ(state.players[state.players.size() - 1].userid(), first);
    EXPECT_EQ(state.getPlayer(first)->userid(), first);
}

}  // namespace
