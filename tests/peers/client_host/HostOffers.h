#pragma once
// The client host's steps with the hall's offers and the match: the welcome
// gift and the keep-login ladder when they open (each trailed and tapped),
// then the match sign-up: its facts, a sign-up, the count from a poll, a
// cancel by two presses 1 s apart, the cooling caption and the back key.
#include <functional>
#include <string>

class TableLayer;

namespace hostoffers {

using Trail = std::function<void(const std::string&)>;
// One call a frame while the hall is shown on arriving: 0 while under way,
// 1 when the match screen was closed, -1 when a step failed.
int visit(TableLayer* hall, const Trail& trail);

}  // namespace hostoffers
