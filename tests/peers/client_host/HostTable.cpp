/*
 * Plays the game's own table scene without a person: overridden callbacks pass on to GameLayer and
 * trail what the screen shows, and taps go through eng::testing. A hand runs from onGameStart()
 * through the deal and arrangeStep() to the comparison, the result panel and handEnded(). In
 * between, update() steps the head popup, the events around the hand and the chat, each with its
 * own state. Once the wanted hands are done the chat is tried and leaveTable() follows. The static
 * members are shared by all tables of the process, the others belong to one scene.
 */
#include "tests/peers/client_host/HostTable.h"
#include "tests/peers/client_host/FrameStats.h"

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Trandeck.pb.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/manager/ITable.h"
#include "Classes/GameLayer/ChatCombineLayer.h"
#include "Classes/GameLayer/ChatShowLayer.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/DN_clock.h"
#include "Classes/GameLayer/GameOverItemLayer.h"
#include "Classes/GameLayer/GameOverLayer.h"
#include "Classes/GameLayer/PokerGroupItem.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "Classes/GameLayer/UserDetailLayer.h"
#include "Classes/GameLayer/UserHeadBase.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "engine/Label.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Testing.h"
#include "platform/java/JavaPlatform.h"
#include "core/config/GameConfig.h"
#include "tests/peers/client_host/HostTrail.h"
#include "tests/peers/demo/DemoRules.h"

// Called without a check, so it must be set before a table can run; an empty std::function throws
// when called.
std::function<void(const std::string&)> HostTable::s_trail;
// Work put off by the callbacks until afterFrame(), when the frame has settled.
std::vector<std::function<void()>> HostTable::s_afterFrame;
int HostTable::s_hands = 1;
int HostTable::s_handsDone = 0;
// Set when a tap or panel that the run cannot do without fails. Other misses are just trailed.
bool HostTable::s_failed = false;
HostTable::HandCoins HostTable::s_coins;

namespace {

// A tap for the player; false (trailed) when it did not reach the node.
bool tapFor(eng::Node* node, const std::string& what, const std::function<void(const std::string&)>& trail) {
    eng::testing::TapResult tapped = eng::testing::tapNode(node);
    if (!tapped) trail(what + " not tapped: " + tapped.error());
    return static_cast<bool>(tapped);
}

// Takes the first child that is a menu item, skipping other nodes; null for a missing menu or one
// without items.
eng::MenuItem* firstItem(eng::Menu* menu) {
    if (!menu) return nullptr;
    for (eng::Node* n : menu->getChildren())
        if (auto* item = dynamic_cast<eng::MenuItem*>(n)) return item;
    return nullptr;
}

}  // namespace

ScenePreload HostTable::getPreLoad() {
    ScenePreload preload = GameLayer::getPreLoad();
    // Keeps the base scene's preload data and replaces the creator, so that the scene is read into
    // a HostTable. Without this a plain GameLayer would be built and none of the overrides would
    // run.
    preload.creator = &HostTable::preLoad;
    return preload;
}

eng::Node* HostTable::preLoad() { return GameLayer::readScene<HostTable>(); }

void HostTable::afterFrame() {
    std::vector<std::function<void()>> due;
    // The list is emptied before the calls, so a function that queues another one does not change
    // the vector being walked; the new one waits for the next afterFrame().
    due.swap(s_afterFrame);
    for (const auto& f : due) f();
}

void HostTable::onGameStart() {
    framestats::mark("hand start");
    CGameLogic* logic = g_game.getGameLogic();
    s_coins = HandCoins();
    s_coins.before = logic ? logic->getMePlayerInfo().coin : 0;  // before the fee
    // The rest as the frame left it: the hand's start changes no seat.
    s_afterFrame.push_back([hand = s_handsDone + 1] {
        // The hand number was copied when the function was queued, and the table object is not
        // captured, so this does not depend on the scene still being there when it runs.
        CGameLogic* logic = g_game.getGameLogic();
        ITable* table = logic ? logic->getTable() : nullptr;
        EnterTableInfo info = table ? table->getTableInfo() : EnterTableInfo();
        const TableConfig* rules = g_pGameConfig ? g_pGameConfig->getTableConfig(info.senceId) : nullptr;
        int seats = 0;
        // A seat counts as taken when its user id is not 0.
        for (int seat = 0; seat < 4; ++seat) seats += logic && logic->getPlayerBySeatId(seat).userId != 0 ? 1 : 0;
        s_coins.fee = rules ? rules->ticket : 0;
        s_trail(hosttrail::handStart(hand, logic ? logic->getMySeatid() : -1, info.tableId, info.tableName, seats));
    });
    // Lets arrangeStep() act once more, for the new hand.
    m_arranged = false;
    GameLayer::onGameStart();
}

