#pragma once
// One activity of the activity configuration, with its resource archive.
#include <string>
#include <vector>

struct ActiveRes {
    std::string module;
    int version = 0;
    std::string url;
};

struct ActiveConfigStr {
    std::string activename;
    int activeid = -1;
    int activesubid = -1;
    std::string activelink;
    int servertime = -1;
    int starttime = -1;
    int endtime = -1;
    ActiveRes res;
};

using ActiveConfigList = std::vector<ActiveConfigStr>;
