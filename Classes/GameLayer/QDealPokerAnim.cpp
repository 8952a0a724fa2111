#include "Classes/GameLayer/QDealPokerAnim.h"

#include <algorithm>

#include "Classes/GameLayer/QLOherShowHoldPokerManager.h"
#include "Classes/GameLayer/QLOtherHoldPokerLayer.h"
#include "Classes/GameLayer/QLOtherHoldPokerManagerLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "core/config/GameSoundEff.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"

namespace {

constexpr float kPileScale = 0.35f;
constexpr int kOwnCards = 8;

}  // namespace

// The deal's sounds in one action: card a's at a * kCardTime from the
// start, on the same grid as a delay of that length would give (one action
// on the deal rather than one per card).
class QDealPokerAnim::Sounds : public eng::ActionInterval {
public:
    explicit Sounds(QDealPokerAnim* deal) : m_deal(deal) {}
    void setCards(int cards) {
        m_due.clear();
        for (int a = 0; a < cards; ++a) m_due.push_back(eng::Clock::secondsToMicros(a * kCardTime));
        m_duration = m_due.empty() ? 0 : m_due.back();
    }
    void startWithTarget(eng::Node* target) override {
        eng::ActionInterval::startWithTarget(target);
        m_next = 0;
    }
    void seekMicros(int64_t elapsed) override {
        while (m_next < m_due.size() && elapsed >= m_due[m_next]) {
            ++m_next;
            m_deal->playDealSound(m_target);
        }
    }

private:
    QDealPokerAnim* m_deal;  // runs this action: outlives it on the node
    std::vector<int64_t> m_due;
    size_t m_next = 0;
};

// The deal's flights in one action on the deal: card a leaves the pile at
// a * kCardTime, moves to its place in kCardTime, is hidden there and shows
// the card it stands for, all on the grid and with the positions a delay,
// a move, a hide and a call in a row would give it. One action rather than
// forty, each with its own entry in the action manager: the deal's frame
// cost more than the rest of the deal.
class QDealPokerAnim::Flights : public eng::ActionInterval {
public:
    void clear() {
        m_flights.clear();
        m_duration = 0;
    }
    void add(eng::Node* card, const eng::Point& target, eng::Node* shows, int a) {
        Flight f;
        f.card = card;
        f.end = target;
        f.shows = shows;
        f.leaves = eng::Clock::secondsToMicros(a * kCardTime);
        f.time = eng::Clock::secondsToMicros(kCardTime);
        m_duration = std::max(m_duration, f.leaves + f.time);
        m_flights.push_back(f);
    }
    bool empty() const { return m_flights.empty(); }
    void reserve(size_t n) { m_flights.reserve(n); }
    void startWithTarget(eng::Node* target) override {
        eng::ActionInterval::startWithTarget(target);
        m_next = 0;
        for (Flight& f : m_flights) f.state = kWaiting;
    }
    void seekMicros(int64_t elapsed) override {
        // Flights leave in order: the first still waiting ends the walk.
        for (size_t i = m_next; i < m_flights.size(); ++i) {
            Flight& f = m_flights[i];
            if (f.state == kLanded) {
                if (i == m_next) ++m_next;
                continue;
            }
            if (elapsed < f.leaves) break;
            if (f.state == kWaiting) {
                f.state = kFlying;
                f.start = f.card->getPosition();
                f.delta = f.end - f.start;
            }
            const int64_t flown = elapsed - f.leaves;
            if (flown < f.time) {
                const float t =
                    flown <= 0 ? 0.f : static_cast<float>(static_cast<double>(flown) / static_cast<double>(f.time));
                f.card->setPosition(f.start + f.delta * t);
                continue;
            }
            f.state = kLanded;
            if (i == m_next) ++m_next;
            f.card->setPosition(f.end);
            f.card->setVisible(false);
            if (f.shows) f.shows->setVisible(true);
        }
    }

private:
    enum State : uint8_t { kWaiting, kFlying, kLanded };
    struct Flight {
        eng::Node* card = nullptr;   // children of the deal, which runs this
        eng::Node* shows = nullptr;
        eng::Point start, delta, end;
        int64_t leaves = 0, time = 0;
        State state = kWaiting;
    };
    std::vector<Flight> m_flights;
    size_t m_next = 0;  // flights before it have landed
};

