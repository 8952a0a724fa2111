/*
 * Runs the picture, sprite sheet and file lookup code of the engine against small files that each
 * test writes under its own root, then checks the results and the reference counts. Sync loads
 * return a texture at once, while async loads are finished by a worker and reach their target only
 * when the main thread runs its queue, so those tests step frames or pump before they look. Sprite
 * and animation tests read the texture rectangle to tell which frame shows. The last tests remove
 * or replace files behind a remembered path to check when a name is looked up again.
 */
#include <sys/stat.h>
#include <thread>

#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/FrameAnimation.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TaskQueue.h"
#include "engine/TextureCache.h"
#include "res_fixture.h"

namespace {

// Collects texture callbacks: the texture (or null) and the thread.
class Waiter : public eng::Ref {
public:
    // The new object starts with one reference, which belongs to the test and must be given back
    // with release(). The flag is written from the destructor, so it has to outlive the last
    // reference, including those held by pending loads.
    static Waiter* make(bool* destroyed = nullptr) {
        auto* w = new Waiter();
        w->destroyed = destroyed;
        return w;
    }
    ~Waiter() override {
        if (destroyed) *destroyed = true;
    }
    void onLoaded(eng::Texture2D* t) {
        results.push_back(t);
        threads.push_back(std::this_thread::get_id());
    }
    // Plain pointers without a reference of their own: an entry may be compared or counted, but it
    // doesn't keep its texture alive. A failed load adds null, so the size counts callbacks and
    // not successes.
    std::vector<eng::Texture2D*> results;
    std::vector<std::thread::id> threads;
    bool* destroyed = nullptr;
};

// Runs frames until the async loads have called back (bounded).
void pumpUntil(const std::function<bool()>& done) {
    // Each round runs one frame, which lets queued results be delivered, then sleeps 1 ms to give
    // the worker time. After 2000 rounds, at least 2 s, it gives up silently, so the caller must
    // assert its condition afterwards.
    for (int i = 0; i < 2000 && !done(); ++i) {
        eng::Director::getInstance()->step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(PngHeader, AcceptsOnlyASoundIhdr) {
    const std::string good = et::makePng(3, 2);
    // Copies the valid picture and changes one byte. In a PNG the signature fills bytes 0 to 7,
    // the chunk type 12 to 15, the width 16 to 19 and the CRC 29 to 32. So 19 is the low byte of
    // the width, 30 lies inside the CRC, and a cut to 32 bytes loses just the last CRC byte.
    auto with = [&](size_t at, char c) {
        std::string s = good;
        s[at] = c;
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"valid", good, true},
        {"bad signature", with(1, 'Q'), false},
        {"bad CRC", with(30, static_cast<char>(good[30] ^ 1)), false},
        {"width changed under its CRC", with(19, 9), false},
        {"truncated", good.substr(0, 32), false},
        {"empty", "", false},
        {"not IHDR first", with(12, 'X'), false},
    };
    for (const auto& c : cases) {
        eng::PngInfo info;
        EXPECT_EQ(eng::readPngHeader(c.bytes, &info), c.ok) << c.what;
    }
    eng::PngInfo info;
    // 70000 doesn't fit in 16 bits, so this height comes out right only if the upper bytes of the
    // four-byte field are read too.
    ASSERT_TRUE(eng::readPngHeader(et::makePng(2, 70000), &info));
    EXPECT_EQ(info.width, 2u);
    EXPECT_EQ(info.height, 70000u);
    EXPECT_EQ(eng::readPngHeader(et::makePng(0, 5), &info), false) << "zero width";
}

using TextureTest = ResTest;

TEST_F(TextureTest, SyncLoadCachesByFullPathAndFailsOnBadFiles) {
    putPng("a/pic.png", 40, 20);
    put("a/text.png", "not a picture");
    auto* tc = eng::TextureCache::getInstance();
    eng::Texture2D* t = tc->addImage("a/pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 40);
    EXPECT_EQ(t->getPixelsHigh(), 20);
    EXPECT_EQ(tc->addImage(root + "a/pic.png"), t) << "same file, same texture";
    EXPECT_EQ(tc->addImage("a/missing.png"), nullptr);
    EXPECT_EQ(tc->addImage("a/text.png"), nullptr);
    // The two failed loads left no entry behind, and the second spelling of the good path added
    // none, so one texture remains.
    EXPECT_EQ(tc->textureCount(), 1u);

    // The pool is emptied first so that no autoreleased reference blurs the count below. The
    // retain() then keeps the texture alive through its removal; without it, reading the count
    // afterwards could touch a deleted object.
    eng::AutoreleasePool::drain();
    t->retain();
    tc->removeTexture(t);
    EXPECT_EQ(tc->textureForKey("a/pic.png"), nullptr);
    EXPECT_EQ(t->getReferenceCount(), 1u) << "the cache let go of its reference";
    t->release();
}

TEST_F(TextureTest, AsyncLoadCallsBackOnTheMainThreadAlsoOnFailure) {
    putPng("p1.png", 8, 8);
    // Begins like a PNG signature but breaks off, so the file exists and can be read, yet fails as
    // a picture. That is a different failure from the missing file.
    put("bad.png", "\x89PNG nope");
    runScene();
    bool destroyed = false;
    Waiter* w = Waiter::make(&destroyed);
    auto* tc = eng::TextureCache::getInstance();
    tc->addImageAsync("p1.png", w, texture_selector(Waiter::onLoaded));
    tc->addImageAsync("missing.png", w, texture_selector(Waiter::onLoaded));
    tc->addImageAsync("bad.png", w, texture_selector(Waiter::onLoaded));
    // One reference from make() plus one for each of the three loads.
    EXPECT_EQ(w->getReferenceCount(), 4u) << "each pending load keeps the target";
    EXPECT_TRUE(w->results.empty()) << "never inside the call for an uncached image";

    pumpUntil([&] { return w->results.size() == 3; });
    ASSERT_EQ(w->results.size(), 3u);
    for (auto id : w->threads) EXPECT_EQ(id, std::this_thread::get_id());
    // Only the number of successes is checked, not which entry is null, so the test doesn't depend
    // on the order in which the loads finish.
    int loaded = 0;
    for (auto* t : w->results) loaded += t != nullptr;
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(tc->textureForKey("p1.png"), nullptr);
    EXPECT_EQ(tc->pendingAsync(), 0u);
    EXPECT_EQ(w->getReferenceCount(), 1u) << "released after each callback";
    w->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(TextureTest, PumpPictureLoadsDeliversEveryPendingLoad) {
    putPng("p1.png", 8, 8);
    putPng("p2.png", 4, 4);
    runScene();
    Waiter* w = Waiter::make();
    auto* tc = eng::TextureCache::getInstance();
    for (const char* f : {"p1.png", "p2.png", "missing.png"}) tc->addImageAsync(f, w, texture_selector(Waiter::onLoaded));
    // Taken after the loads are queued and compared after the pump: waiting for pictures must not
    // move game time, or running actions would jump ahead.
    const int64_t before = eng::Clock::nowMicros();
    ASSERT_TRUE(et::pumpPictureLoads(5.0));
    EXPECT_EQ(w->results.size(), 3u);
    EXPECT_EQ(tc->pendingAsync(), 0u);
    EXPECT_EQ(eng::Clock::nowMicros(), before) << "the game clock stays";
    EXPECT_TRUE(et::pumpPictureLoads(0.0)) << "nothing pending";
    w->release();
}

TEST_F(TextureTest, CachedImageCallsBackInsideTheCall) {
    putPng("p.png", 2, 2);
    eng::Texture2D* t = eng::TextureCache::getInstance()->addImage("p.png");
    Waiter* w = Waiter::make();
    // No scene and no pumping here: with the picture already cached, the callback has run by the
    // time this call returns. A caller must therefore have its state ready before it asks, since
    // the same call may answer now or in a later frame.
    eng::TextureCache::getInstance()->addImageAsync("p.png", w, texture_selector(Waiter::onLoaded));
    ASSERT_EQ(w->results.size(), 1u);
    EXPECT_EQ(w->results[0], t);
    w->release();
}

TEST_F(TextureTest, ResetWithALoadInFlightGivesTheTargetBack) {
    putPng("p.png", 2, 2);
    bool destroyed = false;
    Waiter* w = Waiter::make(&destroyed);
    eng::TextureCache::getInstance()->addImageAsync("p.png", w, texture_selector(Waiter::onLoaded));
    // Gives up the test's own reference, so from here on just the pending load keeps the target
    // alive and w must not be used again. The reset has to drop that last reference, and running
    // the queue afterwards must not reach the deleted target.
    w->release();
    et::reset();  // stops the worker, drops the undelivered callback
    eng::MainThreadQueue::runPending();
    EXPECT_TRUE(destroyed);
}

using FrameTest = ResTest;

namespace {

// Three ways of writing a frame: a.png uses strings for rectangle and offset, b.png a separate
// number for each value, c.png differently named keys. The negative originalWidth of b.png must
// come out as 7, and its absent rotation key as false. The size in broken.png has one number
// instead of two, so no rectangle can be read.
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict>
      <key>frame</key><string>{{2,4},{10,12}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{12,14}</string>
    </dict>
    <key>b.png</key><dict>
      <key>x</key><integer>20</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>5</integer><key>height</key><integer>6</integer>
      <key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real>
      <key>originalWidth</key><integer>-7</integer><key>originalHeight</key><integer>8</integer>
    </dict>
    <key>c.png</key><dict>
      <key>textureRect</key><string>{{30,1},{3,3}}</string>
      <key>spriteOffset</key><string>{0,0}</string>
      <key>textureRotated</key><false/>
      <key>spriteSourceSize</key><string>{4,4}</string>
    </dict>
    <key>broken.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

}  // namespace

TEST_F(FrameTest, ReadsEveryFrameStyleAndSkipsBrokenFrames) {
    putPng("game/sheet.png", 64, 32);
    put("game/sheet.plist", kPlist);
    auto* fc = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(fc->addSpriteFramesWithFile("game/sheet.plist"));
    // One unreadable frame costs only itself: the call still succeeds and the other three of the
    // four frames are kept.
    EXPECT_EQ(fc->frameCount(), 3u);
    EXPECT_EQ(fc->spriteFrameByName("broken.png"), nullptr);

    struct Want {
        const char* name;
        eng::Rect rect;
        bool rotated;
        eng::Point offset;
        eng::Size original;
    } wants[] = {
        {"a.png", eng::Rect(2, 4, 10, 12), true, eng::Point(1, -1), eng::Size(12, 14)},
        {"b.png", eng::Rect(20, 0, 5, 6), false, eng::Point(0.5f, 0), eng::Size(7, 8)},
        {"c.png", eng::Rect(30, 1, 3, 3), false, eng::Point(0, 0), eng::Size(4, 4)},
    };
    for (const auto& w : wants) {
        eng::SpriteFrame* f = fc->spriteFrameByName(w.name);
        ASSERT_NE(f, nullptr) << w.name;
        EXPECT_EQ(f->getRect(), w.rect) << w.name;
        EXPECT_EQ(f->isRotated(), w.rotated) << w.name;
        EXPECT_EQ(f->getOffset(), w.offset) << w.name;
        EXPECT_EQ(f->getOriginalSize(), w.original) << w.name;
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 64) << "texture from the metadata, next to the plist";
    }
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(s, nullptr);
    // The content size is the original size, 12 x 14, and not the 10 x 12 rectangle cut from the
    // sheet, even though this frame is rotated.
    EXPECT_EQ(s->getContentSize(), eng::Size(12, 14));
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("nope.png"), nullptr);
}

TEST_F(FrameTest, ExplicitTextureRemovalByFileAndBadFiles) {
    putPng("t2.png", 100, 100);
    put("one.plist", kPlist);
    put("two.plist",
        "<plist><dict><key>frames</key><dict><key>b.png</key><dict><key>frame</key>"
        "<string>{{0,0},{1,1}}</string></dict><key>own.png</key><dict><key>frame</key>"
        "<string>{{0,0},{2,2}}</string></dict></dict></dict></plist>");
    auto* fc = eng::SpriteFrameCache::getInstance();
    EXPECT_FALSE(fc->addSpriteFramesWithFile("one.plist")) << "its metadata texture is missing";
    EXPECT_EQ(fc->frameCount(), 0u);
    ASSERT_TRUE(fc->addSpriteFramesWithFile("one.plist", "t2.png"));
    ASSERT_TRUE(fc->addSpriteFramesWithFile("two.plist", "t2.png"));
    EXPECT_EQ(fc->spriteFrameByName("b.png")->getRect(), eng::Rect(0, 0, 1, 1)) << "the later file replaces";

    // Removal goes by the file that last supplied a frame, not by the names listed in the plist.
    // Both files list b.png, and two.plist was loaded later, so taking one.plist out must leave it
    // alone.
    fc->removeSpriteFramesFromFile("one.plist");
    EXPECT_EQ(fc->spriteFrameByName("a.png"), nullptr);
    EXPECT_NE(fc->spriteFrameByName("b.png"), nullptr) << "replaced by two.plist, so it stays";
    EXPECT_NE(fc->spriteFrameByName("own.png"), nullptr);
    fc->removeAll();
    EXPECT_EQ(fc->frameCount(), 0u);

    // In order: a frames key without a value, an array where the dictionary belongs, a wrong root
    // element, a document that breaks off, and bytes that aren't XML. Each is written to the same
    // file name, so every pass must read the new content.
    const char* bad[] = {"<plist><dict><key>frames</key></dict></plist>", "<plist><array/></plist>",
                         "<notplist/>", "<plist><dict><key>frames</key><dict>", "\x01\x02"};
    for (const char* b : bad) {
        put("bad.plist", b);
        EXPECT_FALSE(fc->addSpriteFramesWithFile("bad.plist", "t2.png")) << b;
    }
    EXPECT_FALSE(fc->addSpriteFramesWithFile("absent.plist", "t2.png"));
    EXPECT_EQ(fc->frameCount(), 0u);
}

TEST_F(FrameTest, AnimationKeepsItsFramesAfterCacheRemovalAndSwitchesOnExactTimes) {
    putPng("coin.png", 40, 10);
    std::string plist = "<plist><dict><key>frames</key><dict>";
    // The frames lie side by side in the 40 x 10 picture, at x = 0, 10, 20 and 30, so the x of the
    // texture rectangle alone tells which frame shows.
    for (int k = 1; k <= 4; ++k)
        plist += "<key>coin_" + std::to_string(k) + ".png</key><dict><key>frame</key><string>{{" +
                 std::to_string((k - 1) * 10) + ",0},{10,10}}</string></dict>";
    plist += "</dict></dict></plist>";
    put("coin.plist", plist);
    auto* fc = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(fc->addSpriteFramesWithFile("coin.plist", "coin.png"));
    std::vector<eng::SpriteFrame*> frames;
    for (int k = 1; k <= 4; ++k) frames.push_back(fc->spriteFrameByName("coin_" + std::to_string(k) + ".png"));
    eng::Animation* anim = eng::Animation::createWithSpriteFrames(frames, 0.1f);
    // Emptying the cache before the animation runs proves that the animation holds its frames
    // itself. From here on the raw pointers in the vector are valid only because of that.
    fc->removeSpriteFramesFromFile("coin.plist");
    ASSERT_EQ(fc->frameCount(), 0u);

    eng::Scene* scene = runScene();
    eng::Sprite* s = eng::Sprite::create();
    scene->addChild(s);
    s->runAction(eng::Repeat::create(eng::Animate::create(anim), 2));
    eng::Director::getInstance()->step(0);  // the action starts
    // Steps of 1/60 s: frame k shows from k * 100 ms on, the second round after 400 ms.
    std::vector<float> xs;
    // 16667 is 1/60 s rounded up, so six steps give 100002 µs and cross the 100 ms switch, where
    // 16666 would stop at 99996. Entry i is read after i + 1 steps; the last one, after 48 steps,
    // stands at 800016 µs, just past the end of both rounds.
    for (int i = 0; i < 48; ++i) {
        eng::Director::getInstance()->stepMicros(16667);
        xs.push_back(s->getTextureRect().origin.x);
    }
    EXPECT_EQ(xs[4], 0.f);    // 83.335 ms
    EXPECT_EQ(xs[5], 10.f);   // 100.002 ms
    EXPECT_EQ(xs[22], 30.f);  // 383.341 ms
    EXPECT_EQ(xs[23], 0.f);   // 400.008 ms: second round
    EXPECT_EQ(xs[47], 30.f);  // ends on the last frame
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

TEST_F(FrameTest, SpriteTextureRulesAndFlips) {
    putPng("a.png", 30, 20);
    putPng("b.png", 50, 10);
    eng::Sprite* s = eng::Sprite::create("a.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 20));
    EXPECT_EQ(s->getAnchorPoint(), eng::Point(0.5f, 0.5f));
    EXPECT_EQ(eng::Sprite::create("zzz.png"), nullptr);
    eng::Texture2D* b = eng::TextureCache::getInstance()->addImage("b.png");
    s->setTexture(b);
    EXPECT_EQ(s->getContentSize(), eng::Size(50, 10)) << "a whole picture is replaced by the whole new one";
    // Narrows the sprite to a part of its picture. From then on setTexture() changes the texture
    // but leaves rectangle and size alone, whereas before it took over the size of the new
    // picture.
    s->setTextureRect(eng::Rect(0, 0, 5, 5));
    s->setTexture(eng::TextureCache::getInstance()->addImage("a.png"));
    EXPECT_EQ(s->getTextureRect(), eng::Rect(0, 0, 5, 5)) << "a part keeps its rectangle";
    s->setFlipX(true);
    EXPECT_TRUE(s->isFlipX());
    EXPECT_FALSE(s->isFlipY());
    eng::Sprite* empty = eng::Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), eng::Size());
}

TEST_F(TextureTest, ADroppedDeliveryLeavesThePendingCount) {
    putPng("p.png", 2, 2);
    Waiter* w = Waiter::make();
    auto* tc = eng::TextureCache::getInstance();
    tc->addImageAsync("p.png", w, texture_selector(Waiter::onLoaded));
    EXPECT_EQ(tc->pendingAsync(), 1u);
    // Waits without stepping a frame, because a frame would deliver the result. The load has to
    // sit finished in the queue, no longer with the worker and not yet with its target, when the
    // reset comes.
    for (int i = 0; i < 2000 && eng::MainThreadQueue::pending() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(eng::MainThreadQueue::pending(), 1u) << "the worker handed the result back";
    et::resetCore();  // drops the queued delivery, keeps the cache
    EXPECT_EQ(tc->pendingAsync(), 0u);
    EXPECT_TRUE(w->results.empty());
    // The dropped delivery gave its reference back although the callback never ran, leaving only
    // the one from make().
    EXPECT_EQ(w->getReferenceCount(), 1u);
    w->release();
}

TEST_F(FrameTest, AFailedPictureSwapKeepsThePicture) {
    putPng("a.png", 30, 20);
    putPng("b.png", 50, 10);
    eng::Sprite* s = eng::Sprite::create("a.png");
    ASSERT_NE(s, nullptr);
    et::LogCapture cap;
    EXPECT_FALSE(s->setPicture("missing.png"));
    EXPECT_EQ(s->getPictureFile(), root + "a.png");
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 20));
    EXPECT_TRUE(cap.contains("missing.png"));
    // Unlike setTexture(), setPicture() doesn't keep a partial rectangle: the 5 x 5 part set here
    // gives way to the full 50 x 10.
    s->setTextureRect(eng::Rect(0, 0, 5, 5));
    EXPECT_TRUE(s->setPicture("b.png"));
    EXPECT_EQ(s->getTextureRect(), eng::Rect(0, 0, 50, 10)) << "the whole new picture";
}

// The sheet "fx/boom.plist" has frames boom_1 and boom_3 of three: the
// missing one keeps its slot, so the animation lasts 3 x 0.1 s.
TEST_F(FrameTest, SheetAnimationKeepsItsDurationWhenFramesAreMissing) {
    putPng("fx/boom.png", 30, 10);
    std::string plist = "<plist><dict><key>frames</key><dict>";
    for (int k : {1, 3})
        plist += "<key>boom_" + std::to_string(k) + ".png</key><dict><key>frame</key><string>{{" +
                 std::to_string((k - 1) * 10) + ",0},{10,10}}</string></dict>";
    plist += "</dict></dict></plist>";
    put("fx/boom.plist", plist);
    eng::Scene* scene = runScene();
    eng::Sprite* s = eng::Sprite::create();
    scene->addChild(s);
    et::LogCapture cap;
    eng::ActionInterval* a = eng::createFrameAnimation("fx/boom", 0.1f, 3, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getDurationMicros(), 300000);
    EXPECT_TRUE(cap.contains("1 of 3 frames missing"));
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->frameCount(), 0u) << "the sheet leaves the cache";
    s->runAction(a);
    et::frame();
    std::vector<float> xs;
    // Moves half a slot in, so the samples fall near 0.05, 0.15 and 0.25 s, well away from the
    // switches. The loop advances once more after its last sample, which takes the action past its
    // end at 0.3 s.
    et::advance(0.05f, 0.05f);
    for (int i = 0; i < 3; ++i) {
        xs.push_back(s->getTextureRect().origin.x);
        et::advance(0.1f, 0.05f);
    }
    // Frame 1 from 0 s, the empty slot keeps it from 0.1 s, frame 3 from 0.2 s.
    EXPECT_EQ(xs, (std::vector<float>{0.f, 0.f, 20.f}));
    EXPECT_EQ(s->numberOfRunningActions(), 0u) << "ended at 0.3 s";

    // Negative repeat: for ever; every frame missing still takes its time.
    eng::ActionInterval* forever = eng::createFrameAnimation("fx/none", 0.1f, 2, -1);
    ASSERT_NE(forever, nullptr);
    s->runAction(forever);
    // One second is five rounds of 2 x 0.1 s, so an action that ended after one round, or had no
    // duration for want of frames, would be gone by now.
    et::advance(1.f, 0.1f);
    EXPECT_EQ(s->numberOfRunningActions(), 1u);
    EXPECT_EQ(eng::createFrameAnimation("fx/boom", 0.1f, 0, 1), nullptr);
}

namespace {

// Counts the file-system calls of the file utilities.
class CountingFiles : public eng::FileLayer {
public:
    // Counts, then passes the call on, so lookups still see the real files and only the number of
    // calls is added.
    bool isRegularFile(const std::string& path) override {
        ++calls;
        return eng::FileLayer::isRegularFile(path);
    }
    std::FILE* openForRead(const std::string& path) override {
        ++calls;
        return eng::FileLayer::openForRead(path);
    }
    int calls = 0;
};

// Keeps the layer installed for one block and takes it out again even when an ASSERT returns
// early. It stores nothing and owns nothing, so the layer must be declared before the scope:
// locals are destroyed in reverse order, and the layer then outlives its use.
struct LayerScope {
    explicit LayerScope(eng::FileLayer* l) { eng::FileUtils::setFileLayer(l); }
    ~LayerScope() { eng::FileUtils::setFileLayer(nullptr); }
};

}  // namespace

TEST_F(ResTest, CachedPictureSetMakesNoFileSystemCall) {
    // The picture is in the last of three search paths, so a lookup costs a
    // call per path.
    eng::FileUtils::getInstance()->setSearchPaths({"a", "b", "c"});
    putPng("c/card.png", 4, 6);
    putPng("a/other.png", 2, 2);
    CountingFiles files;
    LayerScope scope(&files);
    eng::Sprite* s = eng::Sprite::create("card.png");
    ASSERT_NE(s, nullptr);
    EXPECT_GT(files.calls, 0);
    eng::Texture2D* card = s->getTexture();

    // Loads the second picture before the counter is cleared. Both are then cached, and the loop
    // measures only repeated swaps by name, including the case where the picture is already the
    // one shown.
    EXPECT_TRUE(s->setPicture("other.png"));
    files.calls = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(s->setPicture("other.png"));
        EXPECT_TRUE(s->setPicture("card.png"));
        EXPECT_EQ(eng::TextureCache::getInstance()->textureForKey("card.png"), card);
    }
    EXPECT_EQ(s->getTexture(), card);
    EXPECT_EQ(files.calls, 0);

