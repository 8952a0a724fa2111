/*
 * Checks that a layout file becomes a node tree whose named members and click handlers end up in
 * the right C++ objects. Each test writes small XML files through the fixture, registers loaders
 * for its custom classes, reads the file with a LayoutReader and inspects the tree, the bound
 * members and the captured log. A name is offered to the nearest enclosing custom class unless the
 * file redirects it to the owner or to the document's root. Binding problems are logged and
 * loading goes on, whereas an unusable file or root gives null. Loaders must be registered, and
 * included files written, before the read.
 */
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "res_fixture.h"

namespace {

// A seat-head-like class: binds its own label and handler.
class HeadItem : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(HeadItem)
    ~HeadItem() override {
        // A bound raw pointer holds a reference of its own, which has to be given back here; a
        // member that was never bound is still null.
        ENG_SAFE_RELEASE(m_pLabNickname);
        ENG_SAFE_RELEASE(m_pSeat);
    }
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override {
        // The macro gets the object, name, type and variable, but takes the target, the name and
        // the node from the function's parameters, so these must keep their names. A name that no
        // line matches falls through to false, which the reader logs as not bound.
        BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
        BIND_MEMBER(this, "m_pSeat", eng::MenuItem*, m_pSeat);
        return false;
    }
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override {
        // TestScreen resolves the same handler name. Each item's click must reach the class that
        // encloses it, which the tests tell apart by the two clicks lists.
        BIND_MENU_HANDLER(this, "onOKClick", HeadItem::onOKClick);
        return nullptr;
    }
    void onOKClick(eng::Ref* sender) { clicks.push_back(sender); }

    eng::Label* m_pLabNickname = nullptr;
    eng::MenuItem* m_pSeat = nullptr;
    std::vector<eng::Ref*> clicks;
};
// Defines the loader class whose loader() is registered under a class name in SetUp; without that
// registration the reader cannot create the node.
ENG_LAYOUT_LOADER(HeadItemLoader, HeadItem);

class TestScreen : public eng::Layer,
                   public eng::LayoutMemberAssigner,
                   public eng::LayoutSelectorResolver,
                   public eng::LayoutNodeLoadedListener {
public:
    ENG_CREATE_FUNC(TestScreen)
    ~TestScreen() override {
        // This list has to match the BIND_MEMBER lines in onAssignMember: a member bound there but
        // not released here would leak its node.
        ENG_SAFE_RELEASE(m_pLabNickname);
        ENG_SAFE_RELEASE(m_pLabWrong);
        ENG_SAFE_RELEASE(m_pSpIcon);
        ENG_SAFE_RELEASE(m_pMenu);
        ENG_SAFE_RELEASE(m_pOk);
        ENG_SAFE_RELEASE(m_pHead);
        ENG_SAFE_RELEASE(m_pSub);
        ENG_SAFE_RELEASE(m_pBox);
        ENG_SAFE_RELEASE(m_pMissing);
    }
    bool init() override {
        // Remembers that init has run, so that onAssignMember can detect a member handed over too
        // early.
        initRan = eng::Layer::init();
        return initRan;
    }
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override {
        // An early assignment adds an extra entry to order, which breaks the test's check for
        // exactly one entry.
        if (!initRan) order.push_back("assigned before init");
        BIND_MEMBER(this, "m_pLabNickname", eng::Label*, m_pLabNickname);
        // The layout gives this name to a Sprite, so the Label binding fails: the member stays
        // null and the macro logs an error.
        BIND_MEMBER(this, "m_pLabWrong", eng::Label*, m_pLabWrong);
        BIND_MEMBER(this, "m_pSpIcon", eng::Sprite*, m_pSpIcon);
        BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
        BIND_MEMBER(this, "m_pOk", eng::MenuItem*, m_pOk);
        BIND_MEMBER(this, "m_pHead", HeadItem*, m_pHead);
        BIND_MEMBER(this, "m_pSub", HeadItem*, m_pSub);
        BIND_MEMBER(this, "m_pBox", eng::Scale9Sprite*, m_pBox);
        // No node in the layout carries this name, so this line never takes effect while loading,
        // and the gap shows up only in the check in onNodeLoaded.
        BIND_MEMBER(this, "m_pMissing", eng::Sprite*, m_pMissing);
        return false;
    }
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override {
        BIND_MENU_HANDLER(this, "onOKClick", TestScreen::onOKClick);
        return nullptr;
    }
    void onNodeLoaded(eng::Node*, eng::NodeLoader*) override {
        // Runs once the layout below this node has been read. The label serves as the sample: if
        // it is set, binding came before this call.
        order.push_back(m_pLabNickname ? "loaded after members" : "loaded before members");
        // Logs an error when the member is still null, but does not stop the load.
        ENG_CHECK_MEMBER(m_pMissing);
    }
    void onOKClick(eng::Ref* sender) { clicks.push_back(sender); }

    bool initRan = false;
    std::vector<std::string> order;
    std::vector<eng::Ref*> clicks;
    eng::Label* m_pLabNickname = nullptr;
    eng::Label* m_pLabWrong = nullptr;
    eng::Sprite* m_pSpIcon = nullptr;
    eng::Menu* m_pMenu = nullptr;
    eng::MenuItem* m_pOk = nullptr;
    HeadItem* m_pHead = nullptr;
    HeadItem* m_pSub = nullptr;
    eng::Scale9Sprite* m_pBox = nullptr;
    eng::Sprite* m_pMissing = nullptr;
};
ENG_LAYOUT_LOADER(TestScreenLoader, TestScreen);