void QDealPokerAnim::setEndBack(eng::Ref* target, eng::SEL_CallFuncN selector) {
    m_endTarget = target;
    m_endSel = selector;
}

void QDealPokerAnim::setEndBack1(eng::Ref* target, eng::SEL_CallFuncN selector) {
    m_endTarget1 = target;
    m_endSel1 = selector;
}

void QDealPokerAnim::SendPocker(const std::vector<PlayerPoker>& seats) {
    m_seatOrder.clear();
    std::vector<uint8_t> own;
    bool ownFound = false;
    for (const PlayerPoker& seat : seats) {
        m_seatOrder.push_back(seat.viewSeat);
        if (seat.viewSeat != 0 || ownFound) continue;
        ownFound = true;
        // Only the cards the entry has, at most eight.
        for (size_t i = 0; i < seat.cards.size() && i < kOwnCards; ++i) own.push_back(static_cast<uint8_t>(seat.cards[i]));
    }
    m_spread = eng::Director::getInstance()->getWinSize().width * 0.3f;
    initPoker(own, static_cast<int>(m_seatOrder.size()));
    sendpokeraction1();
}

bool QDealPokerAnim::init() {
    if (!eng::Node::init()) return false;
    QLPoker::loadSheets();
    // The cards of a four-seat deal and the fans, made with the scene rather
    // than in the frame of its first deal, stay children of this node,
    // hidden between deals: taking 40 cards and the fans out of the tree
    // and putting them back cost the deal's frame more than dealing them.
    addChild(QLOherShowHoldPokerManager::create(), 10, kEmptyHolderTag);
    for (int i = 0; i < kOwnCards * 4; ++i) keptCard(m_allPile, i, kOwnCards * 4 + 10 - i);
    for (int i = 0; i < kOwnCards; ++i)
        if (QLPoker* face = keptCard(m_allFaces, i, 0)) face->getTopPoint();  // points from the first deal on
    // And the actions of such a deal (the flights get their targets then).
    // The flights' room too: grown to 2 KB in the first deal's frame, it
    // had the allocator merge its small free blocks there (tens of us).
    soundsFor(kOwnCards * 4);
    if (Flights* f = flights()) f->reserve(kOwnCards * 4);
    endAfter(kOwnCards * 4);
    m_holder = QLOtherHoldPokerManagerLayer::create();
    if (m_holder) {
        m_holder->setVisible(false);
        addChild(m_holder);
    }
    return true;
}

QDealPokerAnim::~QDealPokerAnim() {
    // Both run on this node: ended by now.
    ENG_SAFE_RELEASE(m_sounds);
    ENG_SAFE_RELEASE(m_flights);
    ENG_SAFE_RELEASE(m_end);
}

void QDealPokerAnim::Reset() {
    stopAllActions();
    // The cards stay children, hidden, for the next deal.
    for (QLPoker* card : m_pile) card->setVisible(false);
    for (QLPoker* card : m_faces) card->setVisible(false);
    m_pile.clear();
    m_faces.clear();
    if (m_holder) m_holder->setVisible(false);
}

QLPoker* QDealPokerAnim::keptCard(std::vector<QLPoker*>& kept, size_t i, int z) {
    if (i < kept.size()) return kept[i];
    // More cards than any deal before: one more child, kept.
    QLPoker* card = QLPoker::create(0);
    if (!card) return nullptr;
    card->setVisible(false);
    addChild(card, z);
    kept.push_back(card);
    return card;
}

