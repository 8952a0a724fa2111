// Lifetimes and lists that change while they are walked: update lists, menu
// handler targets, layout member names, layout include fan-out.
#include <chrono>

#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "res_fixture.h"

namespace {

// Counts its per-frame updates; may start another node's update from its own.
class Updater : public eng::Node {
public:
    ENG_CREATE_FUNC(Updater)
    int updates = 0;
    Updater* startOnUpdate = nullptr;
    int startPriority = 0;
    void update(float) override {
        ++updates;
        if (startOnUpdate) {
            startOnUpdate->scheduleUpdateWithPriority(startPriority);
            startOnUpdate = nullptr;
        }
    }
};

class LifetimeTest : public ResTest {};

}  // namespace

TEST_F(LifetimeTest, UpdateStartedDuringAnUpdateRunsNobodyTwice) {
    // A starts an update ahead of itself (lower priority), then one behind
    // itself; every update already running gets exactly one call a frame.
    for (int prio : {-5, 0, 5}) {
        SCOPED_TRACE(prio);
        et::reset();
        eng::Scene* scene = runScene();
        auto* a = Updater::create();
        auto* b = Updater::create();
        auto* late = Updater::create();
        for (eng::Node* n : {static_cast<eng::Node*>(a), static_cast<eng::Node*>(b), static_cast<eng::Node*>(late)})
            scene->addChild(n);
        a->scheduleUpdate();
        b->scheduleUpdate();
        eng::Director::getInstance()->step(0);
        a->updates = b->updates = 0;
        a->startOnUpdate = late;
        a->startPriority = prio;
        eng::Director::getInstance()->step(0);
        EXPECT_EQ(a->updates, 1);
        EXPECT_EQ(b->updates, 1);
        EXPECT_EQ(late->updates, 0) << "a new update starts in the next frame";
        eng::Director::getInstance()->step(0);
        EXPECT_EQ(a->updates, 2);
        EXPECT_EQ(b->updates, 2);
        EXPECT_EQ(late->updates, 1);
    }
}

namespace {

// A popup whose button handler closes the popup itself and then goes on
// using its own members, as dialogs do.
class Popup : public eng::Layer {
public:
    ENG_CREATE_FUNC(Popup)
    static int destroyed;
    static bool aliveAfterClose;
    ~Popup() override { ++destroyed; }
    bool init() override {
        if (!eng::Layer::init()) return false;
        auto* item = eng::MenuItemFont::create("OK", this, menu_selector(Popup::onOK));
        item->setPosition(100, 100);
        addChild(eng::Menu::create(item));
        return true;
    }
    void onOK(eng::Ref*) {
        removeFromParentAndCleanup(true);
        aliveAfterClose = destroyed == 0;
        closedText = "closed";  // touches the popup after its removal
    }
    std::string closedText;
};
int Popup::destroyed = 0;
bool Popup::aliveAfterClose = false;

}  // namespace

TEST_F(LifetimeTest, MenuHandlerTargetThatClosesItselfLivesThroughTheCall) {
    eng::Scene* scene = runScene();
    Popup::destroyed = 0;
    Popup::aliveAfterClose = false;
    Popup* popup = Popup::create();
    scene->addChild(popup);
    eng::Director::getInstance()->step(0);
    ASSERT_EQ(popup->getReferenceCount(), 1u) << "only the scene holds it";

    et::tap(eng::Point(100, 100));
    EXPECT_TRUE(Popup::aliveAfterClose);
    EXPECT_EQ(Popup::destroyed, 1) << "freed once its handler has returned";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

namespace {

// Takes every member it is offered, without keeping it.
class AnyOwner : public eng::Ref, public eng::LayoutMemberAssigner {
public:
    bool onAssignMember(eng::Ref*, const char*, eng::Node*) override { return true; }
};

}  // namespace

TEST_F(LifetimeTest, MemberNameOfADeadNodeIsForgotten) {
    put("ccb/a.ccbi", R"(<layout><node class="Node"><node class="Node" member="m_pA" memberTarget="owner"/></node></layout>)");
    AnyOwner owner;
    auto* reader = eng::LayoutReader::create(nullptr);
    eng::Node* root = reader->readNodeGraphFromFile("ccb/a.ccbi", &owner);
    ASSERT_NE(root, nullptr);
    eng::Node* child = root->getChildren().at(0);
    ASSERT_NE(eng::LayoutReader::memberNameOf(child), nullptr);
    EXPECT_EQ(et::findByMemberName(root, "m_pA"), child);
    const void* address = child;
    eng::AutoreleasePool::drain();  // the tree dies
    // A later node at the same address must not answer to the old name.
    EXPECT_EQ(eng::LayoutReader::memberNameOf(static_cast<const eng::Node*>(address)), nullptr);
}

TEST_F(LifetimeTest, LayoutIncludesThatFanOutReadAsNullInTime) {
    // Twelve files, each holding four copies of the next: 4^12 nodes unless cut.
    const int kLevels = 12;
    for (int i = 0; i < kLevels; ++i) {
        std::string inner;
        for (int k = 0; k < 4; ++k)
            inner += i + 1 < kLevels ? "<node file=\"ccb/f" + std::to_string(i + 1) + ".ccbi\"/>" : "<node class=\"Node\"/>";
        put("ccb/f" + std::to_string(i) + ".ccbi", "<layout><node class=\"Node\">" + inner + "</node></layout>");
    }
    et::LogCapture logs;
    auto* reader = eng::LayoutReader::create(nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reader->readNodeGraphFromFile("ccb/f0.ccbi"), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "nodes in one read"));

    // The reader is fine for the next file.
    put("ccb/ok.ccbi", R"(<layout><node class="Node"><node file="ccb/f11.ccbi"/></node></layout>)");
    eng::Node* ok = reader->readNodeGraphFromFile("ccb/ok.ccbi");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getChildren().at(0)->getChildrenCount(), 4u);
}

TEST_F(LifetimeTest, MenuItemLookSharedByTwoStatesSurvivesReplacingOne) {
    putPng("n.png", 40, 20);
    eng::Sprite* shared = eng::Sprite::create("n.png");
    eng::Sprite* other = eng::Sprite::create("n.png");
    ASSERT_TRUE(shared && other);
    auto* item = eng::MenuItemSprite::create(shared, nullptr, shared);
    ASSERT_NE(item, nullptr);
    item->retain();
    item->setNormalImage(other);
    eng::AutoreleasePool::drain();
    EXPECT_EQ(item->getDisabledImage(), shared);
    EXPECT_EQ(shared->getParent(), item) << "still the disabled look";
    item->setEnabled(false);
    EXPECT_EQ(item->currentImage(), shared);
    EXPECT_TRUE(shared->isVisible());
    item->setDisabledImage(nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u) << "dropped once no look uses it";
    item->release();
}