    // Changed search paths look the name up again.
    putPng("a/card.png", 8, 8);
    // With new search paths the remembered result for card.png no longer counts. The search now
    // finds a/card.png before c/card.png, and as textures are kept by full path, the sprite gets a
    // different one.
    eng::FileUtils::getInstance()->setSearchPaths({"a", "c"});
    files.calls = 0;
    EXPECT_TRUE(s->setPicture("card.png"));
    EXPECT_NE(s->getTexture(), card);
    EXPECT_GT(files.calls, 0);

    // A removed texture is not found by its name any more.
    eng::Texture2D* now = s->getTexture();
    eng::TextureCache::getInstance()->removeTexture(now);
    EXPECT_EQ(eng::TextureCache::getInstance()->textureForKey("card.png"), nullptr);
}

TEST_F(ResTest, RememberedPathThatHasGoneIsLookedUpAgain) {
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    fu->setSearchPaths({"a", "b"});
    put("a/x.txt", "one");
    put("b/x.txt", "two");
    EXPECT_EQ(fu->getFileData("x.txt"), "one");
    // The path remembered from the first read now points to nothing. The next read must notice
    // this and search again, which leads to the copy in b.
    ASSERT_EQ(::unlink((root + "a/x.txt").c_str()), 0);
    bool ok = false;
    EXPECT_EQ(fu->getFileData("x.txt", &ok), "two");
    EXPECT_TRUE(ok);
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), root + "b/x.txt");
    ASSERT_EQ(::unlink((root + "b/x.txt").c_str()), 0);
    EXPECT_FALSE(fu->isFileExist("x.txt"));
    // An empty string is the answer for a name found in no search path, so callers have to check
    // for it before they use the path.
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), "");
}