// The reader's owner: takes what the layout marks for the owner.
class Owner : public eng::Ref, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    // The tests keep the owner on the stack, so this release runs at the end of the test's scope.
    ~Owner() override { ENG_SAFE_RELEASE(m_pOwnerSprite); }
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override {
        BIND_MEMBER(this, "m_pOwnerSprite", eng::Sprite*, m_pOwnerSprite);
        return false;
    }
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override {
        BIND_MENU_HANDLER(this, "onOwnerClick", Owner::onOwnerClick);
        return nullptr;
    }
    void onOwnerClick(eng::Ref* sender) { clicks.push_back(sender); }
    eng::Sprite* m_pOwnerSprite = nullptr;
    std::vector<eng::Ref*> clicks;
};

// Mixes good entries with deliberate mistakes, each matched by a check in the first test: an
// opacity that is no number, a position with three values, a Sprite for a Label member, a member
// nobody binds, an unregistered class and an unknown handler. The unregistered class has a child
// that reuses the name m_pSpIcon; that child must be skipped along with its parent, or it could
// take the place of the real icon. The name m_pLabNickname appears in two scopes on purpose.
const char* kMain = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
 <node class="TestScreen">
  <node class="Label" member="m_pLabNickname" text="Bob" font="Arial" fontSize="20" position="10,20"
        color="255,0,0" dimensions="100,30" hAlign="center" vAlign="bottom" tag="7" z="3"/>
  <node class="Sprite" member="m_pSpIcon" picture="ui/icon.png" anchor="0,0" scale="2" rotation="90"
        visible="false" flipX="true" opacity="abc" position="1,2,3"/>
  <node class="Sprite" member="m_pLabWrong" picture="ui/icon.png"/>
  <node class="Label" member="m_pUnknown"/>
  <node class="NoSuchClass" member="m_pGhost"><node class="Sprite" member="m_pSpIcon"/></node>
  <node class="Menu" member="m_pMenu" touchPriority="-311">
    <node class="MenuItemImage" member="m_pOk" normal="ui/icon.png" selected="ui/icon.png" handler="onOKClick"
          enabled="false"/>
    <node class="MenuItemImage" member="m_pOwnerItem" memberTarget="owner" normal="ui/icon.png"
          handler="onOwnerClick" handlerTarget="owner" position="200,0"/>
    <node class="MenuItemImage" normal="ui/icon.png" handler="noSuchHandler"/>
  </node>
  <node class="HeadItem" member="m_pHead" position="300,300">
    <node class="Label" member="m_pLabNickname" text="inner"/>
    <node class="Menu"><node class="MenuItemImage" member="m_pSeat" normal="ui/icon.png" handler="onOKClick"/></node>
  </node>
  <node class="Sprite" member="m_pOwnerSprite" memberTarget="owner" picture="ui/icon.png"/>
  <node file="ccb/head.ccbi" position="5,6" member="m_pSub"/>
  <node class="Scale9Sprite" member="m_pBox" picture="ui/icon.png" capInsets="2,2,4,4" preferredSize="80,40"/>
 </node>