void HostTable::PlaySendPokerAnim(std::vector<PlayerPoker> deal) {
    framestats::mark("deal");
    // View seat 0 is the player's own place. The cards are copied before the deal is moved into
    // the base call, after which the vector can no longer be relied on.
    for (const PlayerPoker& p : deal)
        if (p.viewSeat == 0) m_hand = p.cards;
    s_afterFrame.push_back([cards = m_hand] { s_trail("cards dealt: " + demo::cardsText(cards)); });
    GameLayer::PlaySendPokerAnim(std::move(deal));
}

void HostTable::SendPokerAminEnd(eng::Node* sender) {
    framestats::mark("deal end");
    // The base goes first, so the slots and the clock are read as it leaves them.
    GameLayer::SendPokerAminEnd(sender);
    std::vector<int> laidOut;
    QLHoldPokerLayer* hand = getHoldPokerLayer();
    for (int i = 0; i < hand->getHoldPokerCount(); ++i) laidOut.push_back(hand->getSlot(i)->getValue());
    s_trail("deal shown; own hand laid out: " + demo::cardsText(laidOut));
    if (m_clock && m_clock->isVisible())
        s_trail("clock runs from " + std::to_string(m_clock->getRemaining()) + " s");
}

void HostTable::onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker patterns) {
    GameLayer::onSaveNotiCutPocker(patterns);
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    for (const auto& s : patterns.pattren()) {
        // The message has an entry for several seats; the others are passed over and just the own
        // one is trailed.
        if (s.seatid() != logic->getMySeatid()) continue;
        if (s.type() > 0) s_trail("special hand " + std::to_string(s.type()) + ", nothing to arrange");
        else s_trail("suggestions: " + std::to_string(s.pokebetpattern_size()));
    }
}

// Does nothing until the panel shows and all eight cards are in the hand, so it can be called
// again and again while the deal runs.
void HostTable::arrangeStep() {
    if (m_arranged || !m_pCutPockerLayer || !m_pCutPockerLayer->isVisible()) return;
    if (getHoldPokerLayer()->getHoldPokerCount() != 8) return;
    // Set before the taps, so a tap that fails is trailed once and not tried again in this hand.
    m_arranged = true;
    // With a suggestion on the panel, one tap fills the rows. Without one, each card takes two
    // taps, the hint to pick it and the row's button to place it, 16 in all for rows of 2, 3 and
    // 3.
    if (auto* group = dynamic_cast<PokerGroupItem*>(m_pCutPockerLayer->getChildByTag(kFirstGroupTag))) {
        if (!tapFor(firstItem(group->m_pmenu), "first suggestion", s_trail)) return;
        s_trail("first suggestion tapped");
    } else {
        // Card by card, lowest first: two to row 1, three to row 2, three to row 3.
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < kRowCapacity[row]; ++i)
                if (!tapFor(m_singleMenuitem, "single hint", s_trail) || !tapFor(m_pCut[row], "row button", s_trail))
                    return;
        s_trail("rows placed with the hint and row buttons");
    }
    // The text is made before the submit tap, so it holds the rows as they were sent.
    std::string placed;
    for (int row = 0; row < 3; ++row) placed += (row ? " [" : "[") + demo::cardsText(getRow(row)) + "]";
    s_trail("rows placed: " + placed);
    if (!tapFor(m_pBtnOkItem, "submit", s_trail)) return;
    // A panel that is still open after the tap means that the rows were refused.
    if (m_pCutPockerLayer->isVisible()) s_trail("rows not submitted: out of order");
    else s_trail("rows submitted: " + placed);
}

