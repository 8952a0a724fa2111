/*
 * Draws one seat's eight cards in three rows, hides and reveals them on timers, and adds bullet
 * holes and a blinking glow. Each row has a list of card values, and hidePocker is the one place
 * that turns those lists into slot pictures and visibility; the other card methods fill or clear
 * the lists and then go through it. The timers run as actions on the panel, so cleanInfo can drop
 * them together. The holes hang on a node of their own and go when hidePocker is called without a
 * valid row.
 */
#include "Classes/GameLayer/CompairItemLayer.h"

#include <cstdlib>

#include "Classes/CGameLogic.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/config/GameSoundEff.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"

namespace {

constexpr int kHoleSound = 16;
constexpr int kMarkZ = 200;

std::function<int()>& randomSource() {
    // A static inside the function is built on first use, so the source can be set at any time.
    // All panels share it.
    static std::function<int()> source;
    return source;
}

int nextRandom() {
    const std::function<int()>& source = randomSource();
    return source ? source() : std::rand();
}

// Children of the panel that a reveal may leave behind.
void removeRevealTags(eng::Node* panel) {
    for (int tag = 0; tag <= 2; ++tag)
        if (eng::Node* child = panel->getChildByTag(tag)) panel->removeChild(child);
}

}  // namespace

void CompairItemLayer::setRandomSource(std::function<int()> source) { randomSource() = std::move(source); }

bool CompairItemLayer::init() {
    if (!eng::Layer::init()) return false;
    // The node has to exist before onEnter, whose hidePocker call clears its children.
    m_mark = eng::Node::create();
    m_mark->setPosition(0, 0);
    addChild(m_mark, kMarkZ);
    return true;
}

void CompairItemLayer::onEnter() {
    eng::Layer::onEnter();
    hidePocker(-1, false);
}

bool CompairItemLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pocker0", eng::Sprite*, m_pocker[0]);
    BIND_MEMBER(this, "m_pocker1", eng::Sprite*, m_pocker[1]);
    BIND_MEMBER(this, "m_pocker2", eng::Sprite*, m_pocker[2]);
    BIND_MEMBER(this, "m_pocker3", eng::Sprite*, m_pocker[3]);
    BIND_MEMBER(this, "m_pocker4", eng::Sprite*, m_pocker[4]);
    BIND_MEMBER(this, "m_pocker5", eng::Sprite*, m_pocker[5]);
    BIND_MEMBER(this, "m_pocker6", eng::Sprite*, m_pocker[6]);
    BIND_MEMBER(this, "m_pocker7", eng::Sprite*, m_pocker[7]);
    BIND_MEMBER(this, "m_spelight", eng::Sprite*, m_spelight);
    return false;
}

void CompairItemLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    for (auto& p : m_pocker) ENG_CHECK_MEMBER(p);
    ENG_CHECK_MEMBER(m_spelight);
}

bool CompairItemLayer::allSlots() const {
    for (const auto& p : m_pocker)
        if (!p) return false;
    return true;
}

void CompairItemLayer::scaleSlots() {
    // Scaling is all or nothing: one missing slot leaves the other seven as they are.
    if (!allSlots()) return;
    for (auto& p : m_pocker) p->setScale(0.8f);
}

// Rows count from 1, and a row outside 1 to 3 would read past the tables, so callers check it
// first. Row 2 gives first 2 and count 3, which is slots 2, 3 and 4.
void CompairItemLayer::rowRange(int row, int* first, int* count) const {
    static const int kFirst[] = {0, 2, 5};
    static const int kCount[] = {2, 3, 3};
    *first = kFirst[row - 1];
    *count = kCount[row - 1];
}

void CompairItemLayer::setCutPocker() { hidePocker(-1, true); }

void CompairItemLayer::hidePocker(int row, bool show) {
    if (row >= 1 && row <= 3) {
        int first = 0, count = 0;
        rowRange(row, &first, &count);
        const std::vector<int>& cards = m_rows[row - 1];
        for (int i = 0; i < count; ++i) {
            eng::Sprite* slot = m_pocker[first + i];
            if (!slot) continue;
            // Slots beyond the end of the list keep the picture they had, yet they are shown or
            // hidden with the rest of the row.
            if (i < static_cast<int>(cards.size())) draw(first + i, cards[i]);
            slot->setVisible(show);
        }
        scaleSlots();
        return;
    }
    // The full reset needs all eight slots. If one is missing, the holes and the lists stay too.
    if (!allSlots()) return;
    m_mark->removeAllChildren();
    for (auto& r : m_rows) r.clear();
    for (int i = 0; i < 8; ++i) {
        draw(i, 0);
        m_pocker[i]->setVisible(show);
    }
    scaleSlots();
}