</layout>)";

// The root's own position of 99,99 is there to be overridden by the position 5,6 on the node that
// includes this file.
const char* kHead = R"(<layout><node class="HeadItem" position="99,99">
  <node class="Label" member="m_pLabNickname" text="sub"/></node></layout>)";

class LayoutTest : public ResTest {
protected:
    void SetUp() override {
        ResTest::SetUp();
        // The sides differ so that a swapped width and height would show; the checks for a 24 by
        // 16 content size depend on these numbers.
        putPng("ui/icon.png", 24, 16);
        put("ccb/main.ccbi", kMain);
        put("ccb/head.ccbi", kHead);
        // The default library brings the loaders for the engine's own classes, such as Label,
        // Sprite and Menu. Custom classes are added under the exact names used in the files' class
        // attributes.
        lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        lib->registerNodeLoader("TestScreen", TestScreenLoader::loader());
        lib->registerNodeLoader("HeadItem", HeadItemLoader::loader());
    }
    eng::NodeLoaderLibrary* lib = nullptr;
};

}  // namespace

TEST_F(LayoutTest, BindsMembersAndHandlersIntoTheirOwnClasses) {
    // Has to exist before the file is read, since the messages checked at the end of the test are
    // written during loading.
    et::LogCapture logs;
    Owner owner;
    auto* reader = eng::LayoutReader::create(lib);
    auto* s = reader->readNodeGraphFromFileAs<TestScreen>("ccb/main.ccbi", &owner);
    ASSERT_NE(s, nullptr);
    // One entry proves three things: init ran before any member was assigned, the members were set
    // before the loaded call, and that call came once.
    EXPECT_EQ(s->order, (std::vector<std::string>{"loaded after members"}));

    // Two classes bind the same member name, each its own node.
    ASSERT_TRUE(s->m_pLabNickname && s->m_pHead && s->m_pHead->m_pLabNickname);
    EXPECT_EQ(s->m_pLabNickname->getString(), "Bob");
    EXPECT_EQ(s->m_pHead->m_pLabNickname->getString(), "inner");
    EXPECT_EQ(s->m_pHead->getPosition(), eng::Point(300, 300));

    // Properties.
    eng::Label* lab = s->m_pLabNickname;
    EXPECT_EQ(lab->getFontName(), "Arial");
    EXPECT_EQ(lab->getFontSize(), 20.f);
    EXPECT_EQ(lab->getPosition(), eng::Point(10, 20));
    EXPECT_EQ(lab->getColor(), eng::Color3B(255, 0, 0));
    // A label's dimensions attribute shows up as its content size, not as the size of the text
    // "Bob".
    EXPECT_EQ(lab->getContentSize(), eng::Size(100, 30));
    EXPECT_EQ(lab->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
    EXPECT_EQ(lab->getVerticalAlignment(), eng::TextVAlignment::BOTTOM);
    EXPECT_EQ(lab->getTag(), 7);
    EXPECT_EQ(lab->getZOrder(), 3);
    eng::Sprite* icon = s->m_pSpIcon;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), eng::Size(24, 16));
    EXPECT_EQ(icon->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_EQ(icon->getScaleX(), 2.f);
    EXPECT_EQ(icon->getRotation(), 90.f);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(icon->isFlipX());
    EXPECT_EQ(icon->getOpacity(), 255) << "a bad value is skipped";
    // The file gives "1,2,3" where a point takes two numbers, so the whole value is dropped
    // instead of using the first two, and the position keeps its default.
    EXPECT_EQ(icon->getPosition(), eng::Point(0, 0)) << "a bad value is skipped";
    EXPECT_TRUE(logs.contains("opacity=\"abc\""));
    ASSERT_NE(s->m_pBox, nullptr);
    EXPECT_EQ(s->m_pBox->getPreferredSize(), eng::Size(80, 40));
    EXPECT_EQ(s->m_pBox->getCapInsets(), eng::Rect(2, 2, 4, 4));
    ASSERT_NE(s->m_pMenu, nullptr);
    EXPECT_EQ(s->m_pMenu->getTouchPriority(), -311);

    // Handlers: the screen's, the head's (same name) and the owner's.
    ASSERT_NE(s->m_pOk, nullptr);
    // The enabled="false" in the file must hold even though a handler is attached. The same item
    // is then activated again after being enabled, so the list below may hold it only once.
    EXPECT_FALSE(s->m_pOk->isEnabled());
    s->m_pOk->activate();
    EXPECT_TRUE(s->clicks.empty()) << "a disabled item does nothing";
    s->m_pOk->setEnabled(true);
    s->m_pOk->activate();
    ASSERT_NE(s->m_pHead->m_pSeat, nullptr);
    s->m_pHead->m_pSeat->activate();
    // Also shows that the head's click did not arrive here, although both classes use the handler
    // name onOKClick.
    EXPECT_EQ(s->clicks, (std::vector<eng::Ref*>{s->m_pOk}));
    EXPECT_EQ(s->m_pHead->clicks, (std::vector<eng::Ref*>{s->m_pHead->m_pSeat}));
    // Owner has no binding for this name, so the item is looked up in the tree by the member name
    // from the file. Its handler still resolves, because members and handlers are bound
    // independently.
    auto* ownerItem = dynamic_cast<eng::MenuItem*>(et::findByMemberName(s, "m_pOwnerItem"));
    ASSERT_NE(ownerItem, nullptr);
    ownerItem->activate();
    EXPECT_EQ(owner.clicks, (std::vector<eng::Ref*>{ownerItem}));
    EXPECT_NE(owner.m_pOwnerSprite, nullptr);

    // A sub-layout binds inside its own root and takes the including node's place.
    ASSERT_NE(s->m_pSub, nullptr);
    // The including node's 5,6 wins over the 99,99 in the included file.
    EXPECT_EQ(s->m_pSub->getPosition(), eng::Point(5, 6));
    ASSERT_NE(s->m_pSub->m_pLabNickname, nullptr);
    EXPECT_EQ(s->m_pSub->m_pLabNickname->getString(), "sub");

    // What could not be bound is logged at error priority with file, function and line; the screen goes on.
    EXPECT_EQ(s->m_pLabWrong, nullptr);
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "member m_pLabWrong: the layout node is missing or of another kind"));
    // The message carries the place where the binding macro stands, so this check depends on the
    // name of this source file.
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "layout_reader_test.cpp"));
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "onAssignMember"));
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "member m_pUnknown not bound"));
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "member m_pMissing not bound"));
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "onNodeLoaded"));
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "no loader for class NoSuchClass"));
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "handler noSuchHandler not resolved"));
    // A node whose class has no loader is left out of the tree altogether, not replaced by a plain
    // node.
    EXPECT_EQ(et::findByMemberName(s, "m_pGhost"), nullptr);
    // The lookup goes by name through the whole tree and also enters nested custom classes, whose
    // members the screen itself does not bind.
    EXPECT_EQ(et::findByMemberName(s, "m_pSeat"), s->m_pHead->m_pSeat);
}

