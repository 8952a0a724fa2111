/*
 * Registers the getPreLoad function of each screen in ScreenTable under a fixed number; only
 * function addresses are handed over, so no preload runs here.
 */
#include "app/Screens.h"

#include "Classes/GameLayer/GameLayer.h"
#include "core/app/ScreenTable.h"
#include "lobbylayer/login/InitLayer.h"
#include "lobbylayer/login/LoginLayer.h"
#include "lobbylayer/region/TableLayer.h"
#include "lobbylayer/help/HelpServiceLayer.h"
#include "lobbylayer/mail/MailLayer.h"
#include "lobbylayer/rank/RankListLayer.h"
#include "lobbylayer/shop/ShopLayer.h"
// Free coins and the information centre.
#include "lobbylayer/freecoin/FreeCoinLayer.h"
#include "lobbylayer/infocenter/SelfInfoLayer.h"

void installScreens() {
    // The number is the key and the order of the calls carries no meaning: 4 and 9 are set last,
    // and 100 stands apart from the low numbers.
    ScreenTable::set(0, &InitLayer::getPreLoad);
    ScreenTable::set(1, &LoginLayer::getPreLoad);
    ScreenTable::set(2, &TableLayer::getPreLoad);
    ScreenTable::set(3, &RankListLayer::getPreLoad);
    ScreenTable::set(5, &ShopLayer::getPreLoad);
    ScreenTable::set(6, &MailLayer::getPreLoad);
    ScreenTable::set(8, &HelpServiceLayer::getPreLoad);
    ScreenTable::set(100, &GameLayer::getPreLoad);
    // Free coins and the information centre.
    ScreenTable::set(4, &SelfInfoLayer::getPreLoad);
    ScreenTable::set(9, &FreeCoinLayer::getPreLoad);
}
