// Card faces and head pictures drawn on engine sprites from test pictures.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

#include "Classes/CGameLogic.h"
#include "LogicEnv.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

// Appends the number with its highest byte first, as PNG wants it: 400 becomes 00 00 01 90.
void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A PNG signature and IHDR chunk of the given size (enough for the size).
void writePng(const std::string& path, uint32_t w, uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string chunk = "IHDR";
    put32(chunk, w);
    put32(chunk, h);
    // Bit depth 8, colour type 6 (RGBA), then three zero bytes. The explicit length is needed
    // because a string built from the literal alone would stop at the first zero.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    // The length counts the data alone, 4 + 4 + 5 = 13, while the checksum below also covers the
    // four letters of the chunk type.
    put32(png, 13);
    png += chunk;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), chunk.size())));
    std::ofstream(path, std::ios::binary) << png;
}

// Draws on pictures with round sizes, so a texture rectangle tells directly which cell was chosen:
// the value sheet of 130 x 40 gives 13 columns and 4 rows.
class CardFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.reset();
        std::string common = env.dir + "/res/common";
        eng::FileUtils::createDirectories(common);
        writePng(common + "/poker_bg.png", 400, 150);    // four pictures of 100 x 150
        writePng(common + "/poker_value.png", 130, 40);  // cells of 10 x 10
        writePng(common + "/head3.png", 64, 48);
        eng::FileUtils::getInstance()->setSearchPaths({env.dir + "/res"});
        logic = new CGameLogic();
        sprite = eng::Sprite::create();
        // create() returns an autoreleased sprite; this reference keeps it until TearDown gives it
        // back.
        sprite->retain();
    }
    void TearDown() override {
        sprite->release();
        logic->release();
        // Draining after the two releases frees what still waits in the pool, textures' users
        // included, before the cache is emptied and the director goes.
        eng::AutoreleasePool::drain();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::Director::destroyInstance();
    }
    eng::Sprite* child(size_t i) { return static_cast<eng::Sprite*>(sprite->getChildren().at(i)); }

    LogicEnv env;
    CGameLogic* logic = nullptr;
    eng::Sprite* sprite = nullptr;
};

TEST_F(CardFaceTest, BackgroundAndCornerCells) {
    // The low digit picks the column and the high digit the row. For 0x8D the point is 13, so x is
    // (13 - 1) * 10 = 120, and suit 8 is the fourth row, y = 30; for 0x47, x is 60 and suit 4 is
    // the third row, y = 20.
    struct Case {
        int card;
        float bgX;
        bool corners;     // corner children shown
        float cellX, cellY;  // -1: no picture on the corners
    } cases[] = {
        {0x11, 100, true, 0, 0},      // Ace of suit 1
        {0x8D, 100, true, 120, 30},   // King of suit 8
        {0x47, 100, true, 60, 20},
        {0xF5, 100, true, 40, 0},     // wild suit: first row
        {0x2E, 300, false, -1, -1},   // point 14
        {0x1F, 200, false, -1, -1},   // point 15
        {0x00, 0, false, -1, -1},     // face down
        {0x35, 0, true, -1, -1},      // unknown suit: the back, empty corners
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // The same sprite is drawn again in each case, so a picture or child left over from the
        // card before would be noticed.
        logic->setPockerTexture(sprite, c.card);
        EXPECT_FLOAT_EQ(c.bgX, sprite->getTextureRect().origin.x);
        EXPECT_FLOAT_EQ(100, sprite->getTextureRect().size.width);
        EXPECT_FLOAT_EQ(150, sprite->getTextureRect().size.height);
        // Both corner children exist even when they are hidden, as for points 14 and 15 and for
        // the face-down card.
        ASSERT_EQ(2u, sprite->getChildrenCount());  // old children removed
        eng::Sprite* tl = child(0);
        eng::Sprite* br = child(1);
        EXPECT_EQ(c.corners, tl->isVisible());
        EXPECT_EQ(c.corners, br->isVisible());
        if (c.cellX >= 0) {
            ASSERT_NE(nullptr, tl->getTexture());
            EXPECT_FLOAT_EQ(c.cellX, tl->getTextureRect().origin.x);
            EXPECT_FLOAT_EQ(c.cellY, tl->getTextureRect().origin.y);
            EXPECT_FLOAT_EQ(10, tl->getTextureRect().size.width);
            EXPECT_FLOAT_EQ(c.cellX, br->getTextureRect().origin.x);
        } else {
            EXPECT_EQ(nullptr, tl->getTexture());
        }
    }
    // Corner placement: top left, and bottom right turned over.
    logic->setPockerTexture(sprite, 0x11);
    // On the card of 100 x 150 the first corner sits 5% in from the left and 5% down from the top,
    // at (5, 142.5). The second is its mirror image at (95, 7.5), flipped both ways.
    EXPECT_EQ(10, child(0)->getZOrder());
    EXPECT_FLOAT_EQ(0, child(0)->getAnchorPoint().x);
    EXPECT_FLOAT_EQ(1, child(0)->getAnchorPoint().y);
    EXPECT_FLOAT_EQ(5, child(0)->getPosition().x);
    EXPECT_FLOAT_EQ(142.5f, child(0)->getPosition().y);
    EXPECT_TRUE(child(1)->isFlipX());
    EXPECT_TRUE(child(1)->isFlipY());
    EXPECT_FLOAT_EQ(95, child(1)->getPosition().x);
    EXPECT_FLOAT_EQ(7.5f, child(1)->getPosition().y);

    // A null sprite has to be tolerated; the check is simply that the call returns.
    logic->setPockerTexture(nullptr, 0x11);  // nothing
}

TEST_F(CardFaceTest, HeadPictureByPathAndIndex) {
    logic->setHeadImg(sprite, "common/head3.png");
    EXPECT_FLOAT_EQ(64, sprite->getContentSize().width);
    // Not retained, so it lives on the autorelease pool until TearDown drains it. Stepping the
    // director in this test could free it earlier.
    eng::Sprite* other = eng::Sprite::create();
    logic->setHeadImg(other, 3);  // no path source: nothing
    EXPECT_EQ(nullptr, other->getTexture());
    // Turns index 3 into "common/head3.png", which is then found below the search path set in
    // SetUp.
    logic->setHeadPathSource([](int i) { return "common/head" + std::to_string(i) + ".png"; });
    logic->setHeadImg(other, 3);
    EXPECT_FLOAT_EQ(48, other->getContentSize().height);
    logic->setHeadImg(other, "common/missing.png");  // kept as it was
    EXPECT_FLOAT_EQ(48, other->getContentSize().height);
}

}  // namespace
