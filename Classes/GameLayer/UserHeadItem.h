#pragma once
// The table's seat head: a UserHeadBase whose nickname shows 4 display units.
#include "Classes/GameLayer/UserHeadBase.h"

class UserHeadItem : public UserHeadBase {
public:
    ENG_CREATE_FUNC(UserHeadItem)
    bool init() override;
};

ENG_LAYOUT_LOADER(UserHeadItemLoader, UserHeadItem);
