// Arranging aids: six hint buttons that select patterns among the cards
// still in hand, the special-hand help, and the server's suggested
// arrangements as panels that lay their cards into the rows at once.
#include "Classes/GameLayer/GameLayer.h"

#include <algorithm>

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Classes/GameLayer/PokerGroupItem.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "core/app/Game.h"
#include "core/config/LangUtil.h"
#include "core/util/Util.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace {

constexpr int kGroupZ = 100;

// Whether every card of the list is a distinct card of the hand.
bool cardsInHand(const std::vector<int>& cards, std::vector<int> hand) {
    // Works on its own copy of the hand and strikes out each card found, so a card listed twice
    // needs two copies: {5, 5} fails against the hand {5, 9}.
    for (int card : cards) {
        auto it = std::find(hand.begin(), hand.end(), card);
        if (it == hand.end()) return false;
        hand.erase(it);
    }
    return true;
}

}  // namespace

// Must go with a change of the pattern lists: a position left over from a longer list would lie
// past the end, and onHintPress would then select nothing.
void GameLayer::resetTips() {
    for (int& k : m_tipCounters) k = 0;
}

// Rebuilds the six pattern lists from the cards not yet laid into rows, and enables just the
// buttons that have something to select.
void GameLayer::onPockerTips() {
    m_tipCounters[0] = 0;
    for (auto& list : m_tipPatterns) list.clear();
    std::map<int, AllpockerType> found = CPokerLogic::Instance()->isExistType(m_leftCards);
    for (int type = kRowPair; type <= kRowThreeOfAKind; ++type) {
        auto it = found.find(type);
        if (it == found.end()) continue;
        // The rules give a pair once per third card: each pattern once here,
        // so that the presses walk distinct patterns.
        std::vector<std::vector<int>>& list = m_tipPatterns[type - 1];
        std::vector<std::vector<int>> seen;
        for (const pockerType& p : it->second) {
            std::vector<int> cards = p, key = p;
            // Only the key is sorted, so {33, 20} counts as a repeat of {20, 33}, while the kept
            // pattern holds its cards in the order the rules gave them.
            std::sort(key.begin(), key.end());
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            seen.push_back(key);
            list.push_back(cards);
        }
    }
    for (int card : m_leftCards) m_tipPatterns[0].push_back({card});
    // The order here must match the slots above and the numbers the click handlers pass to
    // onHintPress.
    eng::MenuItem* buttons[6] = {m_singleMenuitem,  m_pDuiziMenuitem,       m_pShunziMenuitem,
                                 m_pTonghuaMenuitem, m_pTonghuashunMenuitem, m_pSanzhangMenuitem};
    for (int k = 0; k < 6; ++k)
        if (buttons[k]) buttons[k]->setEnabled(!m_tipPatterns[k].empty());
}

// Each press selects the next pattern of its button and wraps round: with three patterns the
// presses give 0, 1, 2 and 0 again. Using another button sends this one back to its first pattern.
void GameLayer::onHintPress(int k) {
    for (int other = 0; other < 6; ++other)
        if (other != k) m_tipCounters[other] = 0;
    const std::vector<std::vector<int>>& list = m_tipPatterns[k];
    int& next = m_tipCounters[k];
    if (next >= static_cast<int>(list.size())) return;
    // The hold layer takes cards as bytes, so card numbers must lie between 0 and 255.
    std::vector<uint8_t> cards(list[next].begin(), list[next].end());
    m_holdPoker->setSelectedPoker(cards.data(), static_cast<int>(cards.size()));
    next = next + 1 == static_cast<int>(list.size()) ? 0 : next + 1;
}

void GameLayer::onSingleClick(eng::Ref*) { onHintPress(0); }
void GameLayer::onDuiziClick(eng::Ref*) { onHintPress(1); }
void GameLayer::onShunziClick(eng::Ref*) { onHintPress(2); }
void GameLayer::onTonghuaClick(eng::Ref*) { onHintPress(3); }
void GameLayer::onTonghuashunClick(eng::Ref*) { onHintPress(4); }
void GameLayer::onSanzhangClick(eng::Ref*) { onHintPress(5); }

void GameLayer::onTips(eng::Ref*) {
    if (m_pTipsBg) m_pTipsBg->setVisible(false);
    if (TipsLayer) TipsLayer->setVisible(true);
}

void GameLayer::showTips(int n) {
    if (m_pTipsBg) {
        m_pTipsBg->setVisible(true);
        setTipsBgPot(n);
    }
    setTipsBgText(n);
}

void GameLayer::setTipsBgPot(int n) {
    if (!m_pTipsBg) return;
    float h = m_pTipsBg->getContentSize().height;
    // Help entry 1 leaves the box at its home height, and each further entry lowers it by 0.61 of
    // the box height. With a height of 100, entry 3 sits 122 below home.
    m_pTipsBg->setPosition(m_pTipsBg->getPositionX(), m_tipsBgHome.y - (n - 1) * h * 0.61f);
}

