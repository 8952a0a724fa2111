// The comparison on the scene's own layout, on a clock stepped by 10 ms:
// when it ends and what it plays, the own points, the marks, the shots'
// holes and the special hands.
#include <map>

#include "Classes/GameLayer/QLPoker.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "result_fixture.h"

namespace {

const std::vector<int> kPair = {0x11, 0x21};
const std::vector<int> kThree = {0x13, 0x14, 0x25};

// A result of n rows spread over the four seats (row type by turn).
ResultBuilder rows(int n) {
    ResultBuilder b;
    for (int i = 0; i < n; ++i) {
        int type = i / 4 + 1;
        b.row(i % 4, 500 + i % 4, type, type == 1 ? kPair : kThree, 0);
    }
    return b;
}

constexpr int64_t s(double seconds) { return static_cast<int64_t>(seconds * 1000000 + 0.5); }

TEST_F(ResultTest, ComparisonTimesAsATable) {
    seat(0, myUserId());
    enum { kNoAll = -1, kOwnAll = 0, kOtherAll = 2 };
    struct Case {
        const char* name;
        int rows, shots, shootAll, specials;
        int64_t end;
        std::vector<std::pair<int, int64_t>> sounds;  // id at time, all of them there
    };
    const Case cases[] = {
        {"twelve rows", 12, 0, kNoAll, 0, s(17.3), {{2, 0}, {5, s(0.5)}, {5, s(14.8)}}},
        {"nothing at all", 0, 0, kNoAll, 0, s(1.7), {{2, 0}}},
        // Shots at 0.6, 1.6, 2.6 s into the shoot phase (0.9 s), the check at 4.6 s.
        {"three shots", 0, 3, kNoAll, 0, s(0.9 + 4.6 + 0.4),
         {{3, s(0.9)}, {16, s(0.9 + 0.9)}, {16, s(0.9 + 1.9)}, {16, s(0.9 + 2.9)}}},
        // The check at 1.3 s: ball sound 0.7 s later, the banner at 1.7 s (own) or 1.2 s.
        {"shoot-all by the own seat", 0, 0, kOwnAll, 0, s(1.3 + 3.2 + 0), {{17, s(2.0)}, {4, s(3.0)}}},
        {"shoot-all by another seat", 0, 0, kOtherAll, 0, s(4.5), {{17, s(2.0)}, {4, s(2.5)}}},
        // Specials from 1.7 s, 4.6 s apart; their sound 0.6 s into each.
        {"three special hands", 0, 0, kNoAll, 3, s(1.7 + 15.8), {{108, s(2.3)}, {108, s(6.9)}, {108, s(11.5)}}},
        {"all of it", 12, 2, kOtherAll, 1, s(15.6 + 0.9 + 3.6 + 3.2 + 6.6), {{3, s(16.5)}, {4, s(16.5 + 3.6 + 1.2)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compair->resetData();
        EndSink* sink = sinkTheEnd();
        ResultBuilder b = rows(c.rows);
        // Two shots of one seat and one of another, or one each.
        if (c.shots == 3) b.shot(1, 501, {{2, 1}, {3, 1}}).shot(3, 503, {{2, 1}});
        if (c.shots == 2) b.shot(1, 501, {{2, 1}}).shot(3, 503, {{0, 1}});
        if (c.shootAll != kNoAll) b.shootAll(c.shootAll, 500 + c.shootAll, {{1, 2}});
        for (int i = 0; i < c.specials; ++i) b.special(i + 1, 8, std::vector<int>(8, 0x11), {});
        begin(sink);
        compair->Compair(b.r);
        run(c.end - 10000);
        EXPECT_TRUE(sink->times.empty()) << "ended at " << sink->times.front();
        run(10000);
        ASSERT_EQ(sink->times.size(), 1u);
        EXPECT_EQ(sink->from, compair);
        for (const auto& want : c.sounds) {
            std::vector<int64_t> at = soundTimes(want.first);
            EXPECT_NE(std::find(at.begin(), at.end(), want.second), at.end())
                << "sound " << want.first << " at " << want.second;
        }
        run(1000000);
        EXPECT_EQ(sink->times.size(), 1u);
        sink->removeFromParent();
    }
}

TEST_F(ResultTest, ResetMidwayEndsTheComparisonWithoutItsCallback) {
    seat(0, myUserId());
    EndSink* sink = sinkTheEnd();
    eng::Point home = compair->getRevealNode(1)->getPosition();
    compair->Compair(rows(4).r);
    begin(sink);
    run(s(1.9));  // the second entry (view seat 1) is being revealed
    EXPECT_EQ(compair->getRevealNode(1)->getChildrenCount(), 3u);  // two cards and the type
    compair->resetData();
    EXPECT_EQ(compair->getRevealNode(1)->getPosition(), home);
    EXPECT_EQ(compair->getRevealNode(1)->getChildrenCount(), 0u);
    run(s(10));
    EXPECT_TRUE(sink->times.empty());
    for (int v = 0; v < 4; ++v)
        for (eng::Sprite* slot : compair->getItem(v)->m_pocker) EXPECT_FALSE(slot->isVisible());
}

// Hand after hand: the panel reset at the result, at the hand's start and
// at the deal clears what the hand showed (its marks, the faces drawn),
// however often it is reset while clean.
TEST_F(ResultTest, EveryHandFindsThePanelClearedAfterItsReset) {
    seat(0, myUserId());
    compair->resetData();
    const eng::Rect back = compair->getItem(0)->m_pocker[0]->getTextureRect();
    auto showsBack = [](eng::Sprite* slot) {
        for (eng::Node* corner : slot->getChildren())
            if (corner->isVisible()) return false;
        return true;
    };
    for (int hand = 0; hand < 2; ++hand) {
        SCOPED_TRACE(hand);
        compair->resetData();
        compair->resetData();
        sinkTheEnd();
        compair->setCutPocker(3, 1);
        compair->Compair(rows(4).r);
        run(s(6));
        eng::Sprite* face = compair->getItem(0)->m_pocker[0];
        ASSERT_TRUE(face->isVisible());
        ASSERT_FALSE(showsBack(face)) << "the own first row revealed";
        compair->resetData();
        EXPECT_EQ(compair->getRevealNode(3)->getChildByTag(CompairLayer::kSpecialMarkTag), nullptr);
        for (int v = 0; v < 4; ++v)
            for (eng::Sprite* slot : compair->getItem(v)->m_pocker) {
                EXPECT_FALSE(slot->isVisible());
                EXPECT_TRUE(showsBack(slot));
                EXPECT_EQ(slot->getTextureRect(), back);
            }
        compair->setCutPocker(0, 0);
        for (eng::Sprite* slot : compair->getItem(0)->m_pocker) EXPECT_TRUE(slot->isVisible() && showsBack(slot));
        compair->resetData();
        EXPECT_FALSE(compair->getItem(0)->m_pocker[0]->isVisible()) << "the backs hidden again";
    }
}

TEST_F(ResultTest, OwnRowPointsAndTotal) {
    seat(1, myUserId());
    ResultBuilder b;
    b.row(1, 1, 1, kPair, 2).row(2, 2, 1, kPair, -2);
    b.row(1, 1, 2, kThree, -3).row(2, 2, 2, kThree, 3);
    b.row(1, 1, 3, kThree, 4).row(2, 2, 3, kThree, -4);
    sinkTheEnd();
    compair->Compair(b.r);
    EXPECT_EQ(compair->getOwnTotal(), 3) << "counted at once";
    EXPECT_EQ(compair->getOwnPoints(1), -3);
    begin();
    run(s(3.2));  // the first row-2 entry shows row 1's points
    EXPECT_EQ(shownNumber(compair->m_pPointNode[0]), "+2");
    EXPECT_TRUE(compair->m_pDun[0]->isVisible());
    EXPECT_EQ(shownNumber(compair->m_pPointNode[1]), "");
    run(s(2.6));  // 5.8 s: the first row-3 entry
    EXPECT_EQ(shownNumber(compair->m_pPointNode[1]), "-L3");
    EXPECT_EQ(shownNumber(compair->m_pPointNode[3]), "");
    run(s(2.0));  // 7.8 s: the last reveal has ended
    EXPECT_EQ(shownNumber(compair->m_pPointNode[2]), "+4");
    EXPECT_EQ(shownNumber(compair->m_pPointNode[3]), "+3");
    EXPECT_TRUE(compair->m_pAllPoints->isVisible());
}

TEST_F(ResultTest, ALookerSeesTheRowsButNoPoints) {
    watchFrom(0);
    ResultBuilder b;
    for (int type = 1; type <= 3; ++type) b.row(0, myUserId(), type, type == 1 ? kPair : kThree, 4);
    b.shot(0, myUserId(), {{1, 2}}).shot(1, 9, {{0, 1}});
    b.special(0, 9, std::vector<int>(8, 0x12), {{1, 3}});
    b.special(1, 8, std::vector<int>(8, 0x13), {{0, 3}});
    sinkTheEnd();
    compair->Compair(b.r);
    begin();
    run(s(0.5));
    EXPECT_EQ(compair->getRevealNode(0)->getChildrenCount(), 3u) << "the rows are revealed";
    run(s(25));
    EXPECT_FALSE(compair->hasOwnSeat());
    EXPECT_EQ(compair->getOwnTotal(), 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shownNumber(compair->m_pPointNode[k]), "") << k;
    EXPECT_FALSE(compair->m_pAllPoints->isVisible());
    for (auto& dun : compair->m_pDun) EXPECT_FALSE(dun->isVisible());
}

TEST_F(ResultTest, RowTypePicturesAndTheCentredReveal) {
    seat(0, myUserId());
    const std::vector<int> straightFlush = {0x13, 0x14, 0x15}, triple = {0x17, 0x27, 0x47};
    struct Case {
        int type;
        std::vector<int> cards;
        const char* picture;
    };
    const Case cases[] = {
        {2, straightFlush, "game_pocker_8.png"}, {2, triple, "game_pocker_7.png"},
        {3, straightFlush, "game_pocker_5.png"}, {3, triple, "game_pocker_6.png"},
        {1, kPair, "game_pocker_2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        compair->resetData();
        sinkTheEnd();
        ResultBuilder b;
        b.row(2, 9, c.type, c.cards, 0);  // view seat 2: also lowered by half the picture
        eng::Point home = compair->getRevealNode(2)->getPosition();
        compair->Compair(b.r);
        run(s(0.5));
        eng::Node* node = compair->getRevealNode(2);
        std::string found;
        float ih = 0;
        for (eng::Node* n : node->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(n)) {
                found = sprite->describe();
                ih = sprite->getContentSize().height;
            }
        EXPECT_EQ(found, c.picture);
        float cw = 100 * 0.8f;
        EXPECT_EQ(node->getPosition(), eng::Point(home.x - c.cards.size() * cw * 0.5f, home.y - ih * 0.5f));
        EXPECT_EQ(node->getZOrder(), 10);
        run(s(0.8));
        EXPECT_EQ(node->getPosition(), home);
        EXPECT_EQ(node->getChildrenCount(), 0u);
    }
}

TEST_F(ResultTest, SpecialMarkOnceAndNoNodeForASeatOutsideTheTable) {
    compair->setCutPocker(3, 1);
    compair->setCutPocker(3, 2);
    eng::Node* node = compair->getRevealNode(3);
    int marks = 0;
    for (eng::Node* n : node->getChildren()) marks += n->getTag() == CompairLayer::kSpecialMarkTag;
    EXPECT_EQ(marks, 1);
    for (eng::Sprite* slot : compair->getItem(3)->m_pocker) EXPECT_TRUE(slot->isVisible()) << "eight backs";
    compair->setCutPocker(-1, 3);  // nothing to find, nothing done
    table->onUserCutOver(9, 3);
    // A result entry of such a seat is played without a place.
    EndSink* sink = sinkTheEnd();
    ResultBuilder b;
    b.row(9, 9, 1, kPair, 1).shot(9, 9, {{7, 1}}).special(9, 7, {}, {});
    begin(sink);
    compair->Compair(b.r);
    run(s(1.3 + 0.9 + 2.6 + 0.4 + 6.6));
    EXPECT_EQ(sink->times, std::vector<int64_t>{s(11.8)});
}

TEST_F(ResultTest, ShotsMoveTheOwnTotalAtOnceAndHoleTheTarget) {
    seat(0, myUserId());
    ResultBuilder b;
    b.shot(1, 1, {{0, 3}}).shot(0, myUserId(), {{2, 5}});
    sinkTheEnd();
    compair->Compair(b.r);
    begin();
    run(s(0.9));  // the shots are scheduled: the total has moved, nothing seen yet
    EXPECT_EQ(compair->getOwnTotal(), 2);
    EXPECT_EQ(shownNumber(compair->m_pPointNode[3]), "+2");
    CompairItemLayer* target = compair->getItem(0);
    ASSERT_EQ(target->getMarkNode()->getChildrenCount(), 3u);
    for (eng::Node* hole : target->getMarkNode()->getChildren()) EXPECT_FALSE(hole->isVisible());
    // Holes at 0.3 s steps after the shot (0.6 s), placed by the random source.
    run(s(0.9));
    EXPECT_TRUE(target->getMarkNode()->getChildByTag(123)->isVisible());
    EXPECT_FALSE(target->getMarkNode()->getChildByTag(124)->isVisible());
    eng::Size area = target->m_spelight->getContentSize();
    EXPECT_EQ(target->getMarkNode()->getChildByTag(123)->getPosition(),
              eng::Point(area.width * 0.1f, area.height * 0.11f));
}

TEST_F(ResultTest, SpecialHandsEffectsAndOwnGain) {
    seat(0, myUserId());
    struct Case {
        int type;
        bool backdrop;
    };
    for (const Case& c : {Case{11, false}, Case{7, true}, Case{14, true}}) {
        SCOPED_TRACE(c.type);
        compair->resetData();
        sinkTheEnd();
        ResultBuilder b;
        b.special(0, c.type, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}, {{1, 2}, {2, 3}});
        size_t effects = compair->getChildrenCount();
        begin();
        compair->Compair(b.r);
        run(s(1.7 + 1.7));  // 1.7 s into the special hand
        eng::Node* spe = compair->m_pSpeNode;
        EXPECT_EQ(spe->getChildByTag(CompairLayer::kSpeEffectTag) != nullptr, c.backdrop);
        EXPECT_EQ(compair->getChildrenCount() > effects, c.type <= 13) << "the falling or glowing effect";
        EXPECT_EQ(soundTimes(100 + c.type), std::vector<int64_t>{s(2.3)});
        // Two ID entries times the last one's points.
        EXPECT_EQ(compair->getOwnTotal(), 6);
        EXPECT_EQ(compair->m_pSpePockerNode->getChildrenCount(), 8u);
        run(s(2.6));  // 4.2 s: the special hand's end
        EXPECT_EQ(compair->m_pSpePockerNode->getChildrenCount(), 0u);
        EXPECT_EQ(compair->getItem(0)->getRow(3), (std::vector<int>{0x16, 0x17, 0x18}));
        EXPECT_TRUE(compair->getItem(0)->m_pocker[7]->isVisible());
    }
}

}  // namespace
