// Row arranging: cards go from the own hand into rows of 2, 3 and 3 by the
// row buttons or by dragging, back by a tap or a row's clear button, and the
// arrangement goes to the logic once the rows are in order.
#include "Classes/GameLayer/GameLayer.h"

#include "Classes/CGameLogic.h"
#include "Classes/CPokerLogic.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/PockerItem.h"
#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "core/app/Game.h"
#include "core/config/LangUtil.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

// The same value as the hand's in registerWithTouchDispatcher and one ahead of the scene's -310.
// The scene claims touches while the arranging panel is shown, so a placed card has to be asked
// before it.
constexpr int kItemPriority = -311;
const char* const kRowCaption[3] = {"STR_FIRST", "STR_SECOND", "STR_THIRD"};
const char* const kItemPicture = "Hall/table/table_scene/table_select.png";

std::string text(const std::string& key) { return g_pLangUtil ? g_pLangUtil->getStr(key) : std::string(); }

std::vector<uint8_t> bytes(const std::vector<int>& cards) {
    std::vector<uint8_t> out;
    for (int c : cards) out.push_back(static_cast<uint8_t>(c));
    return out;
}

// Row and position of a row slot (0..7).
bool rowOfSlot(int slot, int* row, int* pos) {
    // Slots 0 and 1 are row 0, 2 to 4 row 1, 5 to 7 row 2. On false, row and pos are left as the
    // caller set them.
    if (slot < 0 || slot > 7) return false;
    *row = slot < 2 ? 0 : slot < 5 ? 1 : 2;
    *pos = slot - GameLayer::kRowFirstSlot[*row];
    return true;
}

}  // namespace

PockerItem* GameLayer::getPlacedItem(int slot) const {
    auto it = m_placed.find(slot);
    return it == m_placed.end() ? nullptr : it->second;
}

eng::Sprite* GameLayer::getSlotSprite(int slot) const {
    auto it = m_slotMap.find(slot);
    return it == m_slotMap.end() ? nullptr : it->second;
}

void GameLayer::onSetSelectPocker(int row) {
    for (int i = 0; i < 3; ++i)
        if (m_pPockerSelect[i]) m_pPockerSelect[i]->setVisible(i == row);
}

// An open row shows its caption and cut button, a closed one the clear caption and clear button.
void GameLayer::setRowOpen(int row, bool open) {
    // Only this sets the row's caption and buttons: shown already, nothing to do.
    if (m_rowShown[row] == (open ? 1 : 0)) return;
    m_rowShown[row] = open ? 1 : 0;
    if (m_pBtnText[row]) m_pBtnText[row]->setString(text(open ? kRowCaption[row] : "STR_CLEAN"));
    if (m_pCut[row]) m_pCut[row]->setVisible(open);
    if (m_pCleanItem[row]) m_pCleanItem[row]->setVisible(!open);
}

void GameLayer::setFirst(bool open) { setRowOpen(0, open); }
void GameLayer::setSecond(bool open) { setRowOpen(1, open); }
void GameLayer::setThird(bool open) { setRowOpen(2, open); }

// Resets only the slot sprites and the row buttons; m_rows and the placed items stay, and
// emptyArrangement drops those.
void GameLayer::cleanAllPocker() {
    for (auto& slot : m_slotMap)
        if (slot.second) slot.second->setVisible(false);
    setFirst(true);
    setSecond(true);
    setThird(true);
}

// Goes by slot number and not by map iterator, so erasing an entry inside the loop is harmless;
// slots without an item are skipped.
void GameLayer::CleanPockerItem(int first, int count) {
    for (int slot = first; slot < first + count; ++slot) {
        auto it = m_placed.find(slot);
        if (it == m_placed.end()) continue;
        if (it->second) it->second->removeFromParentAndCleanup(true);
        m_placed.erase(it);
    }
}

