// The comparison's reveals and the own points.
#include "Classes/GameLayer/CompairLayer.h"

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Classes/GameLayer/CompairItemLayer.h"
#include "Classes/GameLayer/GameOverItemLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/config/GameSoundEff.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/FrameAnimation.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace {

constexpr int kCompairSound = 2;
constexpr int kRevealSound = 5;
// Entry i (from 1) starts its reveal at i * 1.3 - 0.8 and ends it at i * 1.3: 0.5 to 1.3 s, then
// 1.8 to 2.6 s. The step has to stay longer than kRevealTime, or the reveals would overlap.
constexpr float kEntryStep = 1.3f;
// This has to match the panel's own m_revealDelay, so that the row in the slots hides as the large
// cards appear and returns as they go.
constexpr float kRevealTime = 0.8f;
constexpr float kToShoot = 0.9f;
constexpr float kCardScale = 0.8f;
constexpr int kStanding = 2;

}  // namespace

void CompairLayer::onEnter() {
    eng::Layer::onEnter();
    initData();
}

bool CompairLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pPockeritem0", CompairItemLayer*, m_pPockeritem[0]);
    BIND_MEMBER(this, "m_pPockeritem1", CompairItemLayer*, m_pPockeritem[1]);
    BIND_MEMBER(this, "m_pPockeritem2", CompairItemLayer*, m_pPockeritem[2]);
    BIND_MEMBER(this, "m_pPockeritem3", CompairItemLayer*, m_pPockeritem[3]);
    BIND_MEMBER(this, "m_pNode0", eng::Node*, m_pNode[0]);
    BIND_MEMBER(this, "m_pNode1", eng::Node*, m_pNode[1]);
    BIND_MEMBER(this, "m_pNode2", eng::Node*, m_pNode[2]);
    BIND_MEMBER(this, "m_pNode3", eng::Node*, m_pNode[3]);
    BIND_MEMBER(this, "m_pPointNode0", eng::Node*, m_pPointNode[0]);
    BIND_MEMBER(this, "m_pPointNode1", eng::Node*, m_pPointNode[1]);
    BIND_MEMBER(this, "m_pPointNode2", eng::Node*, m_pPointNode[2]);
    BIND_MEMBER(this, "m_pPointNode3", eng::Node*, m_pPointNode[3]);
    BIND_MEMBER(this, "m_pDun0", eng::Label*, m_pDun[0]);
    BIND_MEMBER(this, "m_pDun1", eng::Label*, m_pDun[1]);
    BIND_MEMBER(this, "m_pDun2", eng::Label*, m_pDun[2]);
    BIND_MEMBER(this, "m_pAllPoints", eng::Label*, m_pAllPoints);
    BIND_MEMBER(this, "m_pShootNode0", eng::Node*, m_pShootNode[0]);
    BIND_MEMBER(this, "m_pShootNode1", eng::Node*, m_pShootNode[1]);
    BIND_MEMBER(this, "m_pShootNode2", eng::Node*, m_pShootNode[2]);
    BIND_MEMBER(this, "m_pShootNode3", eng::Node*, m_pShootNode[3]);
    BIND_MEMBER(this, "m_pPockerTypeBg", eng::Scale9Sprite*, m_pPockerTypeBg);
    BIND_MEMBER(this, "m_pSpeNode", eng::Node*, m_pSpeNode);
    BIND_MEMBER(this, "m_pSpePockerNode", eng::Node*, m_pSpePockerNode);
    return false;
}

void CompairLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    for (int i = 0; i < 4; ++i) {
        ENG_CHECK_MEMBER(m_pPockeritem[i]);
        ENG_CHECK_MEMBER(m_pNode[i]);
        ENG_CHECK_MEMBER(m_pPointNode[i]);
        ENG_CHECK_MEMBER(m_pShootNode[i]);
    }
    for (auto& dun : m_pDun) ENG_CHECK_MEMBER(dun);
    ENG_CHECK_MEMBER(m_pAllPoints);
    ENG_CHECK_MEMBER(m_pPockerTypeBg);
    ENG_CHECK_MEMBER(m_pSpeNode);
    ENG_CHECK_MEMBER(m_pSpePockerNode);
}

eng::ActionInterval* CompairLayer::createFrameAnimation(const std::string& name, float frameTime, int count,
                                                        int repeat) {
    // The eng:: prefix is needed: a bare name would find this member function first and call
    // itself without end.
    return eng::createFrameAnimation(name, frameTime, count, repeat);
}

void CompairLayer::setCallBack(eng::Ref* target, eng::SEL_CallFuncN selector) {
    m_target = target;
    m_selector = selector;
}

CompairItemLayer* CompairLayer::getItem(int viewSeat) const {
    // The range check also covers the -1 that viewOf gives without a logic, so callers need only
    // test for null.
    return viewSeat >= 0 && viewSeat < 4 ? m_pPockeritem[viewSeat].get() : nullptr;
}

