// A card drawn from its byte on the package's card sheets.
#include "Classes/GameLayer/QLPoker.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "table_fixture.h"

namespace {

using CardTest = TableWidgetTest;

// Sheets: frames 100 x 140, point cells 20 x 24, wild cells 20 x 24.
TEST_F(CardTest, FaceFramesAndPointCells) {
    // The expected cells follow from the two halves of the byte. The column is the low digit less
    // one, times 20: 0x8D gives (13 - 1) * 20 = 240. The row goes by the high digit, with 1, 4 and
    // 8 landing on rows 0, 2 and 3, so 0x47 expects y 48. 0xF5 takes its cell from the wild sheet
    // instead, at x 80.
    struct Case {
        int card;
        float bgX;
        bool points;                 // point sprites shown
        float cellX, cellY, cellH;   // cellH 0: no rectangle set
        const char* pointSheet;
    } cases[] = {
        {0x11, 100, true, 0, 0, 24, "common/poker_value.png"},
        {0x8D, 100, true, 240, 72, 24, "common/poker_value.png"},
        {0x47, 100, true, 120, 48, 24, "common/poker_value.png"},
        {0xF5, 100, true, 80, 0, 24, "common/poker_laizi.png"},
        {0x2E, 300, false, 0, 0, 0, nullptr},
        {0x1F, 200, false, 0, 0, 0, nullptr},
        {0x00, 0, false, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        QLPoker* p = QLPoker::create(static_cast<uint8_t>(c.card));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getWidth(), 100.f);
        EXPECT_EQ(p->getHeight(), 140.f);
        EXPECT_EQ(p->getBackground()->getTextureRect().origin.x, c.bgX);
        EXPECT_EQ(p->getBackground()->getTextureRect().size.width, 100.f);
        EXPECT_EQ(p->getTopPoint()->isVisible(), c.points);
        EXPECT_EQ(p->getBottomPoint()->isVisible(), c.points);
        // Rows without a sheet name stop here: their cell fields are only filler, and a null name
        // must not reach find().
        if (!c.pointSheet) continue;
        for (eng::Sprite* s : {p->getTopPoint(), p->getBottomPoint()}) {
            EXPECT_NE(s->getPictureFile().find(c.pointSheet), std::string::npos) << s->getPictureFile();
            EXPECT_EQ(s->getTextureRect().origin.x, c.cellX);
            EXPECT_EQ(s->getTextureRect().origin.y, c.cellY);
            EXPECT_EQ(s->getTextureRect().size.height, c.cellH);
        }
        // The two points mirror each other through the centre of the 100 x 140 card: 5 in from the
        // left and 7 below the top, against 5 in from the right and 7 up.
        EXPECT_EQ(p->getTopPoint()->getPosition(), eng::Point(5, 133));
        EXPECT_EQ(p->getBottomPoint()->getPosition(), eng::Point(95, 7));
    }
}

TEST_F(CardTest, CoverIsShownOnce) {
    QLPoker* p = QLPoker::create(0x11);
    // The count is taken after creation, so the test compares against whatever children the card
    // already has.
    size_t before = p->getChildrenCount();
    p->setSelectTouch();
    p->setSelectTouch();
    EXPECT_EQ(p->getChildrenCount(), before + 1);
    EXPECT_TRUE(p->hasCover());
    p->setUnSelectTount();
    p->setUnSelectTount();
    EXPECT_EQ(p->getChildrenCount(), before);
}

TEST_F(CardTest, MissingSheetsAreLoggedAndDrawNothing) {
    // The root has to change and the cache be emptied before the card is created; a sheet still
    // cached from an earlier load could otherwise be used without looking for the file.
    eng::FileUtils::getInstance()->setResourceRoot("/nonexistent/");
    eng::TextureCache::getInstance()->removeAllTextures();
    et::LogCapture log;
    QLPoker* p = QLPoker::create(0x23);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getWidth(), 0.f);
    EXPECT_TRUE(log.contains("poker_bg.png"));
    p->setSelectTouch();  // no cover picture either: still no crash
    EXPECT_TRUE(p->hasCover());
}

}  // namespace
