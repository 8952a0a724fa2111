/*
 * Sets the nickname limit once the base init has succeeded.
 */
#include "Classes/GameLayer/UserHeadItem.h"

bool UserHeadItem::init() {
    if (!UserHeadBase::init()) return false;
    setNicknameMaxLength(4);
    return true;
}