// The read opens a remembered path straight away: what it opened decides.
TEST_F(ResTest, RememberedPathNowADirectoryOrAPipeIsNotReadAsTheFile) {
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    fu->setSearchPaths({"a", "b"});
    put("a/x.txt", "one");
    put("b/x.txt", std::string(70000, 'z'));  // longer than one read
    EXPECT_EQ(fu->getFileData("x.txt"), "one");
    ASSERT_EQ(::unlink((root + "a/x.txt").c_str()), 0);
    // Puts a directory exactly where the remembered file was. Opening a directory for reading can
    // succeed on some systems, so a successful open alone doesn't prove that the file is still
    // there.
    ASSERT_EQ(::mkdir((root + "a/x.txt").c_str(), 0700), 0);
    bool ok = false;
    EXPECT_EQ(fu->getFileData("x.txt", &ok), std::string(70000, 'z'));
    EXPECT_TRUE(ok);
    // A pipe by its full name is not opened (that would wait for a writer).
    ASSERT_EQ(::mkfifo((root + "pipe").c_str(), 0600), 0);
    // Set to true beforehand so that the false below must come from the call itself and can't be
    // left over.
    ok = true;
    EXPECT_EQ(fu->getFileData(root + "pipe", &ok), "");
    EXPECT_FALSE(ok);
}