TEST_F(LayoutTest, BoundMembersLiveWithTheScreen) {
    Owner owner;
    auto* s = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<TestScreen>("ccb/main.ccbi", &owner);
    ASSERT_NE(s, nullptr);
    eng::Label* lab = s->m_pLabNickname;
    // The screen has no parent here, so without this reference the drain below would destroy it
    // together with the member under test.
    s->retain();
    lab->removeFromParent();
    // Drops the label's pending pool references. After its removal from the tree, the member's own
    // reference is what keeps it alive.
    eng::AutoreleasePool::drain();
    EXPECT_EQ(lab->getString(), "Bob") << "the member keeps its node after removal from the tree";
    s->release();
}

TEST_F(LayoutTest, BadFilesGiveNullAndALogLine) {
    struct Case {
        const char* what;
        const char* content;  // null: the file does not exist
    } cases[] = {
        {"missing file", nullptr},
        {"not XML", "this is not xml <"},
        {"truncated", "<layout><node class=\"Layer\">"},
        {"no node", "<layout/>"},
        {"two roots", "<layout><node class=\"Layer\"/><node class=\"Layer\"/></layout>"},
        {"wrong root element", "<screen><node class=\"Layer\"/></screen>"},
        {"unknown root class", "<layout><node class=\"Nope\"/></layout>"},
        {"no class", "<layout><node/></layout>"},
        {"binary", "\x00\x01\x02\xff"},
    };
    for (const auto& c : cases) {
        // A null content stands for a missing file, so any file left at that path is deleted
        // rather than written.
        if (c.content) put("ccb/bad.ccbi", c.content);
        else ::unlink((root + "ccb/bad.ccbi").c_str());
        // A new capture for each case, so that an error logged by one bad file cannot satisfy the
        // check for the next.
        et::LogCapture logs;
        Owner owner;
        eng::Node* n = eng::LayoutReader::create(lib)->readNodeGraphFromFile("ccb/bad.ccbi", &owner);
        EXPECT_EQ(n, nullptr) << c.what;
        bool logged = false;
        // One entry at error priority is enough; the wording is not compared, because the causes
        // differ from case to case.
        for (const auto& e : logs.entries()) logged |= e.first == eng::LogPriority::Error;
        EXPECT_TRUE(logged) << c.what;
    }
}

