/*
 * Fills the labels of the relief page each time it is entered, from two sources that may each be
 * missing: the game manager for the grants left and the configuration for the protection amounts.
 * The labels arrive through onAssignMember, and each is checked before use because a layout may
 * lack it.
 */
#include "lobbylayer/freecoin/FreeCoinPages.h"

#include "core/app/Lobby.h"
#include "core/config/GameConfig.h"
#include "core/manager/GameSDK.h"
#include "core/manager/IGameManager.h"
#include "core/util/Util.h"
#include "lobbylayer/common/Tips.h"

void FreePCBHLayer::onEnter() {
    Layer::onEnter();
    GameSDK* sdk = g_lobby.getGameSDK();
    IGameManager* m = sdk ? sdk->getGameManager() : nullptr;
    int left = m ? m->getPcbhRemain() : 0;
    // A count out of range is shown as 0 and not cut to the nearest bound: 7 gives 0, not 5.
    if (left < 0 || left > kMaxGrants) left = 0;
    if (m_LabelCount) m_LabelCount->setString(int2decimal(left));
    const ProtectInfo p = g_pGameConfig ? g_pGameConfig->getProptectInfo() : ProtectInfo();
    // count is not shown, but it has to be valid too: one negative field leaves both amounts as
    // the layout wrote them, so the two labels do not mix sources.
    if (p.lowcoin >= 0 && p.givecoin >= 0 && p.count >= 0) {
        if (m_LabelGiving) m_LabelGiving->setString(int2decimal(p.givecoin));
        if (m_LabelLimit) m_LabelLimit->setString(int2decimal(p.lowcoin));
    }
    const std::string font = tipText("HD_STR_FONT");
    // Covers the amount labels as well, even where the layout's own text was kept.
    for (eng::Label* l : {m_LabelStatic1.get(), m_LabelStatic2.get(), m_LabelStatic3.get(), m_LabelStatic4.get(),
                          m_LabelStatic5.get(), m_LabelStatic6.get(), m_LabelCount.get(), m_LabelGiving.get(),
                          m_LabelLimit.get()})
        if (l) l->setFontName(font);
}

bool FreePCBHLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_LabelStatic1", eng::Label*, m_LabelStatic1);
    BIND_MEMBER(this, "m_LabelStatic2", eng::Label*, m_LabelStatic2);
    BIND_MEMBER(this, "m_LabelStatic3", eng::Label*, m_LabelStatic3);
    BIND_MEMBER(this, "m_LabelStatic4", eng::Label*, m_LabelStatic4);
    BIND_MEMBER(this, "m_LabelStatic5", eng::Label*, m_LabelStatic5);
    BIND_MEMBER(this, "m_LabelStatic6", eng::Label*, m_LabelStatic6);
    BIND_MEMBER(this, "m_LabelCount", eng::Label*, m_LabelCount);
    BIND_MEMBER(this, "m_LabelGiving", eng::Label*, m_LabelGiving);
    BIND_MEMBER(this, "m_LabelLimit", eng::Label*, m_LabelLimit);
    return false;
}