namespace {

// The signed number a result node shows, read back from its pictures.
std::string shownNumber(eng::Node* node) {
    // The number is a row of pictures under the node's first child, and the digit is the part
    // between the last underscore and the dot. Pictures ending in "_10.png", "_1.png" and "_2.png"
    // read as "+12", since 10 is the plus sign and 11 the minus. Files without that form are
    // skipped.
    if (!node || node->getChildren().empty()) return "none";
    std::string text;
    for (eng::Node* n : node->getChildren().front()->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(n);
        std::string file = sprite ? sprite->getPictureFile() : "";
        size_t us = file.rfind('_'), dot = file.rfind('.');
        if (us == std::string::npos || dot == std::string::npos || dot < us) continue;
        int d = std::atoi(file.substr(us + 1, dot - us - 1).c_str());
        text += d == 10 ? "+" : d == 11 ? "-" : std::to_string(d);
    }
    return text;
}

}  // namespace

void HostTable::onUserCutOver(int seat, int type) {
    GameLayer::onUserCutOver(seat, type);
    // Only a negative type is trailed as a seat that has finished.
    if (type < 0) s_trail("seat " + std::to_string(seat) + " finished arranging");
}

void HostTable::onCompairendCallBack(eng::Node* sender) {
    int shots = 0;
    const Trandeck::Ans_Result* r = m_pPockerLayer ? &m_pPockerLayer->getResult() : nullptr;
    if (r)
        for (const auto& s : r->shoot()) shots += s.shoot_size();
    if (r)
        s_trail("comparison ended: " + std::to_string(r->poker_size()) + " rows, " + std::to_string(shots) +
                " shots, shoot-all seat " + std::to_string(r->shootallseatid().seatid()) + ", " +
                std::to_string(r->speciainfo_size()) + " special hands");
    // Trailed ahead of the base call, while the result held by the comparison layer is as it was
    // shown. The panel is looked at after that call.
    if (r) handResultTrail(*r);
    GameLayer::onCompairendCallBack(sender);
    // Without a panel there is no next button to tap, so the hand is counted here; otherwise
    // onNextCallBack() counts it.
    if (!m_Overlayer || !m_Overlayer->isVisible()) {
        s_trail("no result panel (watching)");
        handEnded();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        GameOverItemLayer* line = m_GameOverLayer ? m_GameOverLayer->getItem(i) : nullptr;
        if (!line || !line->isVisible()) continue;
        std::string nick = line->m_pNickname ? line->m_pNickname->getString() : "?";
        s_trail("result line " + std::to_string(i) + ": " + nick + (line->m_selfBg->isVisible() ? " (own)" : "") +
                ", " + std::to_string(line->getCards().size()) + " cards, rows " + shownNumber(line->m_pNode0) +
                ", extra " + shownNumber(line->m_pNode1) + ", total " + shownNumber(line->m_pNode2) +
                (line->m_pSpePockerBg->isVisible() ? ", special hand" : ""));
    }
    // The player looks at the panel for a second, then taps next.
    scheduleOnce(schedule_selector(HostTable::tapNext), 1.5f);
}

// The hand as the player saw it: the own rows against each seat, shots and
// specials, then the coins. By the comparison's end the coins the server
// sent after the result are in.
void HostTable::handResultTrail(const Trandeck::Ans_Result& result) {
    CGameLogic* logic = g_game.getGameLogic();
    for (const std::string& line : hosttrail::resultLines(result, logic ? logic->getMySeatid() : -1, [logic](int seat) {
             return logic ? logic->getPlayerBySeatId(seat).nickName : std::string();
         }))
        s_trail(line);
    // Compares the coins noted in onGameStart() with the present ones; the fee is passed along so
    // that the line can account for it.
    s_trail(hosttrail::coinsLine(s_coins.before, logic ? logic->getMePlayerInfo().coin : 0, s_coins.fee));
}