namespace {

class DialogA : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(DialogA)
    ~DialogA() override { ENG_SAFE_RELEASE(m_pTitle); }
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override {
        BIND_MEMBER(this, "m_pTitle", eng::Label*, m_pTitle);
        return false;
    }
    eng::Label* m_pTitle = nullptr;
};
// Inherits onAssignMember from DialogA, so it binds the same members without code of its own and
// can stand in as the root of the same file.
class DialogB : public DialogA {
public:
    ENG_CREATE_FUNC(DialogB)
};
ENG_LAYOUT_LOADER(DialogALoader, DialogA);
// Needs its own loader although it adds no members, because the loader decides which class is
// created.
ENG_LAYOUT_LOADER(DialogBLoader, DialogB);

// A class whose init fails.
class Broken : public eng::Layer {
public:
    // Since init returns false, the reader gets no node from this class; the test uses it as a
    // child to see that loading continues.
    ENG_CREATE_FUNC(Broken)
    bool init() override { return false; }
};
ENG_LAYOUT_LOADER(BrokenLoader, Broken);

}  // namespace

TEST_F(LayoutTest, TheOpenerChoosesTheRootClassAndAMismatchFailsSoftly) {
    put("ccb/dialog.ccbi", "<layout><node class=\"DialogA\"><node class=\"Label\" member=\"m_pTitle\" "
                           "text=\"t\"/></node></layout>");
    lib->registerNodeLoader("DialogA", DialogALoader::loader());
    lib->registerNodeLoader("DialogB", DialogBLoader::loader());
    auto* reader = eng::LayoutReader::create(lib);
    auto* a = reader->readNodeGraphFromFileAs<DialogA>("ccb/dialog.ccbi");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dynamic_cast<DialogB*>(a), nullptr);
    // The third argument replaces the class named by the file's root node; the rest of the file is
    // read as usual.
    auto* b = reader->readNodeGraphFromFileAs<DialogB>("ccb/dialog.ccbi", nullptr, "DialogB");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->m_pTitle, nullptr) << "the chosen class binds the file's members";

    et::LogCapture logs;
    // Without a chosen class the file's DialogA is created. It is not a DialogB, so the typed read
    // returns null and logs the mismatch instead of handing back a wrongly cast pointer.
    EXPECT_EQ(reader->readNodeGraphFromFileAs<DialogB>("ccb/dialog.ccbi"), nullptr);
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "root is not of the expected class"));
    // A chosen class without a loader fails the read; the reader does not fall back to the class
    // in the file, which is registered.
    EXPECT_EQ(reader->readNodeGraphFromFile("ccb/dialog.ccbi", nullptr, "Unregistered"), nullptr);

    // A library that maps the file's class name to another class.
    auto* lib2 = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // The file still says DialogA, but here that name creates a DialogB, so the typed read
    // succeeds with no class argument.
    lib2->registerNodeLoader("DialogA", DialogBLoader::loader());
    EXPECT_NE(eng::LayoutReader::create(lib2)->readNodeGraphFromFileAs<DialogB>("ccb/dialog.ccbi"), nullptr);

    lib->registerNodeLoader("Broken", BrokenLoader::loader());
    put("ccb/broken.ccbi", "<layout><node class=\"Layer\"><node class=\"Broken\"/><node class=\"Sprite\"/></node></layout>");
    eng::Node* n = reader->readNodeGraphFromFile("ccb/broken.ccbi");
    ASSERT_NE(n, nullptr) << "a child that cannot be created is skipped";
    // The Sprite after the broken node is still created, so the failure costs that one child and
    // not its siblings.
    EXPECT_EQ(n->getChildrenCount(), 1u);
    EXPECT_TRUE(logs.contains("class Broken could not be created"));
}

