// The hall's offers, gifts and match sign-up: hooks of the main screen that
// do nothing until those screens land.
#include "lobbylayer/region/TableLayer.h"

void TableLayer::onMoreCoins(eng::Ref*) {}
void TableLayer::onMyFare(eng::Ref*) {}
void TableLayer::onActClick(eng::Ref*) {}
void TableLayer::onJinBiaoPlayClick(eng::Ref*) {}
void TableLayer::onKeepLoginInfo(float) {}
void TableLayer::onNewerSevenGive(float) {}
void TableLayer::onNewerGive(float) {}
void TableLayer::onKickshow(float) {}
void TableLayer::protectEnter() {}
void TableLayer::vipEnter() {}
void TableLayer::openQuitOffer() {}
void TableLayer::onKeepLoginAward(int) {}
void TableLayer::onFareCount() {}
void TableLayer::onMatchEvent(int, void*) {}

// Closed without the offers' follow-up: the popup goes and is forgotten.
void TableLayer::onFirstPayClose(eng::Ref* popup) {
    auto* p = dynamic_cast<AlertFirstPayLayer*>(popup);
    if (p && p->getParent() == this) removeChild(p, true);
    m_firstPay.reset();
}