void HostTable::tapNext(float) {
    std::string shown = m_GameOverLayer && m_GameOverLayer->m_pTime ? m_GameOverLayer->m_pTime->getString() : "?";
    eng::MenuItem* next = eng::testing::findMenuItemByHandler(m_GameOverLayer, "onNextClick");
    s_trail("result panel counts down at " + shown + " s; next tapped");
    eng::testing::TapResult tapped = eng::testing::tapNode(next);
    // When the tap misses, the callback is called directly, so that the run goes on to the next
    // hand instead of stopping at the panel.
    if (tapped) return;
    s_trail("next not tapped: " + tapped.error());
    onNextCallBack(this);
}

void HostTable::onNextCallBack(eng::Ref* sender) {
    // Read before the base call, which may hide the panel. Counting just when it was open keeps a
    // hand that ended without a panel from being counted twice.
    bool shown = m_Overlayer && m_Overlayer->isVisible();
    GameLayer::onNextCallBack(sender);
    if (shown) {
        s_trail("result panel closed");
        handEnded();
    }
}

// The first finished hand starts the popup steps. With two hands wanted, the second finds the
// popup done and opens the chat. With one, the popup has only just been started, so
// m_leaveWhenDone is set and stepDetail() opens the chat when it is through.
void HostTable::handEnded() {
    if (m_detail == kNoResultYet) m_detail = kTapHead;
    if (++s_handsDone >= s_hands) {
        if (m_detail == kDetailDone)
            m_chat = kChatOpen;
        else
            m_leaveWhenDone = true;
    }
}

// The options panel dragged open by its tab, then its leave button.
void HostTable::leaveTable() {
    // The drag runs from a tenth to 95 hundredths of the panel's width: for 400 points, from x 40
    // to x 380. Whether the panel opened is just trailed; the tap on the leave button decides
    // about failure.
    float w = m_GameOption ? m_GameOption->getContentSize().width : 0.f;
    eng::testing::drag(eng::Point(w * 0.1f, 300), eng::Point(w * 0.95f, 300));
    s_trail(isOptionOpen() ? "options panel dragged open" : "options panel did not open");
    eng::testing::TapResult tapped = eng::testing::tapNode(eng::testing::findMenuItemByHandler(this, "gameBackClick"));
    if (!tapped) {
        s_trail("leave not tapped: " + tapped.error());
        s_failed = true;
        return;
    }
    // A hand under way asks first.
    if (AlertDialogLayer* d = getDialog()) {
        s_trail("leave dialog: " + d->getMessageLabel()->getString());
        eng::testing::TapResult ok = eng::testing::tapNode(eng::testing::findMenuItemByHandler(d, "onOKClick"));
        if (!ok) {
            s_trail("leave dialog OK not tapped: " + ok.error());
            s_failed = true;
            return;
        }
    }
    s_trail("leaving the table");
}

// What a seat's head shows: a nickname, "free seat" or "empty"; null
// without a head. No copy: this is looked at every frame.
const std::string* HostTable::headWhat(int seat) const {
    // Static because the function returns pointers, which must outlive the call. A pointer to a
    // label's string is good until that label changes, so the callers use or copy it at once.
    static const std::string kUnknown = "?", kFree = "free seat", kEmpty = "empty";
    UserHeadBase* head = m_allPlayer ? m_allPlayer->getUserHead(seat) : nullptr;
    if (!head) return nullptr;
    if (!head->isEmpty()) return head->m_pLabNickname ? &head->m_pLabNickname->getString() : &kUnknown;
    return head->m_pSeatLayer && head->m_pSeatLayer->isVisible() ? &kFree : &kEmpty;
}

std::string HostTable::headsText() const {
    std::string line;
    // Seats without a head are left out, giving for example "seat 0 Tester2, seat 1 free seat".
    for (int seat = 0; seat < 4; ++seat) {
        const std::string* what = headWhat(seat);
        if (!what) continue;
        line += (line.empty() ? "" : ", ") + std::string("seat ") + std::to_string(seat) + " " + *what;
    }
    return line;
}