TEST_F(LayoutTest, SubLayoutsNestAndACycleIsCut) {
    // File a includes b, and b includes both c and a, which closes the circle. The tags 1, 2 and 3
    // identify the root of each file in the resulting tree.
    put("ccb/a.ccbi", "<layout><node class=\"Layer\" tag=\"1\"><node file=\"ccb/b.ccbi\"/></node></layout>");
    put("ccb/b.ccbi", "<layout><node class=\"Layer\" tag=\"2\"><node file=\"ccb/c.ccbi\"/>"
                      "<node file=\"ccb/a.ccbi\"/></node></layout>");
    put("ccb/c.ccbi", "<layout><node class=\"Sprite\" tag=\"3\" picture=\"ui/icon.png\"/></layout>");
    et::LogCapture logs;
    eng::Node* a = eng::LayoutReader::create(lib)->readNodeGraphFromFile("ccb/a.ccbi");
    ASSERT_NE(a, nullptr);
    // Goes down from a to the child tagged 2, the root of b, and from there to the one tagged 3,
    // the root of c.
    eng::Node* c = et::findByTagPath(a, std::vector<int>{2, 3});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getContentSize(), eng::Size(24, 16));
    // File b has two includes; c stays and the one leading back to a is dropped, leaving one
    // child. The rest of b loads normally.
    EXPECT_EQ(et::findByTag(a, 2)->getChildrenCount(), 1u) << "the include of a inside itself is dropped";
    EXPECT_TRUE(logs.containsAt(eng::LogPriority::Error, "includes itself"));
}

namespace {

// A screen whose members are RefPtrs: nothing to release by hand. Its
// nested panel is a custom class; the panel's subtree marks one member for
// the file's root with memberTarget="document".
class RefScreen : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(RefScreen)
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override {
        BIND_MEMBER(this, "m_pLab", eng::Label*, m_pLab);
        // The node with this name sits inside the Panel and gets here because the file marks it
        // with memberTarget="document"; otherwise it would be offered to the Panel, which binds
        // nothing.
        BIND_MEMBER(this, "m_pPanelIcon", eng::Sprite*, m_pPanelIcon);
        BIND_MEMBER(this, "m_pAny", eng::Node*, m_pAny);  // a Sprite kept as a Node
        return false;
    }
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override {
        BIND_MENU_HANDLER(this, "onBackClick", RefScreen::onBackClick);
        return nullptr;
    }
    void onBackClick(eng::Ref*) { ++backs; }
    eng::RefPtr<eng::Label> m_pLab;
    eng::RefPtr<eng::Sprite> m_pPanelIcon;
    eng::RefPtr<eng::Node> m_pAny;
    int backs = 0;
};
ENG_LAYOUT_LOADER(RefScreenLoader, RefScreen);

