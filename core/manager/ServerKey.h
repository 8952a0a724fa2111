#pragma once
// Identifies one game-server connection; ordered by game id, then server id.
struct ServerKey {
    int serverId = 0;
    int gameId = 0;

    ServerKey() = default;
    ServerKey(int server, int game) : serverId(server), gameId(game) {}

    bool operator<(const ServerKey& o) const {
        if (gameId != o.gameId) return gameId < o.gameId;
        return serverId < o.serverId;
    }
    bool operator==(const ServerKey& o) const { return serverId == o.serverId && gameId == o.gameId; }
};