bool HostTable::headsChanged() {
    bool changed = false;
    for (int seat = 0; seat < 4; ++seat) {
        const std::string* what = headWhat(seat);
        HeadSeen& seen = m_headsSeen[seat];
        // Unchanged means that the head is there or missing as before and, if there, shows the
        // same text. The loop does not stop at the first change: all seats are brought up to date
        // together, so one trail line covers them and the next frame does not report the rest
        // again.
        if (seen.present == (what != nullptr) && (!what || seen.what == *what)) continue;
        seen.present = what != nullptr;
        seen.what = what ? *what : std::string();
        changed = true;
    }
    return changed;
}

void HostTable::update(float dt) {
    GameLayer::update(dt);
    // The labels are empty until the table's data is in, so the snapshot waits for the first text
    // and is trailed once.
    if (!m_labelsTrailed && m_fate && !m_fate->getString().empty()) {
        m_labelsTrailed = true;
        s_trail("table snapshot: labels " + m_fate->getString() + ", " + (m_fate1 ? m_fate1->getString() : "") +
                ", " + (m_LabelSceneName ? m_LabelSceneName->getString() : ""));
    }
    if (headsChanged()) s_trail("heads: " + headsText());
    CGameLogic* logic = g_game.getGameLogic();
    // Waits until neither the heads' parent nor the own head is moving and the head stands at the
    // home of view seat 0. Checked earlier, the position would be one on the way.
    if (!m_ownTurnTrailed && logic && m_allPlayer && m_allPlayer->getNumberOfRunningActions() == 0) {
        UserHeadBase* own = m_allPlayer->getUserHead(logic->getMySeatid());
        if (own && !own->isEmpty() && own->getViewSeat() == 0 && own->getNumberOfRunningActions() == 0 &&
            own->getPosition() == m_allPlayer->getHomes()[0]) {
            m_ownTurnTrailed = true;
            s_trail("own head at view seat 0: seat " + std::to_string(own->getSeatId()) + " " +
                    own->m_pLabNickname->getString());
        }
    }
    // stepDetail() runs before stepChat(), so a chat it opens is acted on in the same frame.
    stepDetail();
    aroundTheHand();
    stepChat();
}

// After the first result panel's next (or the comparison's end while
// watching), once the arranging panel is closed: a tap on a robot's head,
// the detail trailed, a tap outside it.
void HostTable::stepDetail() {
    // Looks by type among the table's children. It is called again after the tap outside, to tell
    // whether the popup has gone.
    auto detail = [this]() -> UserDetailLayer* {
        for (eng::Node* n : getChildren())
            if (auto* d = dynamic_cast<UserDetailLayer*>(n)) return d;
        return nullptr;
    };
    switch (m_detail) {
    case kTapHead: {
        // The arranging panel takes every touch while it is open.
        if (m_pCutPockerLayer && m_pCutPockerLayer->isVisible() && ++m_detailFrames < 600) return;
        CGameLogic* logic = g_game.getGameLogic();
        UserHeadBase* robot = nullptr;
        // Takes the first occupied seat that is not the player's own.
        for (int seat = 0; seat < 4 && !robot; ++seat) {
            UserHeadBase* head = m_allPlayer ? m_allPlayer->getUserHead(seat) : nullptr;
            if (head && !head->isEmpty() && logic && seat != logic->getMySeatid()) robot = head;
        }
        eng::testing::TapResult tapped = robot ? eng::testing::tapNodeHandledBy(robot->m_pSpHeadIcon, robot)
                                               : eng::testing::TapResult::fail("no robot seated");
        // The seat number is read from the head just when the tap worked, which needs a head; the
        // other branch covers an empty table too.
        s_trail(tapped ? "tapped the head of seat " + std::to_string(robot->getSeatId())
                       : "no head tapped: " + tapped.error());
        // The step goes on even after a failed tap; the next frame then trails that no popup
        // opened, and the run continues.
        m_detail = kDetailOpen;
        return;
    }
    case kDetailOpen:
        if (UserDetailLayer* d = detail()) {
            s_trail("popup: nickname " + (d->m_pLabNickname ? d->m_pLabNickname->getString() : "?") + ", coins " +
                    (d->m_pCoin ? d->m_pCoin->getString() : "?") + ", win rate " +
                    (d->m_pLabWinRate ? d->m_pLabWinRate->getString() : "?"));
            eng::testing::tap(eng::Point(20, 20));
            s_trail(detail() ? "popup still open" : "popup closed by a tap outside it");
        } else {
            s_trail("no popup opened");
        }
        m_detail = kDetailDone;
        // The last hand is already over and was waiting for this popup. Otherwise handEnded()
        // opens the chat later.
        if (m_leaveWhenDone) m_chat = kChatOpen;
        return;
    default:
        return;
    }
}