void QDealPokerAnim::initPoker(const std::vector<uint8_t>& own, int seats) {
    Reset();
    eng::Size win = eng::Director::getInstance()->getWinSize();
    int m = kOwnCards * seats;
    for (int i = 0; i < m; ++i) {
        const int z = kOwnCards * seats + 10 - i;
        QLPoker* back = keptCard(m_allPile, static_cast<size_t>(i), z);
        if (!back) continue;
        if (back->getValue() != 0) back->setValue(0);
        float step = m > 1 ? (m_spread - kPileScale * back->getWidth()) / (m - 1) : 0.f;
        back->setScale(kPileScale);
        back->setPosition(0.29f * win.width + i * step, 0.6f * win.height);
        if (back->getZOrder() != z) back->setZOrder(z);
        back->setVisible(true);
        m_pile.push_back(back);
    }
    for (size_t i = 0; i < own.size(); ++i) {
        QLPoker* face = keptCard(m_allFaces, i, 0);
        if (!face) continue;
        if (face->getValue() != own[i]) face->setValue(own[i]);
        face->setScale(1.f);
        float w = face->getWidth();
        face->setPosition((win.width - 4.5f * w) * 0.5f + i * w * 0.5f, 40);
        face->setVisible(false);
        m_faces.push_back(face);
    }
    if (!m_holder) return;
    for (int seat = 1; seat <= 3; ++seat) m_holder->updateOtherHoldPoker(kOwnCards, seat);
    m_holder->setVisible(true);
    for (int seat = 1; seat <= 3; ++seat)
        if (QLOtherHoldPokerLayer* fan = m_holder->GetOtherHoldPokerLayer(seat))
            for (QLPoker* back : fan->backs()) back->setVisible(false);
}

// A kept action is used again once it has ended (it has no target then);
// one still running somewhere is replaced by a new one.
eng::Action* QDealPokerAnim::soundsFor(int cards) {
    if (m_sounds && m_sounds->getTarget()) ENG_SAFE_RELEASE_NULL(m_sounds);
    if (!m_sounds) m_sounds = new (std::nothrow) Sounds(this);
    if (!m_sounds) return nullptr;
    m_sounds->setCards(cards);
    return m_sounds;
}

QDealPokerAnim::Flights* QDealPokerAnim::flights() {
    if (m_flights && m_flights->getTarget()) ENG_SAFE_RELEASE_NULL(m_flights);
    if (!m_flights) m_flights = new (std::nothrow) Flights();
    if (m_flights) m_flights->clear();
    return m_flights;
}

eng::Action* QDealPokerAnim::endAfter(int cards) {
    if (m_end && !m_end->getTarget() && m_endCards == cards) return m_end;
    ENG_SAFE_RELEASE(m_end);
    m_endCards = cards;
    m_end = eng::Sequence::create(eng::DelayTime::create(cards * kCardTime),
                                  eng::CallFuncN::create([this](eng::Node* n) { dealEnded(n); }));
    if (m_end) m_end->retain();
    return m_end;
}

void QDealPokerAnim::sendpokeraction1() {
    int n = static_cast<int>(m_seatOrder.size());
    int m = static_cast<int>(m_pile.size());
    if (!m_holder) return;
    if (n > 0 && m > 0)
        if (eng::Action* sounds = soundsFor(m)) runAction(sounds);
    Flights* flying = flights();
    for (int a = 0; a < m && n > 0; ++a) {
        int seat = m_seatOrder[a % n];
        size_t index = static_cast<size_t>(a / n);
        eng::Node* card = nullptr;
        eng::Point target;
        if (seat == 0 && index < m_faces.size()) {
            card = m_faces[index];
            target = card->getPosition();
        } else if (seat >= 1 && seat <= 3) {
            QLOtherHoldPokerLayer* fan = m_holder->GetOtherHoldPokerLayer(seat);
            if (fan && index < fan->backs().size()) {
                card = fan->backs()[index];
                eng::Point p = card->getPosition();
                target = eng::Point(p.x * fan->getScaleX() + fan->getPositionX(), p.y + fan->getPositionY());
            }
        }
        // Any other seat, or a card the entry lacks: the back stays in the pile.
        if (!card) continue;
        if (flying) flying->add(m_pile[a], target, card, a);
    }
    if (flying && !flying->empty()) runAction(flying);
    runAction(endAfter(m));
}

void QDealPokerAnim::playDealSound(eng::Node*) { GameSoundEff::Instance()->playSoundEff(kDealSound); }

void QDealPokerAnim::dealEnded(eng::Node*) {
    if (m_endTarget && m_endSel) (m_endTarget->*m_endSel)(this);
}