eng::Node* CompairLayer::getRevealNode(int viewSeat) const {
    return viewSeat >= 0 && viewSeat < 4 ? m_pNode[viewSeat].get() : nullptr;
}

eng::Node* CompairLayer::getShootNode(int viewSeat) const {
    return viewSeat >= 0 && viewSeat < 4 ? m_pShootNode[viewSeat].get() : nullptr;
}

// Each delayed step runs as an action on this layer, so the stopAllActions in resetData cancels
// the whole pending comparison.
void CompairLayer::after(float delay, std::function<void()> fn) {
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(fn))));
}

int CompairLayer::ownSeat() const {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return -1;
    int seat = logic->getMySeatid();
    // A watcher's remembered seat is not his place.
    if (seat < 0 || seat > 3 || logic->getMyState() == kStanding) return -1;
    return seat;
}

int CompairLayer::viewOf(int seat) const {
    CGameLogic* logic = g_game.getGameLogic();
    return logic ? logic->SwitchViewSeatId(seat) : -1;
}

void CompairLayer::initData() {
    if (m_pSpeNode && m_pSpeNode->getParent()) m_pSpeNode->getParent()->reorderChild(m_pSpeNode, 100);
    if (m_pSpePockerNode && m_pSpePockerNode->getParent())
        m_pSpePockerNode->getParent()->reorderChild(m_pSpePockerNode, 100);
    // The places must be saved before resetData, which moves the nodes back to them.
    for (int i = 0; i < 4; ++i)
        if (m_pNode[i]) m_saved[i] = m_pNode[i]->getPosition();
    resetData();
    for (int i = 0; i < 4; ++i)
        if (m_pPockeritem[i]) m_pPockeritem[i]->setSeatIndex(i);
}

void CompairLayer::setCutPocker(int viewSeat, int special) {
    // From here there is something to clear, so the next resetData must not return early.
    m_clean = false;
    if (CompairItemLayer* item = getItem(viewSeat)) item->setCutPocker();
    eng::Node* node = getRevealNode(viewSeat);
    if (special <= 0 || !node) return;
    // An earlier mark goes first, so repeated calls do not pile up marks on the node.
    node->removeChildByTag(kSpecialMarkTag);
    if (eng::Sprite* mark = eng::Sprite::create(g_strGameImages + "game_spepocker.png"))
        node->addChild(mark, 1, kSpecialMarkTag);
}

void CompairLayer::resetData() {
    // The result resets the panel, the hand's start and the deal again:
    // these find it clean.
    if (m_clean) return;
    if (m_pPockerTypeBg) m_pPockerTypeBg->setVisible(false);
    m_ownSeen = false;
    m_points[0] = m_points[1] = m_points[2] = 0;
    m_total = 0;
    for (auto& dun : m_pDun)
        if (dun) dun->setVisible(false);
    if (m_pAllPoints) m_pAllPoints->setVisible(false);
    for (auto& node : m_pPointNode)
        if (node) node->removeAllChildren();
    // Reveals left pending would otherwise fill the emptied nodes again.
    stopAllActions();
    for (auto& item : m_pPockeritem) {
        if (!item) continue;
        // The panels run timers of their own, which the stop above does not reach. cleanInfo drops
        // those, and hidePocker then clears the card lists, so the next comparison does not add to
        // old cards.
        item->cleanInfo();
        item->hidePocker(-1, false);
    }
    for (int i = 0; i < 4; ++i) {
        eng::Node* node = m_pNode[i];
        if (!node) continue;
        node->setPosition(m_saved[i]);
        if (node->getParent()) node->getParent()->reorderChild(node, 1);
        node->removeAllChildren();
    }
    m_clean = true;
}

// Schedules the whole comparison up front: each entry gets a timer in its seat's panel for the row
// and one here for the large cards. The own points are gathered before any timer fires. A row the
// result does not mention keeps its earlier points, so the zeros come from resetData.
void CompairLayer::Compair(const Trandeck::Ans_Result& result) {
    m_clean = false;
    GameSoundEff::Instance()->playSoundEff(kCompairSound);
    // The timers read the entries by index long after this call returns, so they need a copy that
    // stays with the layer.
    m_result = result;
    int own = ownSeat();
    int ownView = own >= 0 ? viewOf(own) : -1;
    int n = m_result.poker_size();
    for (int i = 1; i <= n; ++i) {
        const Trandeck::PokerResult& entry = m_result.poker(i - 1);
        int v = viewOf(entry.seatid());
        // Without the test on own, a watcher's ownView of -1 would match an entry whose seat also
        // maps to -1.
        if (own >= 0 && v == ownView) {
            m_ownSeen = true;
            // Points are stored by row, type 1 to 3 in index 0 to 2. Rows of 3, -2 and 5 give a
            // total of 6.
            if (entry.type() >= 1 && entry.type() <= 3) m_points[entry.type() - 1] = entry.winpoint();
            m_total = m_points[0] + m_points[1] + m_points[2];
        }
        if (CompairItemLayer* item = getItem(v))
            item->showPocker(i * kEntryStep, entry.type(),
                             std::vector<int>(entry.pockers().begin(), entry.pockers().end()));
        int k = i - 1;
        after(i * kEntryStep - kRevealTime, [this, k] { reveal(k); });
    }
    // The shots are normally started by the last revealEnd; with no entries there is none, so they
    // are started from here.
    if (n == 0) after(kToShoot, [this] { ShootActions(); });
}