// ---- around the hand

void HostTable::onGameEvent(int key, int eventId, void* data) {
    GameLayer::onGameEvent(key, eventId, data);
    // The task and gift answers toast on the next frame.
    if (eventId == 116 || eventId == 117 || eventId == 119) m_toastCheck = 2;
}

void HostTable::onFinishPaixingTask(int fares, int coins) {
    // Trailed before the base call, which starts the reward's flight; the node is looked at after
    // it.
    s_trail("table task result: fares " + std::to_string(fares) + ", coins " + std::to_string(coins));
    GameLayer::onFinishPaixingTask(fares, coins);
    if (m_pTaskNode && m_pTaskNode->isVisible()) s_trail("table task reward flies to the middle");
    m_toastCheck = 1;
}

// The toasts the table asked the Java side for since the last look.
void HostTable::trailToasts() {
    // Starts where the last look ended, so a call is trailed once. The prefix and the closing
    // bracket are cut off: "action(24,abc)" has 14 characters, of which 3 are taken from position
    // 10, "abc". Other calls are passed over.
    const std::vector<std::string> calls = JavaPlatform::callLog();
    for (size_t i = m_toastsSeen; i < calls.size(); ++i)
        if (calls[i].rfind("action(4,", 0) == 0) s_trail("toast: " + calls[i].substr(9, calls[i].size() - 10));
        else if (calls[i].rfind("action(24,", 0) == 0) s_trail("pay offer: " + calls[i].substr(10, calls[i].size() - 11));
    m_toastsSeen = calls.size();
}

void HostTable::aroundTheHand() {
    // The call log may hold entries from before this table, so the first frame just notes its
    // length and the looks begin from there.
    if (!m_toastsStarted) {
        m_toastsStarted = true;
        m_toastsSeen = JavaPlatform::callLog().size();
    }
    // Counts down to the look: a value of 1 is used up at the next call and 2 at the one after. At
    // 0 nothing happens until it is set again.
    if (m_toastCheck > 0 && --m_toastCheck == 0) trailToasts();
    // Trailed when the text or the visibility differs from the last look, not in each frame.
    if (m_paiShun && !m_paiShun->getString().empty() &&
        (m_paiShun->getString() != m_counterText || m_paiShun->isVisible() != m_counterShown)) {
        m_counterText = m_paiShun->getString();
        m_counterShown = m_paiShun->isVisible();
        s_trail("task counter: " + m_counterText + (m_counterShown ? "" : " (hidden)"));
    }
    if (eng::Label* banner = getGonggaoLabel()) {
        if (!banner->getString().empty() && banner->getString() != m_bannerLine) {
            m_bannerLine = banner->getString();
            s_trail("banner: " + m_bannerLine);
        }
    }
    if (isTaskBannerShown() && getTaskLabel() && getTaskLabel()->getString() != m_taskBannerLine) {
        m_taskBannerLine = getTaskLabel()->getString();
        s_trail("task banner: " + m_taskBannerLine);
    }
    if (!m_giftTapped && m_pMenuItemTimeOpen && m_pMenuItemTimeOpen->isVisible()) {
        // Set before the tap, so the gift is tried once for this table even if the tap fails.
        m_giftTapped = true;
        s_trail("time gift ready: " + (m_time ? m_time->getString() : std::string("?")));
        eng::testing::TapResult tapped = eng::testing::tapNode(m_pMenuItemTimeOpen);
        if (!tapped) {
            s_trail("time gift not tapped: " + tapped.error());
            s_failed = true;
            return;
        }
        s_trail("time gift tapped open");
    }
    // Children under the gift node after the tap are taken as the flying coins, the sign that the
    // gift was granted.
    if (m_giftTapped && !m_giftFlightTrailed && getGiftNode() && !getGiftNode()->getChildren().empty()) {
        m_giftFlightTrailed = true;
        s_trail("time gift granted: coins fly to the purse; next gift in " + std::to_string(getGiftSeconds()) + " s");
    }
}


