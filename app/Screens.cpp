#include "app/Screens.h"

#include "Classes/GameLayer/GameLayer.h"
#include "core/app/ScreenTable.h"
#include "lobbylayer/login/InitLayer.h"
#include "lobbylayer/login/LoginLayer.h"
#include "lobbylayer/region/TableLayer.h"

void installScreens() {
    ScreenTable::set(0, &InitLayer::getPreLoad);
    ScreenTable::set(1, &LoginLayer::getPreLoad);
    ScreenTable::set(2, &TableLayer::getPreLoad);
    ScreenTable::set(100, &GameLayer::getPreLoad);
}
