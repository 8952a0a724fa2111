#pragma once
// The client host's visit to the information centre (nickname, head) and
// free coins (the four rows, the relief page, the ladder) after the side
// screens, each trailed with what it showed, then back to the hall.
#include <functional>
#include <string>

namespace hostprofile {

using Trail = std::function<void(const std::string&)>;
// One call a frame while the session is at this step: 0 while under way,
// 1 when both screens were visited and the hall shows again, -1 on a failed
// tap or a screen that did not show.
int visit(const Trail& trail);

}  // namespace hostprofile