// Rebuilds every placed item from m_rows, so callers change m_rows first and then call this. No
// item pointer taken before the call may be used after it.
void GameLayer::onShowPockerItem() {
    onSetSelectPocker(-1);
    CleanPockerItem(0, 8);
    for (int row = 0; row < 3 && m_pCutPockerLayer; ++row) {
        for (size_t i = 0; i < m_rows[row].size(); ++i) {
            // The slot is handed to the item as well, because onPockerClick turns it back into row
            // and position.
            int slot = kRowFirstSlot[row] + static_cast<int>(i);
            PockerItem* item = PockerItem::create(this, static_cast<uint8_t>(m_rows[row][i]), kItemPicture,
                                                  eng::SEL_CallFuncN(&GameLayer::onPockerClick), slot);
            if (!item) continue;
            m_pCutPockerLayer->addChild(item, slot);
            item->setTouchPriority(kItemPriority);
            if (eng::Sprite* place = getSlotSprite(slot)) {
                item->setRotation(place->getRotation());
                item->setAnchorPoint(place->getAnchorPoint());
                item->setPosition(place->getPosition());
            }
            m_placed[slot] = item;
        }
    }
    // This only closes full rows. Whoever takes cards out of a row must open it again with
    // setRowOpen.
    for (int row = 0; row < 3; ++row)
        if (static_cast<int>(m_rows[row].size()) == kRowCapacity[row]) setRowOpen(row, false);
    onLeftCards();
}

// What is left is worked out afresh from m_hand, so m_hand must keep the whole hand while cards
// are being placed.
void GameLayer::onLeftCards() {
    resetTips();
    m_leftCards = m_hand;
    for (int row : {1, 0, 2}) {
        for (int card : m_rows[row]) {
            for (auto it = m_leftCards.begin(); it != m_leftCards.end(); ++it) {
                if (*it != card) continue;
                m_leftCards.erase(it);
                // One placed card takes one equal card out: with two equal cards in the hand and
                // one in a row, the other stays. Leaving the loop here is also needed because
                // erase has made the iterator invalid.
                break;
            }
        }
    }
    if (m_pBtnokText && m_pBtnOkItem) {
        // The button to finish shows only when no card is left over, so it goes away again as soon
        // as a card is taken back.
        m_pBtnokText->setVisible(m_leftCards.empty());
        m_pBtnOkItem->setVisible(m_leftCards.empty());
    }
}

// Shows m_leftCards as it stands, so onLeftCards has to run first. The selection is dropped here,
// and a caller that wants cards selected must set that afterwards.
void GameLayer::refreshHand() {
    m_holdPoker->setUnSelectAll();
    m_holdPoker->setHoldPoker(bytes(m_leftCards));
}

void GameLayer::emptyArrangement() {
    CleanPockerItem(0, 8);
    m_hand.clear();
    m_leftCards.clear();
    for (std::vector<int>& row : m_rows) row.clear();
}

// All ways into a row end here, the row buttons and the drop alike. A selection that is empty or
// larger than the row is refused with a toast before m_rows changes.
void GameLayer::cutRow(int row) {
    onSetSelectPocker(-1);
    // Read before refreshHand, which clears the selection.
    std::vector<uint8_t> selected = m_holdPoker->getSelectedPoker();
    if (row == 0) resetTips();
    int n = static_cast<int>(selected.size());
    if (n > kRowCapacity[row]) {
        BaseLayer::toastKey("STR_WRONGNUM");
        return;
    }
    if (n < 1) {
        BaseLayer::toastKey("STR_SELECTPOCKER");
        return;
    }
    std::vector<int>& cards = m_rows[row];
    for (uint8_t c : selected) cards.push_back(c);
    // On overflow the oldest cards give way. Row 0 holds 2: with A and B in it and C selected, it
    // becomes A, B, C, one card too many, so A is erased and onLeftCards returns it to the hand.
    if (static_cast<int>(cards.size()) > kRowCapacity[row]) cards.erase(cards.begin(), cards.end() - kRowCapacity[row]);
    onShowPockerItem();
    onLeftCards();
    resetTips();
    refreshHand();
    onPockerTips();
    if (static_cast<int>(cards.size()) == kRowCapacity[row]) setRowOpen(row, false);
}

void GameLayer::onCut0(eng::Ref*) { cutRow(0); }
void GameLayer::onCut1(eng::Ref*) { cutRow(1); }
void GameLayer::onCut2(eng::Ref*) { cutRow(2); }