void GameLayer::setTipsBgText(int n) {
    // The number completes the text key, so entry 3 reads STR_SPEPOCKER3.
    if (m_tipsText && g_pLangUtil) m_tipsText->setString(g_pLangUtil->getStr("STR_SPEPOCKER" + int2string(n)));
}

void GameLayer::onTips1(eng::Ref*) { showTips(1); }
void GameLayer::onTips2(eng::Ref*) { showTips(2); }
void GameLayer::onTips3(eng::Ref*) { showTips(3); }
void GameLayer::onTips4(eng::Ref*) { showTips(4); }
void GameLayer::onTips5(eng::Ref*) { showTips(5); }
void GameLayer::onTips6(eng::Ref*) { showTips(6); }
void GameLayer::onTips7(eng::Ref*) { showTips(7); }
void GameLayer::onTips8(eng::Ref*) { showTips(8); }
void GameLayer::onTips9(eng::Ref*) { showTips(9); }
void GameLayer::onTips10(eng::Ref*) { showTips(10); }
void GameLayer::onTips11(eng::Ref*) { showTips(11); }

void GameLayer::removeGroups() {
    if (!m_pCutPockerLayer) return;
    // Only the groups shown: each hand's start clears them, mostly none.
    // One walk over the panel's children finds each group's first node.
    eng::Node* groups[kGroupCount] = {};
    for (eng::Node* child : m_pCutPockerLayer->getChildren()) {
        const int i = child->getTag() - kFirstGroupTag;
        if (i >= 0 && i < kGroupCount && !groups[i]) groups[i] = child;
    }
    // Removal waits until the walk is over, because removing a child during it would change the
    // list being walked.
    for (eng::Node* group : groups)
        if (group) m_pCutPockerLayer->removeChild(group);
}

// Keeps the server's suggestions and builds a panel for each usable one of the own seat. Old
// panels go first, even if the logic turns out to be absent and no new ones can be made.
void GameLayer::onSaveNotiCutPocker(Trandeck::Ans_SeatCutPoker snapshot) {
    m_savedPatterns = snapshot;
    // A repeated snapshot replaces the panels of the one before.
    removeGroups();
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic || !m_pCutPockerLayer) return;
    int own = logic->getMySeatid();
    eng::Point at = m_pPokerTypeNode ? m_pPokerTypeNode->getPosition() : eng::Point();
    int shown = 0;
    for (const Trandeck::SeatPokerPattern& seat : m_savedPatterns.pattren()) {
        if (seat.seatid() != own) continue;
        int count = std::min(seat.pokebetpattern_size(), kGroupCount);
        // i counts the suggestions and shown counts the panels. If suggestion 0 is skipped,
        // suggestion 1 takes the first place and tag, so the column has no gap.
        for (int i = 0; i < count && shown < kGroupCount; ++i) {
            const Trandeck::PokerP& pattern = seat.pokebetpattern(i);
            std::vector<int> cards(pattern.pockers().begin(), pattern.pockers().end());
            // Compared with the whole hand and not with the cards left, because picking a
            // suggestion clears the rows and lays them all anew.
            if (!cardsInHand(cards, m_hand)) {
                ENG_LOG("suggestion %d holds a card the own hand lacks: not shown", i);
                continue;
            }
            PokerGroupItem* item = PokerGroupItem::readPanel(this);
            if (!item) continue;
            item->setCallBack(this, eng::SEL_CallFuncN(&GameLayer::onPokerGroupSelect));
            item->showPockerType(pattern);
            float h = item->m_pPokerItemBg ? item->m_pPokerItemBg->getContentSize().height : 0.f;
            item->setAnchorPoint(eng::Point(0, 0));
            item->setPosition(at.x, at.y - shown * h);
            // Tags run on from kFirstGroupTag, and removeGroups finds the panels by them.
            m_pCutPockerLayer->addChild(item, kGroupZ, kFirstGroupTag + shown);
            ++shown;
        }
    }
}

// Replaces whatever the player has laid with the picked suggestion, then updates the rows, the
// hand and the hint buttons to match.
void GameLayer::onPokerGroupSelect(eng::Node* sender) {
    auto* item = dynamic_cast<PokerGroupItem*>(sender);
    if (!item) return;
    for (std::vector<int>& row : m_rows) row.clear();
    std::vector<int> cards = item->getPokcerInfo();
    // Cards 0 and 1 go to the first row, 2 to 4 to the second and 5 to 7 to the third. A shorter
    // list leaves the later rows short, and cards past the eighth are ignored.
    for (size_t i = 0; i < cards.size() && i < 8; ++i) m_rows[i < 2 ? 0 : i < 5 ? 1 : 2].push_back(cards[i]);
    // A row the pick leaves short can take cards again (full rows close below).
    for (int row = 0; row < 3; ++row)
        if (static_cast<int>(m_rows[row].size()) < kRowCapacity[row]) setRowOpen(row, true);
    onShowPockerItem();
    // The positions return to 0 before the lists change. onPockerTips comes last because it reads
    // the cards left in hand, which depend on the new rows.
    resetTips();
    refreshHand();
    onPockerTips();
}