// The chat button once no arranging panel covers it, the first phrase of the
// panel, then the own bubble as the server's echo shows it; then the leave.
void HostTable::stepChat() {
    switch (m_chat) {
    case kChatOpen: {
        CGameLogic* logic = g_game.getGameLogic();
        // Either sign is enough to wait: the game state or the panel itself. As with the head, the
        // 600th frame goes on regardless.
        const bool arranging = (logic && logic->getGameState() == 4) || (m_pCutPockerLayer && m_pCutPockerLayer->isVisible());
        if (arranging && ++m_chatFrames < 600) return;
        // Cleared so that the wait for the bubble has its own 600 frames.
        m_chatFrames = 0;
        // First the hand-count task button and the more-coins offer, in the
        // same menu; their toast and pay call are trailed next frame.
        if (!m_handsTapped) {
            m_handsTapped = true;
            if (!tapFor(eng::testing::findMenuItemByHandler(this, "panshuClick"), "hand-count task", s_trail) ||
                !tapFor(eng::testing::findMenuItemByHandler(this, "onMoreCoinClick"), "more coins", s_trail)) {
                s_failed = true;
                return;
            }
            s_trail("tapped the hand-count task and more coins");
            // aroundTheHand() runs before this step in a frame, so the look happens in the next
            // one, just before the chat button is tapped.
            m_toastCheck = 1;
            return;
        }
        if (!tapFor(eng::testing::findMenuItemByHandler(this, "chatClick"), "chat", s_trail)) {
            s_failed = true;
            return;
        }
        // Looked up straight after the tap, so the panel must have been added inside it.
        auto* panel = dynamic_cast<ChatCombineLayer*>(getChildByTag(kChatPanelTag));
        if (!panel) {
            s_trail("no chat panel opened");
            s_failed = true;
            return;
        }
        s_trail("chat panel opened: " + std::to_string(panel->getPhrases().size()) + " phrases, a record of " +
                std::to_string(panel->getRecord().size()) + " lines");
        eng::TableViewCell* cell = panel->getTableView() ? panel->getTableView()->cellAtIndex(0) : nullptr;
        auto* phrase = cell ? dynamic_cast<eng::Label*>(cell->getChildByTag(ChatCombineLayer::kCellLabelTag)) : nullptr;
        // The label is touched, but the table view must handle it, since the view is what picks
        // the row.
        eng::testing::TapResult tapped = phrase ? eng::testing::tapNodeHandledBy(phrase, panel->getTableView())
                                                : eng::testing::TapResult::fail("no phrase shown");
        if (!tapped) {
            s_trail("phrase not tapped: " + tapped.error());
            s_failed = true;
            return;
        }
        s_trail("phrase tapped: " + phrase->getString() + (getChildByTag(kChatPanelTag) ? "; the panel stayed" : "; the panel closed"));
        m_chat = kChatSent;
        return;
    }
    case kChatSent: {
        eng::Label* own = m_pChatShowLayer ? m_pChatShowLayer->getOwnLabel() : nullptr;
        // The label and the bubble must both show. A bubble that does not come is trailed after
        // the wait and does not fail the run.
        if (own && own->isVisible() && m_pChatShowLayer->getOwnBubble()->isVisible()) {
            s_trail("own bubble: " + own->getString());
        } else if (++m_chatFrames < 600) {
            return;
        } else {
            s_trail("no own bubble within 10 s");
        }
        // Set before leaving, so that later frames do not leave a second time, even when a tap in
        // leaveTable() fails.
        m_chat = kChatDone;
        leaveTable();
        return;
    }
    default:
        return;
    }
}
