#pragma once
// Readers of the web services' JSON replies. A key that is missing reads as
// its default; a value of the wrong type makes the reply fail.
#include <string>
#include <vector>

#include "core/web/ActiveConfigStr.h"
#include "core/web/SenceServer.h"

namespace webreply {

// "ret" 1 and an array "data": true with the scenes. Anything else false
// (servers empty).
bool parseRecommond(const std::string& body, std::vector<SenceServer>& servers);

// A JSON array of activities: true with the list (maybe empty).
bool parseActiveConfig(const std::string& body, ActiveConfigList& list);

struct ModifyReply {
    int ret = -1;
    std::string msg;
};
// "ret" and "msg"; a body that does not parse, or wrong types, read as -1
// and an empty message.
ModifyReply parseModifyReply(const std::string& body);

}  // namespace webreply