void CompairLayer::reveal(int k) {
    GameSoundEff::Instance()->playSoundEff(kRevealSound);
    const Trandeck::PokerResult& entry = m_result.poker(k);
    int v = viewOf(entry.seatid());
    // The end is scheduled before the early return below, so an entry without a node still lets
    // the last one bring the total and the shots.
    after(kRevealTime, [this, k] { revealEnd(k); });
    if (m_ownSeen) {
        // A row's points wait until a row after it is opened: an entry of row 2 shows the points
        // of row 1, and an entry of row 3 those of row 2. The third row's points come in
        // revealEnd.
        if (entry.type() == 2) {
            if (m_pDun[0]) m_pDun[0]->setVisible(true);
            showPoints(0, m_points[0]);
        } else if (entry.type() == 3) {
            if (m_pDun[1]) m_pDun[1]->setVisible(true);
            showPoints(1, m_points[1]);
        }
    }
    eng::Node* node = getRevealNode(v);
    if (!node) return;
    node->removeAllChildren();
    float cw = 0, ch = 0;
    int m = entry.pockers_size();
    std::vector<int> cards;
    for (int j = 0; j < m; ++j) {
        int byte = entry.pockers(j);
        cards.push_back(byte);
        QLPoker* card = QLPoker::create(static_cast<uint8_t>(byte));
        // A card that could not be made leaves a gap, but its value still counts for the type and
        // the row's width.
        if (!card) continue;
        cw = card->getWidth() * kCardScale;
        ch = card->getHeight() * kCardScale;
        card->setScale(kCardScale);
        card->setPosition(j * cw, 0);
        // The tags stay distinct across the seats because a row has at most three cards: view seat
        // 2 uses 6, 7 and 8.
        node->addChild(card, 1, v * 3 + j);
    }
    int t = CPokerLogic::Instance()->check_poker(cards);
    // In the middle row two types have pictures of their own: type 5 uses picture 8 and type 6
    // uses picture 7. Other types keep their number.
    if (entry.type() == 2) t = t == 5 ? 8 : t == 6 ? 7 : t;
    float ih = 0;
    if (eng::Sprite* type = eng::Sprite::create(g_strGameImages + "game_pocker_" + std::to_string(t) + ".png")) {
        ih = type->getContentSize().height;
        // The picture is centred over the row: three cards 80 wide after scaling put it at x =
        // 120. If no card was made, cw and ch are still 0.
        type->setPosition(m * cw * 0.5f, ih * 0.5f + ch);
        node->addChild(type, 1);
    }
    // The opened row is raised above its neighbours; resetData puts the node back to 1.
    if (node->getParent()) node->getParent()->reorderChild(node, 10);
    // The shift starts from the saved place, not the current one, so repeated reveals do not
    // drift. Moving left by half the width, 120 for three cards of 80, centres the row there; view
    // seat 2 also moves down by half the type picture.
    eng::Point p = m_saved[v];
    p.x -= m * cw * 0.5f;
    if (v == 2) p.y -= ih * 0.5f;
    node->setPosition(p);
}

void CompairLayer::revealEnd(int k) {
    // Only the last entry closes the comparison. With two entries its reveal runs from 1.8 to 2.6
    // s, the total appears at 2.6 s and the shots start at 3.5 s.
    if (k == m_result.poker_size() - 1) {
        if (m_ownSeen) {
            if (m_pDun[2]) m_pDun[2]->setVisible(true);
            showPoints(2, m_points[2]);
            showPoints(3, m_total);
        }
        after(kToShoot, [this] { ShootActions(); });
    }
    int v = viewOf(m_result.poker(k).seatid());
    if (eng::Node* node = getRevealNode(v)) {
        // The node goes back to its saved place and loses the large cards just as the panel shows
        // the same row in its slots.
        node->setPosition(m_saved[v]);
        node->removeAllChildren();
    }
}

// Index 0 to 2 is a row and 3 is the total, which also needs its caption made visible here; the
// rows' captions are shown by the callers.
void CompairLayer::showPoints(int k, int value) {
    if (k < 0 || k > 3) return;
    if (k == 3 && m_pAllPoints) m_pAllPoints->setVisible(true);
    GameOverItemLayer::setShowPoints(m_pPointNode[k], value);
}

CompairLayer::CompairLayer() = default;
CompairLayer::~CompairLayer() = default;
