// The comparison's second half: shots between seats, the shoot-all and the
// special hands, then the end callback.
#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/CompairItemLayer.h"
#include "Classes/GameLayer/CompairLayer.h"
#include "Classes/GameLayer/QLPoker.h"
#include "core/app/Game.h"
#include "core/app/ResFolders.h"
#include "core/config/GameSoundEff.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace {

constexpr int kShotSound = 3;
constexpr int kShootAllSound = 4;
constexpr int kCardSound = 5;
constexpr int kBallSound = 17;
// A special hand's sound id is this base plus its type, so type 7 plays sound 107.
constexpr int kSpecialSoundBase = 100;
constexpr float kSpecialStep = 4.6f;

eng::Size win() { return eng::Director::getInstance()->getWinSize(); }

// An animation of a sheet in the table's picture folder.
eng::FiniteTimeAction* anim(const std::string& name, float frameTime, int count, int repeat) {
    eng::ActionInterval* a = CompairLayer::createFrameAnimation(g_strGameImages + name, frameTime, count, repeat);
    // A null animation becomes a zero delay, so the steps behind it, such as the one that removes
    // the sprite, still run.
    return a ? static_cast<eng::FiniteTimeAction*>(a) : eng::DelayTime::create(0);
}

eng::FiniteTimeAction* wait(float seconds) { return eng::DelayTime::create(seconds); }

// Instant changes inside a sequence.
eng::FiniteTimeAction* scaleNow(float sx, float sy) {
    return eng::CallFuncN::create([sx, sy](eng::Node* n) {
        n->setScaleX(sx);
        n->setScaleY(sy);
    });
}

struct ShotLook {
    const char* gun;  // first and second letter
    float dx, dy;     // trail offset in window units
    int trailZ;
};

// Looks up the pair of view seats, shooter first: 0 to 2 gives "mt", thus the sheet "shootmt". A
// pair outside the table, such as a seat with itself, falls back to the shooter's own entry, and
// the range test keeps a seat such as -1 from indexing kSelf.
ShotLook shotLook(int vs, int vt) {
    static const struct {
        int vs, vt;
        ShotLook look;
    } kTable[] = {
        {0, 1, {"rt", 0.01f, -0.08f, 99}}, {0, 2, {"mt", 0.04f, -0.15f, 100}}, {0, 3, {"lt", 0.09f, -0.06f, 99}},
        {1, 0, {"lb", 0.08f, -0.08f, 99}}, {1, 2, {"lt", 0.08f, -0.08f, 99}},  {1, 3, {"lm", 0.08f, -0.08f, 99}},
        {2, 0, {"mb", 0.04f, 0.f, 99}},    {2, 1, {"rb", 0.01f, -0.08f, 99}},  {2, 3, {"lb", 0.09f, -0.06f, 99}},
        {3, 0, {"rb", 0.01f, -0.08f, 99}}, {3, 1, {"rm", 0.01f, -0.08f, 99}},  {3, 2, {"rt", 0.01f, -0.08f, 99}},
    };
    for (const auto& row : kTable)
        if (row.vs == vs && row.vt == vt) return row.look;
    static const char* const kSelf[] = {"mt", "lb", "mb", "rb"};
    return {vs >= 0 && vs < 4 ? kSelf[vs] : "mt", 0.05f, -0.08f, 100};
}

enum Effect { kNone, kGreen, kYellow, kPaper };

// The two choices are independent: types 9 and 13 get both paper and backdrop, 10 to 12 paper
// alone, 14 to 17 the backdrop alone, and a type outside 7 to 17 neither.
void specialLook(int type, Effect* effect, bool* backdrop) {
    *effect = type == 7 ? kGreen : type == 8 ? kYellow : type >= 9 && type <= 13 ? kPaper : kNone;
    *backdrop = (type >= 7 && type <= 9) || (type >= 13 && type <= 17);
}

}  // namespace

void CompairLayer::changeOwnTotal(int delta) {
    m_total += delta;
    showPoints(3, m_total);
}

