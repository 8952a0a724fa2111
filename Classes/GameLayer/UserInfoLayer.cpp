/*
 * Keeps four seat heads in step with the players at the table, moves them when the own player sits
 * down and opens the detail popup for a tapped player. onEnter builds the seat map, the callbacks
 * and the home positions that the other methods depend on; before it has run, getUserHead gives
 * null. onSelfSitDown starts the moves, and a delayed call then sets the final places.
 */
#include "Classes/GameLayer/UserInfoLayer.h"

#include <cstdlib>

#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/UserDetailLayer.h"
#include "Classes/GameLayer/UserHeadBase.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/manager/IGameManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"

namespace {

constexpr int kArranging = 4;  // the logic's game state while the rows are arranged
constexpr int kStanding = 2;

// Gives -1 while the SDK or its manager is absent; setPlayerInfo then treats a player with a
// non-negative id as somebody else.
int ownUserId() {
    GameSDK* sdk = g_lobby.getGameSDK();
    IGameManager* manager = sdk ? sdk->getGameManager() : nullptr;
    return manager ? manager->getUserId() : -1;
}

// The decimal number at the start of a head picture text; 0 without one or
// outside 0 to 19.
int headIndexOf(const std::string& head) {
    int v = std::atoi(head.c_str());
    return v >= 0 && v <= 19 ? v : 0;
}

}  // namespace

bool UserInfoLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pUserHead0", UserHeadBase*, m_pUserHead[0]);
    BIND_MEMBER(this, "m_pUserHead1", UserHeadBase*, m_pUserHead[1]);
    BIND_MEMBER(this, "m_pUserHead2", UserHeadBase*, m_pUserHead[2]);
    BIND_MEMBER(this, "m_pUserHead3", UserHeadBase*, m_pUserHead[3]);
    return false;
}

void UserInfoLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    ENG_CHECK_MEMBER(m_pUserHead[0]);
    ENG_CHECK_MEMBER(m_pUserHead[1]);
    ENG_CHECK_MEMBER(m_pUserHead[2]);
    ENG_CHECK_MEMBER(m_pUserHead[3]);
}

void UserInfoLayer::onEnter() {
    Layer::onEnter();
    m_heads.clear();
    for (int n = 0; n < 4; ++n)
        if (m_pUserHead[n]) m_heads[n] = m_pUserHead[n];
    // Has to follow the heads' own onEnter, which calls allDisable and would hide the seat layers
    // again.
    for (auto& kv : m_heads) kv.second->setCanSitdown();
    for (auto& kv : m_heads) {
        kv.second->setSeatId(kv.first);
        kv.second->setViewSeat(kv.first);
    }
    for (auto& kv : m_heads)
        kv.second->setCallBack(this, eng::SEL_CallFuncN(&UserInfoLayer::onSitCallBack),
                               eng::SEL_CallFuncN(&UserInfoLayer::onItemTouch));
    // The layout places, indexed by view seat. onSelfSitDownAc takes its targets from them, so
    // they must be read before it moves a head.
    for (int n = 0; n < 4; ++n)
        if (m_pUserHead[n]) m_homes[n] = m_pUserHead[n]->getPosition();
    setAllWinnerDisable();
}

void UserInfoLayer::setCallBack(eng::Ref* target, eng::SEL_CallFuncN selector) {
    m_target = target;
    m_selector = selector;
}

UserHeadBase* UserInfoLayer::getUserHead(int seat) const {
    auto it = m_heads.find(seat);
    return it == m_heads.end() ? nullptr : it->second;
}

UserHeadBase* UserInfoLayer::getHeadByUserid(int userId) const {
    // Heads without a player hold -1, so look up real ids only.
    for (const auto& kv : m_heads)
        if (kv.second->getInfo().userId == userId) return kv.second;
    return nullptr;
}

void UserInfoLayer::setPlayerInfo(PlayerInfo info) {
    UserHeadBase* head = getUserHead(info.seatId);
    if (!head) return;
    head->setVisible(true);
    head->setUserSit();
    head->setUserInfo(info);
    head->setBobo(info.coin);
    if (info.userId == ownUserId()) {
        // The own nickname and picture come from the local save instead of the record. The name
        // goes into the stored info as well as the label, since the detail popup reads getInfo.
        GameInfoSave* saved = GameInfoSave::instance();
        head->setHeadIcon(saved->getHeadIndex(info.userId));
        std::string nick = saved->getNickName(info.userId);
        head->setInfoNickname(nick);
        head->setNickname(nick);
    } else {
        head->setHeadIcon(headIndexOf(info.headUrl));
        head->setInfoNickname(info.nickName);
    }
}