// Refuses every name, so a member in its subtree that is not redirected is logged as unbound, with
// Panel named as the nearest custom class.
class Panel : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(Panel)
    bool onAssignMember(eng::Ref*, const char*, eng::Node*) override { return false; }
};

// A loader with a property of its own ("title").
class PanelLoader : public eng::NodeLoaderOf<Panel> {
public:
    // Takes the one property it knows and passes everything else to the base loader; without that
    // call a panel would lose common properties such as its position.
    bool onHandleProperty(eng::Node* node, eng::Node* parent, const std::string& name, const std::string& value,
                          eng::LayoutReader* reader) override {
        // The comma expression stores the value and then returns true, which marks the property as
        // handled.
        if (name == "title") return titles.push_back(value), true;
        return NodeLoader::onHandleProperty(node, parent, name, value, reader);
    }
    // Belongs to the loader, not to a node, so it gathers the titles of all the panels this loader
    // handles, in reading order.
    std::vector<std::string> titles;
};
ENG_LAYOUT_LOADER(PlainPanelLoader, Panel);

// Includes ccb/panel.ccbi, so a test using this text must also write that file and register a
// loader for Panel. The name m_pForgotten is bound nowhere, to provoke the log message that names
// the scope.
const char* kRefScreen = R"(<layout><node class="RefScreen">
  <node class="Label" member="m_pLab" text="x"/>
  <node class="Sprite" member="m_pAny" picture="ui/icon.png"/>
  <node class="Panel" title="inline">
    <node class="Sprite" member="m_pPanelIcon" memberTarget="document" picture="ui/icon.png"/>
    <node class="Sprite" member="m_pForgotten" picture="ui/icon.png"/>
  </node>
  <node file="ccb/panel.ccbi" title="included" position="7,8"/>
  <node class="Menu" position="0,0">
    <node class="MenuItemImage" normal="ui/icon.png" handler="onBackClick" position="100,100"/>
  </node>
</node></layout>)";

}  // namespace

TEST_F(LayoutTest, RefPtrMembersDocumentTargetAndTheScopeInTheLog) {
    put("ccb/ref.ccbi", kRefScreen);
    put("ccb/panel.ccbi", R"(<layout><node class="Panel"/></layout>)");
    lib->registerNodeLoader("RefScreen", RefScreenLoader::loader());
    // Created by hand instead of through loader(), because the test reads the collected titles
    // afterwards.
    auto* panelLoader = new PanelLoader();
    // Gives up the reference from new. The titles are read before the pool is drained further
    // down.
    panelLoader->autorelease();
    lib->registerNodeLoader("Panel", panelLoader);
    et::LogCapture logs;
    auto* screen = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<RefScreen>("ccb/ref.ccbi");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->m_pLab, nullptr);
    EXPECT_EQ(screen->m_pLab->getString(), "x");
    ASSERT_NE(screen->m_pPanelIcon, nullptr) << "bound from inside the nested class";
    EXPECT_NE(dynamic_cast<eng::Sprite*>(screen->m_pAny.get()), nullptr);
    // The expected text spells out the unnamed namespace, so moving or renaming Panel changes the
    // message.
    EXPECT_TRUE(logs.contains("member m_pForgotten not bound by (anonymous namespace)::Panel, the nearest "
                              "custom-class node"))
        << ::testing::PrintToString(logs.lines());
    EXPECT_EQ(panelLoader->titles, (std::vector<std::string>{"inline", "included"}))
        << "an include without a class keeps its root loader's properties";

    // The RefPtr members hold the nodes and let go with the screen.
    eng::RefPtr<eng::Label> watch = screen->m_pLab;
    // The screen was never added to a scene, so this reference alone carries it through the drain.
    screen->retain();
    eng::AutoreleasePool::drain();
    EXPECT_EQ(watch->getReferenceCount(), 3u);  // parent, member, watch
    screen->release();
    // Destroying the screen gives back two references, the parent's and the RefPtr member's: 3 - 2
    // = 1.
    EXPECT_EQ(watch->getReferenceCount(), 1u);
}