// Gives each shot its own second, with the shooters one after another. With two shots by the first
// shooter and one by the second, they start at 0.6, 1.6 and 2.6 s, t ends at 3.6, and showShoot
// follows at 4.6 s.
void CompairLayer::ShootActions() {
    if (m_result.shoot_size() == 0) {
        after(0.4f, [this] { showShoot(); });
        return;
    }
    GameSoundEff::Instance()->playSoundEff(kShotSound);
    float t = 0.6f;
    for (const Trandeck::ShootResult& shooter : m_result.shoot()) {
        for (int j = 0; j < shooter.shoot_size(); ++j) {
            const Trandeck::ShootInfo& shot = shooter.shoot(j);
            showShootAct(t + j, shooter.seatid(), shot.shootseatid(), shot.winpoint());
        }
        t += shooter.shoot_size();
    }
    after(t + 1.0f, [this] { showShoot(); });
}

// The own total changes at the call and not at t, so it already holds the sum of the shots when
// the first gun appears. A shot worth 3 adds 3 for the shooter and takes 3 from the target;
// without an own seat nothing is counted.
void CompairLayer::showShootAct(float t, int shooter, int target, int points) {
    int own = ownSeat();
    if (own >= 0 && shooter == own) changeOwnTotal(points);
    if (own >= 0 && target == own) changeOwnTotal(-points);
    int vs = viewOf(shooter), vt = viewOf(target);
    if (CompairItemLayer* item = getItem(vt)) item->showShoot(t, 3, 0.3f);
    eng::Node* gunNode = getShootNode(vs);
    // Points and the target's hit display are done by now, so a shooter without a node loses just
    // the gun and the trail.
    if (!gunNode) return;
    eng::Point at = gunNode->getPosition();
    eng::Size w = win();
    ShotLook look = shotLook(vs, vt);

    eng::Sprite* gun = eng::Sprite::create();
    gun->setScale(1.0f);
    gun->setPosition(at);
    addChild(gun, 100);
    // Two frames of 0.15 s played three times last 0.9 s, as do the trail's eight frames of 0.1125
    // s, so both fit in the shot's second.
    gun->runAction(eng::Sequence::create(wait(t), anim(std::string("shoot") + look.gun, 0.15f, 2, 3),
                                         eng::CallFuncN::create([this](eng::Node* n) { ShootEnd(n); })));

    eng::Sprite* trail = eng::Sprite::create();
    trail->setPosition(at.x + look.dx * w.width, at.y + look.dy * w.height);
    addChild(trail, look.trailZ);
    trail->runAction(eng::Sequence::create(wait(t), anim("Tail", 0.1125f, 8, 1),
                                           eng::CallFuncN::create([this](eng::Node* n) { ShootEnd(n); })));
}

// A negative seat id means that nobody shot all the others; the special hands then follow after a
// short pause.
void CompairLayer::showShoot() {
    int s = m_result.shootallseatid().seatid();
    if (s < 0) {
        after(0.4f, [this] { showAllShoot(); });
        return;
    }
    showShootAll(0.2f, s);
    after(3.2f, [this] { showAllShoot(); });
}