void CompairItemLayer::draw(int slot, int card) {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    // Every hand's start turns all slots to backs, mostly backs already.
    if (m_drawn[slot] == card) return;
    logic->setPockerTexture(m_pocker[slot], card);
    m_drawn[slot] = card;
}

void CompairItemLayer::showPocker(float delay, int row, const std::vector<int>& cards) {
    if (row < 1 || row > 3) return;
    // The cards are added at once, long before the row shows. Only the first two or three in the
    // list are drawn, so an old list must be cleared before a new hand, or its cards would show
    // instead.
    m_rows[row - 1].insert(m_rows[row - 1].end(), cards.begin(), cards.end());
    // A delay of 1.3 hides the row at 0.5 s and shows it at 1.3 s. A delay below 0.8 hides it at
    // once and shows it at 0.8 s, later than asked.
    float hideAt = delay - m_revealDelay;
    runAction(eng::Sequence::create(eng::DelayTime::create(hideAt > 0 ? hideAt : 0),
                                    eng::CallFunc::create([this, row] { hidePocker(row, false); }),
                                    eng::DelayTime::create(m_revealDelay), eng::CallFunc::create([this, row] {
                                        hidePocker(row, true);
                                        removeRevealTags(this);
                                    })));
}

void CompairItemLayer::setPocker(const std::vector<int>& cards, bool show) {
    for (auto& r : m_rows) r.clear();
    // Indexes 0 and 1 go to row 1, 2 to 4 to row 2 and 5 to 7 to row 3; cards after the eighth are
    // ignored.
    for (size_t i = 0; i < cards.size() && i < 8; ++i) m_rows[i < 2 ? 0 : i < 5 ? 1 : 2].push_back(cards[i]);
    hidePocker(1, show);
    hidePocker(2, show);
    hidePocker(3, show);
}

void CompairItemLayer::cleanInfo() {
    // This stops only the panel's own timers. A hole's delayed appearance runs on the hole and
    // ends when the hole is removed.
    stopAllActions();
    removeRevealTags(this);
}

void CompairItemLayer::showShoot(float delay, int count, float gap) {
    eng::Size area = m_spelight ? m_spelight->getContentSize() : eng::Size();
    for (int k = 1; k <= count; ++k) {
        eng::Sprite* hole = eng::Sprite::create(g_strGameImages + "game_shoot.png");
        if (!hole) continue;
        int r1 = nextRandom(), r2 = nextRandom();
        // The remainder spreads the holes from 0.10 to 0.59 of the glow's size on each axis. A
        // random 73 gives 0.1 + 0.23, or x = 66 on a glow 200 wide. Without a glow the area is
        // zero and the holes share one point.
        hole->setPosition(area.width * (0.1f + (r1 % 50) / 100.f), area.height * (0.1f + (r2 % 50) / 100.f));
        hole->setVisible(false);
        m_mark->addChild(hole, 1, kHoleTagBase + k);
        // Counting from 1 puts the first hole one gap after the delay: with delay 1, gap 0.2 and
        // count 3 they appear at 1.2, 1.4 and 1.6 s. The sound below plays once, with the first.
        hole->runAction(eng::Sequence::create(eng::DelayTime::create(delay + k * gap), eng::Show::create()));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(delay + gap),
                                    eng::CallFunc::create([] { GameSoundEff::Instance()->playSoundEff(kHoleSound); })));
}

void CompairItemLayer::showLight(float duration) {
    if (!m_spelight) return;
    m_spelight->setVisible(true);
    eng::FadeIn* in = eng::FadeIn::create(0.2f);
    // One blink takes 0.4 s, in and out. The repeat has no end of its own, so the timer below has
    // to stop it.
    m_spelight->runAction(eng::RepeatForever::create(eng::Sequence::create(in, static_cast<eng::FiniteTimeAction*>(in->reverse()))));
    runAction(eng::Sequence::create(eng::DelayTime::create(duration), eng::CallFunc::create([this] {
                                        m_spelight->stopAllActions();
                                        m_spelight->setVisible(false);
                                        // This empties the card lists and hides the slots but
                                        // leaves the bullet holes in place.
                                        setPocker({}, false);
                                    })));
}

CompairItemLayer::CompairItemLayer() = default;
CompairItemLayer::~CompairItemLayer() = default;