TEST_F(LayoutTest, HelpersFindItemsByHandlerAndTapMembers) {
    put("ccb/ref.ccbi", kRefScreen);
    put("ccb/panel.ccbi", R"(<layout><node class="Panel"/></layout>)");
    lib->registerNodeLoader("RefScreen", RefScreenLoader::loader());
    lib->registerNodeLoader("Panel", PlainPanelLoader::loader());
    auto* screen = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<RefScreen>("ccb/ref.ccbi");
    ASSERT_NE(screen, nullptr);
    // The taps below travel as real touches, so the screen must be in the running scene for its
    // menu to receive them.
    eng::Scene* scene = runScene();
    scene->addChild(screen);
    // No root is passed, and the item is still found, in the scene that was just started.
    eng::MenuItem* back = et::findMenuItemByHandler(nullptr, "onBackClick");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(et::findMenuItemByHandler(screen, "onNothing"), nullptr);
    EXPECT_TRUE(et::tapNode(back));
    EXPECT_EQ(screen->backs, 1);
    EXPECT_FALSE(et::tapMember("m_pLab")) << "a label takes no touch";
    // An unknown name gives false too, so a false result does not tell whether the node is absent
    // or merely ignores touches.
    EXPECT_FALSE(et::tapMember("m_pNoSuch"));
}

// The check the other way round: what the class binds must be in the layout.
TEST_F(LayoutTest, MissingBindingsListsWhatTheClassBindsAndTheLayoutLacks) {
    put("ccb/panel.ccbi", R"(<layout><node class="Panel"/></layout>)");
    lib->registerNodeLoader("RefScreen", RefScreenLoader::loader());
    lib->registerNodeLoader("Panel", PlainPanelLoader::loader());
    put("ccb/ref.ccbi", kRefScreen);
    auto* whole = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<RefScreen>("ccb/ref.ccbi");
    ASSERT_NE(whole, nullptr);
    // The panel's icon counts as present although it lies in a nested class, because the file
    // directs it to the root. The unbound m_pForgotten is not listed, since the check starts from
    // what the class binds.
    EXPECT_EQ(et::missingBindings(whole), std::vector<std::string>{});
    // Keeps one of the three members and has a handler the class does not know, so two members and
    // one handler are lacking.
    put("ccb/bare.ccbi", R"(<layout><node class="RefScreen">
      <node class="Label" member="m_pLab" text="x"/>
      <node class="Menu"><node class="MenuItemImage" normal="ui/icon.png" handler="onOther"/></node>
    </node></layout>)");
    auto* bare = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<RefScreen>("ccb/bare.ccbi");
    ASSERT_NE(bare, nullptr);
    // Members come first, in the order of the BIND_MEMBER lines, and handlers follow; reordering
    // those lines changes this list.
    EXPECT_EQ(et::missingBindings(bare), (std::vector<std::string>{"member m_pPanelIcon is not in the layout",
                                                                   "member m_pAny is not in the layout",
                                                                   "handler onBackClick is not in the layout"}));
    // The second argument names bindings to leave out of the report. With two of the three
    // excused, one line remains.
    EXPECT_EQ(et::missingBindings(bare, {"m_pAny", "onBackClick"}),
              std::vector<std::string>{"member m_pPanelIcon is not in the layout"});
    // The names still bind as before once the listing is over.
    EXPECT_NE(bare->m_pLab, nullptr);
}