// For the own seat the ball flies off for 1.5 s, shrinking to 0.1; for another seat it rises for 1
// s and grows to 6.3. Banner, papers and their sound start at d + rise, when the ball is back at
// the top. ballZ orders the ball inside m_pSpeNode, while trailZ orders the trail in this layer.
void CompairLayer::showShootAll(float d, int seat) {
    CGameLogic* logic = g_game.getGameLogic();
    bool self = logic && seat == logic->getMySeatid();
    float rise = self ? 1.5f : 1.0f;
    float lastScale = self ? 0.1f : 6.3f;
    int ballZ = self ? 99 : 101;
    int trailZ = self ? 101 : 99;
    eng::Size w = win();
    eng::Point at = m_pSpeNode ? m_pSpeNode->getPosition() : eng::Point();
    auto end = [this](eng::Node* n) { pockeractEnd(n); };

    eng::Sprite* shooter = eng::Sprite::create();
    shooter->setPosition(at);
    addChild(shooter, 100);
    eng::FiniteTimeAction* first =
        eng::Sequence::create(wait(d + 0.4f), anim(self ? "shootallself" : "shootallother", 0.1f, 3, 1), wait(2.f),
                              eng::CallFuncN::create(end));
    // For another seat a second sheet joins at d + 0.7, right after the first one's three frames
    // (0.4 + 0.3), and its 2 s fill the wait before the end step.
    if (self)
        shooter->runAction(first);
    else
        shooter->runAction(eng::Spawn::create(first, eng::Sequence::create(wait(d + 0.7f), anim("shootall", 0.1f, 2, 10))));

    if (m_pSpeNode) {
        if (eng::Sprite* ball = eng::Sprite::create(g_strGameImages + "game_ball.png")) {
            // These points are relative to m_pSpeNode: with the node at x 500 the ball moves 100
            // left of it, from a window height above down to the node's own height.
            eng::Point top(-0.2f * at.x, w.height), bottom(-0.2f * at.x, 0);
            ball->setPosition(top);
            ball->setScale(1.3f);
            ball->setVisible(false);
            m_pSpeNode->addChild(ball, ballZ, kSpeEffectTag);
            ball->runAction(eng::Spawn::create(
                eng::Sequence::create(wait(d), eng::Show::create(), eng::MoveTo::create(0.6f, bottom),
                                      eng::MoveTo::create(rise, top), wait(2.f), eng::CallFuncN::create(end)),
                eng::Sequence::create(wait(d), eng::ScaleTo::create(0.6f, 0.8f), eng::ScaleTo::create(rise, lastScale))));
        }
    }
    after(d + 0.5f, [this] { playShootBallSound(); });

    eng::Sprite* trail = eng::Sprite::create();
    trail->setPosition(at.x + 0.1f * at.x, at.y - 0.14f * at.y);
    addChild(trail, trailZ);
    // The sheet could run for 4.5 s, but the second branch removes the sprite at d + 2.7. At d +
    // 0.5 that branch mirrors the trail and moves it from 1.1 to 0.935 of the node's x.
    trail->runAction(eng::Spawn::create(
        eng::Sequence::create(wait(d + 0.4f), anim("Tail", 0.1125f, 8, 5), wait(2.f)),
        eng::Sequence::create(wait(d + 0.5f), scaleNow(-1.f, 1.f), eng::CallFuncN::create([](eng::Node* n) {
                                  n->setPosition(n->getPositionX() - 0.15f * n->getPositionX(), n->getPositionY());
                              }),
                              wait(2.2f), eng::CallFuncN::create([this](eng::Node* n) { ShootEnd(n); }))));

    if (m_pSpeNode) {
        if (eng::Sprite* banner = eng::Sprite::create(g_strGameImages + "game_shootall.png")) {
            banner->setAnchorPoint(eng::Point(0.5f, 1.0f));
            banner->setPosition(0, -0.5f * banner->getContentSize().height);
            banner->setVisible(false);
            m_pSpeNode->addChild(banner, 210, kShootAllBannerTag);
            // The banner has no end step of its own; pockeractEnd removes it by its tag.
            banner->runAction(eng::Sequence::create(wait(d + rise), eng::Show::create(), scaleNow(1.3f, 1.3f),
                                                    eng::ScaleTo::create(0.5f, 0.9f)));
        }
    }
    after(d + rise, [this] { playShootAllSound(); });

    for (int i = 0; i < 8; ++i) {
        eng::Sprite* paper = eng::Sprite::create();
        paper->setAnchorPoint(eng::Point(0, 0.5f));
        addChild(paper, 100);
        // Two rows of four, the first at the top edge and the second 0.4 of a height above it:
        // paper 5 starts at a quarter of the width and 1.4 heights.
        eng::Point from((i % 4) * 0.25f * w.width, (i / 4) * 0.4f * w.height + w.height);
        paper->runAction(eng::Spawn::create(
            eng::Sequence::create(wait(d + rise), anim("paper", 0.15f, 6, 3)),
            eng::Sequence::create(wait(d + rise), eng::Place::create(from), eng::MoveBy::create(2.f, eng::Point(0, -w.height)),
                                  eng::CallFuncN::create(end))));
    }
}