void UserInfoLayer::onSelfSitDown(PlayerInfo info) {
    setPlayerInfo(info);
    if (UserHeadBase* head = getUserHead(info.seatId)) {
        head->setUserSit();
        head->setUserInfo(info);
    }
    // With the own player seated, free places no longer offer the sit button: each empty head
    // becomes an empty place.
    for (int seat = 0; seat < 4; ++seat) {
        UserHeadBase* head = getUserHead(seat);
        if (!head) continue;
        head->setVisible(true);
        if (head->isEmpty()) head->setNotSeat();
    }
    onSelfSitDownAc();
    // Drops a delayed call left from an earlier sit-down, which would set the places too early.
    // The moves run on the heads themselves and go on.
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f),
                                    eng::CallFunc::create([this] { onSitdownActionEnd(); })));
}

void UserInfoLayer::onSelfSitDownAc() {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    for (auto& kv : m_heads) {
        UserHeadBase* head = kv.second;
        int from = head->getViewSeat();
        // The view seat is where the head stands now; the map key is its fixed seat. If
        // SwitchViewSeatId gives 3 for seat 1 at view seat 1, the target is m_homes[3] and the
        // move runs from 1 to 3. The target is stored before the from == to test, because
        // onSitdownActionEnd also places heads that did not move.
        int to = logic->SwitchViewSeatId(kv.first);
        if (to < 0 || to > 3) continue;
        m_targets[kv.first] = m_homes[to];
        head->setViewSeat(to);
        if (from == to) continue;
        head->setVisible(true);
        if (eng::ActionInterval* move = logic->getMoveAction(from, to, m_homes)) {
            head->stopAllActions();
            head->runAction(move);
        }
    }
}

void UserInfoLayer::onSitdownActionEnd() {
    CGameLogic* logic = g_game.getGameLogic();
    if (logic && logic->getMySeatid() == 0) return;
    for (auto& kv : m_heads) kv.second->setPosition(m_targets[kv.first]);
}

void UserInfoLayer::onSelfStandup(PlayerInfo info) {
    for (int seat = 0; seat < 4; ++seat) {
        UserHeadBase* head = getUserHead(seat);
        if (!head) continue;
        head->setVisible(true);
        if (head->isEmpty()) head->setCanSitdown();
    }
    // The loop above skipped this head, as it still counted as taken. Look it up before
    // setCanSitdown, which clears the id.
    if (UserHeadBase* head = getHeadByUserid(info.userId)) {
        head->setVisible(true);
        head->setCanSitdown();
    }
}

void UserInfoLayer::onPlayerState(PlayerGeneralAction action) {
    // 6 and 7 are kPlayerSitDown and kPlayerStandUp; other kinds change nothing here.
    if (action.kind == 6) {
        setPlayerInfo(action.info);
    } else if (action.kind == 7) {
        if (UserHeadBase* head = getHeadByUserid(action.info.userId)) {
            // A looker can take the freed seat and gets the sit button; a seated player sees an
            // empty place.
            if (meIsLooker())
                head->setCanSitdown();
            else
                head->setNotSeat();
            head->hideBank();
        }
    }
}

bool UserInfoLayer::meIsLooker() const {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return true;
    int seat = logic->getMySeatid();
    return seat < 0 || seat > 3 || logic->getMyState() == kStanding;
}

void UserInfoLayer::onGameStart() { clearBanker(); }

void UserInfoLayer::clearBanker() {
    for (auto& kv : m_heads) {
        kv.second->setBanker(false);
        kv.second->setOther(false);
    }
}

void UserInfoLayer::setAllWinnerDisable() {
    for (auto& kv : m_heads) kv.second->setWinnerVisiable(false);
}

void UserInfoLayer::clearAllInfo() {
    for (int seat = 0; seat < 4; ++seat) {
        UserHeadBase* head = getUserHead(seat);
        if (!head) continue;
        head->setNotSeat();
        head->setVisible(false);
    }
}

void UserInfoLayer::onSitCallBack(eng::Node* node) {
    auto* head = dynamic_cast<UserHeadBase*>(node);
    if (!head) return;
    // Stored before the call: the listener receives this layer, not the head, and can ask
    // getClickedSeat for the seat.
    m_clickedSeat = head->getSeatId();
    if (m_target && m_selector) (m_target->*m_selector)(this);
}

void UserInfoLayer::onItemTouch(eng::Node* node) {
    auto* head = dynamic_cast<UserHeadBase*>(node);
    CGameLogic* logic = g_game.getGameLogic();
    if (!head || (logic && logic->getGameState() == kArranging)) return;
    PlayerInfo info = head->getInfo();
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("UserDetailLayer", UserDetailLayerLoader::loader());
    auto* detail =
        eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<UserDetailLayer>(g_strCcb + "UserDetail.ccbi", this);
    if (!detail) {
        ENG_LOG_ERROR("the player detail could not be read");
        return;
    }
    if (!getParent()) return;
    detail->setAnchorPoint(eng::Point(0, 0));
    detail->setPosition(eng::Point(0, 0));
    getParent()->addChild(detail, kDetailZ);
    detail->setCanSeeID(m_seeId);
    detail->setUserDetail(info);
    // Hands over the texture the head shows now, so the popup needs neither the picture index nor
    // a second load; null keeps the layout's picture.
    detail->setHeadText(head->getHeadText());
}
