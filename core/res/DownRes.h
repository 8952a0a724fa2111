#pragma once
// One queued resource-archive request.
#include <string>

struct DownRes {
    int gameId = 0;
    int version = 0;
    std::string module;
    std::string tag;
    std::string url;  // the base address; the archive name follows it
};