// Without special hands the comparison ends at once. With two, they start at 0 and 4.6 s and the
// end callback comes at 11.2 s. The later steps read m_result by index when they run, so it must
// not be replaced in between.
void CompairLayer::showAllShoot() {
    int n = m_result.speciainfo_size();
    if (n == 0) {
        playSpeActEnd();
        return;
    }
    playSpeAct(0);
    for (int i = 1; i < n; ++i) after(i * kSpecialStep, [this, i] { playSpeAct(i); });
    after(n * kSpecialStep + 2.f, [this] { playSpeActEnd(); });
}

// Plays one special hand on a fixed timeline: sound and points at 0.6 s, type panel and banner at
// 1.2, effects at 1.6, cards from 1.8 and the cleanup at 4.2.
void CompairLayer::playSpeAct(int i) {
    const Trandeck::SpeciaPokeType& e = m_result.speciainfo(i);
    int v = viewOf(e.seatid());
    eng::Size w = win();
    eng::Point at = m_pSpeNode ? m_pSpeNode->getPosition() : eng::Point();
    auto end = [this](eng::Node* n) { pockeractEnd(n); };

    if (m_pPockerTypeBg) {
        m_pPockerTypeBg->setVisible(false);
        m_pPockerTypeBg->setVisible(true);
        m_pPockerTypeBg->runAction(eng::Sequence::create(eng::Hide::create(), wait(1.2f), eng::Show::create(), wait(3.f),
                                                         eng::Hide::create()));
    }
    // The mark set by setCutPocker has served its purpose once the hand is shown.
    if (eng::Node* node = getRevealNode(v)) node->removeChildByTag(kSpecialMarkTag);
    if (CompairItemLayer* item = getItem(v)) item->showLight(1.2f);

    if (m_pSpePockerNode) {
        m_pSpePockerNode->removeAllChildren();
        int m = e.pockers_size();
        float cw = 0;
        for (int j = 0; j < m; ++j) {
            QLPoker* card = QLPoker::create(static_cast<uint8_t>(e.pockers(j)));
            // A card that can't be made is skipped but keeps its gap, as the position depends on
            // j.
            if (!card) continue;
            cw = card->getWidth();
            card->setScale(0.6f);
            card->setPosition(j * cw * 0.6f, 0);
            card->setVisible(false);
            m_pSpePockerNode->addChild(card, 1);
            // Cards appear 0.1 s apart, the eighth at 2.5 s, each with a sound.
            float when = 1.8f + 0.1f * j;
            card->runAction(eng::Sequence::create(wait(when), eng::Show::create(), scaleNow(0.8f, 0.8f),
                                                  eng::ScaleTo::create(0.1f, 0.6f)));
            after(when, [this] { playSound(); });
        }
        // Centres the row: eight cards of width 100 at scale 0.6 take 480, so the node goes 240
        // left of the middle.
        m_pSpePockerNode->setPosition(w.width * 0.5f - m * cw * 0.6f * 0.5f, m_pSpePockerNode->getPositionY());
    }

    Effect effect;
    bool backdrop;
    specialLook(e.type(), &effect, &backdrop);
    if (effect != kNone) {
        eng::Sprite* fx = eng::Sprite::create();
        fx->setScale(1.5f);
        addChild(fx, 100);
        if (effect == kPaper) {
            fx->setPosition(at);
            fx->runAction(eng::Spawn::create(
                eng::Sequence::create(wait(1.6f), anim("paper", 0.15f, 6, 1), eng::CallFuncN::create(end)),
                eng::Sequence::create(wait(1.6f), eng::Place::create(eng::Point(at.x, w.height)),
                                      eng::MoveTo::create(0.9f, at))));
        } else {
            fx->setPosition(at);
            fx->runAction(eng::Sequence::create(wait(1.6f), anim(effect == kGreen ? "green" : "yellow", 0.12f, 6, 1),
                                                eng::CallFuncN::create(end)));
        }
    }
    if (m_pSpeNode) {
        if (backdrop) {
            if (eng::Sprite* bg = eng::Sprite::create(g_strGameImages + "game_actbg.png")) {
                bg->setVisible(false);
                m_pSpeNode->addChild(bg, 1, kSpeEffectTag);
                bg->runAction(eng::Sequence::create(wait(1.6f), eng::Show::create(), eng::RotateBy::create(2.f, 360.f),
                                                    eng::CallFuncN::create(end)));
            }
        }
        // Clears a banner left under the same tag before the new one takes it.
        m_pSpeNode->removeChildByTag(kSpecialBannerTag);
        if (eng::Sprite* banner =
                eng::Sprite::create(g_strGameImages + "pocker_" + std::to_string(e.type()) + ".png")) {
            banner->setAnchorPoint(eng::Point(0.5f, 0.5f));
            banner->setScale(0.9f);
            banner->setPosition(0, 0);
            banner->setVisible(false);
            m_pSpeNode->addChild(banner, 100, kSpecialBannerTag);
            banner->runAction(eng::Sequence::create(wait(1.2f), eng::Show::create(), scaleNow(1.1f, 1.1f),
                                                    eng::ScaleTo::create(0.5f, 0.9f)));
        }
    }
    after(0.6f, [this, i] { pockerSound(i); });
    // The end runs as the layer's own step, so resetData ends it too.
    after(4.2f, [this, i] { pockerTypeEnd(i); });
}