void GameLayer::OnClickOutPoker(eng::Node*) {
    // Codes 1 to 3 put the selection into rows 0 to 2, and 4 to 6 only highlight them, so 5 lights
    // row 1. Any other code turns the highlight off.
    int code = m_holdPoker->m_nDropRow;
    if (code >= 1 && code <= 3) cutRow(code - 1);
    else if (code >= 4 && code <= 6) onSetSelectPocker(code - 4);
    else onSetSelectPocker(-1);
    // Zeroed once handled, so that an old code is not acted on again.
    m_holdPoker->m_nDropRow = 0;
}

void GameLayer::onPockerClick(eng::Node* sender) {
    auto* item = dynamic_cast<PockerItem*>(sender);
    int row = 0, pos = 0;
    if (!item || !rowOfSlot(item->getSlotIndex(), &row, &pos)) return;
    std::vector<int>& cards = m_rows[row];
    if (pos >= static_cast<int>(cards.size())) return;
    // Card and row are taken out now because onShowPockerItem removes all items, the tapped one
    // included; item must not be used below that call.
    uint8_t card = static_cast<uint8_t>(cards[pos]);
    cards.erase(cards.begin() + pos);
    setRowOpen(row, true);
    onShowPockerItem();
    onLeftCards();
    refreshHand();
    // Comes after refreshHand, which unselects everything. The returned card is selected, ready to
    // be put into another row.
    m_holdPoker->setSelectedPoker(&card, 1);
    onPockerTips();
}

void GameLayer::cleanRow(int row) {
    // Copied before the row is cleared, since these cards are selected again once they are back in
    // the hand.
    std::vector<uint8_t> back = bytes(m_rows[row]);
    m_rows[row].clear();
    onShowPockerItem();
    onLeftCards();
    refreshHand();
    m_holdPoker->setSelectedPoker(back.data(), static_cast<int>(back.size()));
    onPockerTips();
    setRowOpen(row, true);
}

void GameLayer::onClean0(eng::Ref*) { cleanRow(0); }
void GameLayer::onClean1(eng::Ref*) { cleanRow(1); }
void GameLayer::onClean2(eng::Ref*) { cleanRow(2); }

// Collects the three rows into one record and hands it to the logic if the order holds; a refusal
// leaves the arrangement as it is.
void GameLayer::onClickCutPocker(eng::Ref*) {
    const CPokerLogic& rules = *CPokerLogic::Instance();
    GPockerInfo info;
    info.dun1 = rules.check_poker(m_rows[0]);
    info.dun2 = rules.check_poker(m_rows[1]);
    info.dun3 = rules.check_poker(m_rows[2]);
    for (const std::vector<int>& row : m_rows) info.cards.insert(info.cards.end(), row.begin(), row.end());
    static const int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : kPairs) {
        // A true result means the pair is out of order. The first such pair ends the check, and
        // the toast counts rows from 1: pair {0, 2} is reported as 1 and 3.
        if (!rules.Compair_poker(m_rows[pair[0]], m_rows[pair[1]])) continue;
        std::string why = g_pLangUtil ? g_pLangUtil->getStr("STR_WRONGCUT", "%d%d", pair[0] + 1, pair[1] + 1) : "";
        BaseLayer::toast(why);
        return;
    }
    if (info.cards.size() < 8) return;
    showCutLayer(false);
    // The rows can be emptied before the logic is told because info already holds copies of the
    // cards.
    emptyArrangement();
    if (CGameLogic* logic = g_game.getGameLogic()) logic->setCutPoker(info);
}

void GameLayer::onUserCutOver(int seat, int type) {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    int view = logic->SwitchViewSeatId(seat);
    if (m_pPockerLayer) m_pPockerLayer->setCutPocker(view, type);
    if (view >= 0) m_otherHoldPoker->updateOtherHoldPoker(0, view);
    // Other seats, and a type below 1, need only the table's display updated. For the own seat the
    // arrangement, panel and hand are put away as well; showCutLayer comes through here too for
    // special hands.
    if (type < 1 || seat != logic->getMySeatid()) return;
    emptyArrangement();
    if (m_pCutPockerBg) m_pCutPockerBg->setVisible(false);
    if (m_pCutPockerLayer) m_pCutPockerLayer->setVisible(false);
    m_holdPoker->setHoldPoker(nullptr, 0);
}
