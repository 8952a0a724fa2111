#pragma once
// The client host's visit to the hall's side screens after the table: the
// rankings (three tabs and a day-star claim) and the shop (one purchase),
// each trailed with what it showed, then back to the hall.
#include <functional>
#include <string>

class TableLayer;

namespace hostside {

using Trail = std::function<void(const std::string&)>;
// One call a frame while the session is at this step: 0 while under way,
// 1 when both screens were visited and the hall shows again, -1 on a failed
// tap or a screen that did not show.
int visit(const Trail& trail);
// Then from the information centre: the mail (the system mails, the coin
// tab, one deletion and the reloaded list) and the help (a topic, a drag to
// the next page, back twice), then back to the hall. The same results.
int mailAndHelp(const Trail& trail);

}  // namespace hostside