// Books the hand's points for the own player: a paying seat loses its own entry, and the holder
// gains the last entry's points times the number of entries. Three entries of 6 cost each payer 6
// and bring the holder 18, which relies on equal entries.
void CompairLayer::pockerSound(int i) {
    const Trandeck::SpeciaPokeType& e = m_result.speciainfo(i);
    GameSoundEff::Instance()->playSoundEff(kSpecialSoundBase + e.type());
    int own = ownSeat();
    if (own < 0) return;
    for (const Trandeck::SpeciaWinPoints& p : e.id())
        if (p.seatid() == own) changeOwnTotal(-p.winpoint());
    if (e.seatid() == own) {
        int last = e.id_size() > 0 ? e.id(e.id_size() - 1).winpoint() : 0;
        changeOwnTotal(e.id_size() * last);
    }
}

void CompairLayer::pockerTypeEnd(int i) {
    const Trandeck::SpeciaPokeType& e = m_result.speciainfo(i);
    int v = viewOf(e.seatid());
    if (m_pSpeNode) {
        m_pSpeNode->removeChildByTag(kSpeEffectTag);
        m_pSpeNode->removeChildByTag(kSpecialBannerTag);
    }
    // The cards move from the middle of the table to the seat's own item, then the middle is
    // emptied.
    if (CompairItemLayer* item = getItem(v)) item->setPocker(std::vector<int>(e.pockers().begin(), e.pockers().end()), true);
    if (m_pSpePockerNode) m_pSpePockerNode->removeAllChildren();
}

// Removes just the given sprite, so one shot's end leaves the others running.
void CompairLayer::ShootEnd(eng::Node* node) {
    if (node) node->removeFromParent();
}

// Besides the sprite it clears the ball or backdrop, which share a tag, and the shoot-all banner.
// The special banner stays until pockerTypeEnd.
void CompairLayer::pockeractEnd(eng::Node* node) {
    if (node) node->removeFromParent();
    if (m_pSpeNode) {
        m_pSpeNode->removeChildByTag(kSpeEffectTag);
        m_pSpeNode->removeChildByTag(kShootAllBannerTag);
    }
}

void CompairLayer::playShootBallSound() { GameSoundEff::Instance()->playSoundEff(kBallSound); }
void CompairLayer::playShootAllSound() { GameSoundEff::Instance()->playSoundEff(kShootAllSound); }
void CompairLayer::playSound() { GameSoundEff::Instance()->playSoundEff(kCardSound); }

// Nothing touches the layer after this call.
void CompairLayer::playSpeActEnd() {
    if (m_target && m_selector) (m_target->*m_selector)(this);
}
