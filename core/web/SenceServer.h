#pragma once
// One scene of the server recommendation: its id and its servers' ids in
// reply order.
#include <vector>

struct SenceServer {
    int senceId = 0;
    std::vector<int> serverIds;
};
