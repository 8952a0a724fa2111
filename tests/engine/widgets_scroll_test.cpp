// Scroll view and table view: offsets, the touch clip, taps through to
// tiles, fill order, reuse and the pressed cell.
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/TableView.h"
#include "tests/engine/core_fixture.h"

using namespace eng;

namespace {

// Counts the offset changes it hears.
struct ScrollCounter : ScrollViewDelegate {
    int calls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
};

// A hall-tile-like layer: claims (and swallows) touches in its own rect.
class Tile : public Layer {
public:
    ENG_CREATE_FUNC(Tile)
    static Tile* make(const Size& size, int prio) {
        Tile* t = create();
        t->setContentSize(size);
        t->setTouchPriority(prio);
        t->setTouchEnabled(true);
        return t;
    }
    bool ccTouchBegan(Touch* touch, Event*) override {
        if (!Rect(Point(), m_contentSize).containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
        return ++began, true;
    }
    void ccTouchEnded(Touch*, Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class Clicks : public Node {
public:
    ENG_CREATE_FUNC(Clicks)
    void onClick(Ref*) { ++count; }
    int count = 0;
};

// A 300x200 vertical view at (100, 100) over 300x600 of content.
ScrollView* tallView(Scene* s) {
    ScrollView* v = ScrollView::create(Size(300, 200));
    v->setDirection(ScrollViewDirection::VERTICAL);
    v->setContentSize(Size(300, 600));
    v->setPosition(Point(100, 100));
    s->addChild(v);
    return v;
}

}  // namespace

TEST_F(CoreTest, ScrollViewStartsAtItsDocumentedOffsetAndDragsWithinBounds) {
    struct Case {
        ScrollViewDirection dir;
        Size content;
        Point start;
    } cases[] = {
        {ScrollViewDirection::VERTICAL, Size(300, 600), Point(0, -400)},  // content's top at the view's top
        {ScrollViewDirection::VERTICAL, Size(300, 50), Point(0, 150)},    // short content at the top too
        {ScrollViewDirection::HORIZONTAL, Size(900, 200), Point(0, 0)},   // left ends together
        {ScrollViewDirection::NONE, Size(300, 200), Point(0, 0)},         // clip-only window
    };
    for (const Case& c : cases) {
        ScrollView* v = ScrollView::create(Size(300, 200));
        v->setDirection(c.dir);
        v->setContentSize(c.content);
        EXPECT_EQ(v->getContentOffset(), c.start) << static_cast<int>(c.dir);
        EXPECT_EQ(v->getContentSize(), c.content);
        EXPECT_EQ(v->getViewSize(), Size(300, 200));
    }

    Scene* s = runScene();
    ScrollView* v = tallView(s);
    ScrollCounter counter;
    v->setDelegate(&counter);
    et::frame();
    et::drag(Point(200, 150), Point(200, 250), 4);  // content follows the finger up
    EXPECT_EQ(v->getContentOffset(), Point(0, -300));
    EXPECT_EQ(counter.calls, 4);
    et::drag(Point(200, 150), Point(200, 450), 2);
    EXPECT_EQ(v->getContentOffset(), Point(0, 0)) << "held at the bottom bound";
    et::drag(Point(200, 290), Point(230, -500), 2);
    EXPECT_EQ(v->getContentOffset(), Point(0, -400)) << "held at the top bound, x fixed";
    int calls = counter.calls;
    et::advance(0.5f);
    EXPECT_EQ(counter.calls, calls) << "no inertia";
    v->setContentOffset(Point(0, -123));
    EXPECT_EQ(counter.calls, calls + 1);
}

// A menu in the content, a custom delegate served before the view (a head
// item at -550) and a tile: none gets a touch that begins outside the view.
TEST_F(CoreTest, TouchesOutsideAScrollViewReachNoDelegateInsideIt) {
    Scene* s = runScene();
    ScrollView* v = tallView(s);
    v->setTouchPriority(-501);
    Clicks* c = Clicks::create();
    s->addChild(c);
    MenuItem* item = MenuItem::create(c, menu_selector(Clicks::onClick));
    item->setContentSize(Size(40, 40));
    item->setAnchorPoint(Point());
    Menu* menu = Menu::create(item);
    menu->setTouchPriority(-401);
    menu->setPosition(Point(10, 370));  // container y 370..410: the view shows 400..600
    v->getContainer()->addChild(menu);
    Tile* head = Tile::make(Size(40, 40), -550);
    head->setPosition(Point(100, 370));
    v->getContainer()->addChild(head);
    et::frame();
    // World y of both: 100 + (-400) + 370 = 70..110; the view starts at 100.
    et::tap(Point(130, 90));
    et::tap(Point(220, 90));
    EXPECT_EQ(c->count, 0);
    EXPECT_EQ(head->began, 0);
    EXPECT_FALSE(et::tapNode(item)) << "its centre is below the view";
    et::tap(Point(130, 105));
    et::tap(Point(220, 105));
    EXPECT_EQ(c->count, 1);
    EXPECT_EQ(head->began, 1);
    v->setVisible(false);
    et::tap(Point(130, 105));
    et::tap(Point(220, 105));
    EXPECT_EQ(c->count, 1) << "a hidden view passes nothing to its content";
    EXPECT_EQ(head->began, 1);
}

// The hall list: a scroll view at -129 over tiles at 10 and a screen at 100
// that swallows everything. The view claims without swallowing, so the
// tiles still get their taps; a clip-only view takes no touch at all.
TEST_F(CoreTest, AScrollViewOverTilesLetsTheirTapsThrough) {
    Scene* s = runScene();
    Tile* screen = Tile::make(Size(960, 576), 100);
    s->addChild(screen);
    ScrollView* v = tallView(s);
    v->setTouchPriority(-129);
    Tile* tile = Tile::make(Size(100, 80), 10);
    tile->setPosition(Point(50, 450));  // world (150..250, 150..230)
    v->getContainer()->addChild(tile);
    et::frame();
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    et::touchDown(Point(200, 200));
    EXPECT_EQ(td->claimersOf(0), (std::vector<TouchDelegate*>{v, tile}));
    et::touchUp(Point(200, 200));
    EXPECT_EQ(tile->ended, 1);
    EXPECT_EQ(screen->began, 0);
    EXPECT_TRUE(et::tapNode(tile));
    EXPECT_EQ(tile->ended, 2);

    // A drag that starts on the tile scrolls the list.
    et::drag(Point(200, 200), Point(200, 260), 3);
    EXPECT_EQ(v->getContentOffset(), Point(0, -340));

    ScrollView* window = ScrollView::create(Size(300, 200));
    window->setDirection(ScrollViewDirection::NONE);
    window->setPosition(Point(500, 100));
    s->addChild(window);
    EXPECT_FALSE(window->canScroll());
    et::touchDown(Point(600, 200));
    EXPECT_EQ(td->claimersOf(0), (std::vector<TouchDelegate*>{screen}));
    et::touchUp(Point(600, 200));
}

namespace {

// A data source of n cells of 300x50 that counts the cells it makes.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    unsigned n = 20;
    int made = 0;
    std::vector<unsigned> touched;
    std::vector<std::string> events;
    unsigned numberOfCellsInTableView(TableView*) override { return n; }
    Size cellSizeForTable(TableView*) override { return Size(300, 50); }
    TableViewCell* tableCellAtIndex(TableView* t, unsigned idx) override {
        TableViewCell* c = t->dequeueCell();
        if (!c) {
            c = TableViewCell::create();
            c->setSelectionColor(Color4B(255, 255, 255, 128));
            ++made;
        }
        c->setTag(static_cast<int>(idx));
        return c;
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { touched.push_back(c->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* c) override {
        events.push_back("on " + std::to_string(c->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override {
        events.push_back("off " + std::to_string(c->getIdx()));
    }
};

std::vector<unsigned> shown(TableView* t) {
    std::vector<unsigned> out;
    for (unsigned i = 0; i < t->numberOfCells(); ++i)
        if (t->cellAtIndex(i)) out.push_back(i);
    return out;
}

}  // namespace

TEST_F(CoreTest, TableViewFillOrderAndReuse) {
    Scene* s = runScene();
    Rows rows;
    TableView* t = TableView::create(&rows, Size(300, 200));
    t->setDelegate(&rows);
    t->setPosition(Point(100, 100));
    s->addChild(t);
    // Bottom-up by default: cell 0 lowest, the view at the content's bottom.
    EXPECT_EQ(t->getContentOffset(), Point(0, 0));
    EXPECT_EQ(t->offsetFromIndex(0), Point(0, 0));
    EXPECT_EQ(shown(t), (std::vector<unsigned>{0, 1, 2, 3}));

    t->setVerticalFillOrder(TableViewVerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(t->offsetFromIndex(0), Point(0, 950));
    EXPECT_EQ(t->getContentOffset(), Point(0, -800)) << "cell 0 at the view's top";
    EXPECT_EQ(shown(t), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(rows.made, 4) << "the reload reused the recycled cells";

    // Scrolling down the list: the cells that leave are reused.
    et::frame();
    for (int i = 0; i < 6; ++i) et::drag(Point(200, 120), Point(200, 270), 3);
    EXPECT_EQ(t->getContentOffset(), Point(0, 0)) << "held at the content's end";
    EXPECT_EQ(shown(t), (std::vector<unsigned>{16, 17, 18, 19}));
    EXPECT_LE(rows.made, 5);
    for (TableViewCell* c : t->visibleCells()) EXPECT_EQ(c->getTag(), static_cast<int>(c->getIdx()));

    // Few rows top-down: they start at the view's top.
    rows.n = 2;
    t->reloadData();
    EXPECT_EQ(t->getContentOffset(), Point(0, 100));
    EXPECT_EQ(shown(t), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(t->cellAtIndex(0)->convertToWorldSpace(Point()), Point(100, 250));
    rows.n = 0;
    t->reloadData();
    EXPECT_TRUE(t->visibleCells().empty());
}

TEST_F(CoreTest, TableViewPressHighlightTapDragAndAMenuInACell) {
    Scene* s = runScene();
    Rows rows;
    rows.n = 3;  // fits: the table cannot scroll but still takes taps
    TableView* t = TableView::create(&rows, Size(300, 200));
    t->setDelegate(&rows);
    t->setPosition(Point(100, 100));
    s->addChild(t);
    et::frame();
    TableViewCell* c1 = t->cellAtIndex(1);
    ASSERT_NE(c1, nullptr);
    et::touchDown(Point(200, 175));  // cell 1: y 50..100 in the view
    EXPECT_TRUE(c1->isHighlighted());
    EXPECT_TRUE(c1->getSelectionLayer()->isVisible());
    et::touchUp(Point(200, 176));
    EXPECT_FALSE(c1->isHighlighted());
    EXPECT_EQ(rows.touched, (std::vector<unsigned>{1}));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"on 1", "off 1"}));

    et::drag(Point(200, 175), Point(200, 120), 2);  // moved away: no touch
    et::touchDown(Point(200, 175));
    et::touchCancel(Point(200, 175));
    EXPECT_EQ(rows.touched.size(), 1u);
    EXPECT_FALSE(c1->isHighlighted());

    // A delete button inside cell 0 takes its own tap; the cell is not touched.
    Clicks* del = Clicks::create();
    s->addChild(del);
    MenuItem* item = MenuItem::create(del, menu_selector(Clicks::onClick));
    item->setContentSize(Size(40, 40));
    Menu* menu = Menu::create(item);
    menu->setPosition(Point(250, 5));
    t->cellAtIndex(0)->addChild(menu);
    et::frame();
    EXPECT_TRUE(et::tapNode(item));
    EXPECT_EQ(del->count, 1);
    EXPECT_EQ(rows.touched.size(), 1u);
    et::tap(Point(110, 110));  // cell 0 beside the button
    EXPECT_EQ(rows.touched, (std::vector<unsigned>{1, 0}));
    et::tap(Point(110, 290));  // inside the view, above the rows
    EXPECT_EQ(rows.touched.size(), 2u);
}

// A drag cut short by the view's leaving does not hold the view: back in the
// scene, the next touch drags it.
TEST_F(CoreTest, AScrollViewLeavingMidDragForgetsTheDrag) {
    Scene* s = runScene();
    ScrollView* v = tallView(s);
    et::frame();
    et::touchDown(Point(200, 150));
    et::touchMove(Point(200, 170));
    EXPECT_TRUE(v->isDragging());
    v->retain();
    v->removeFromParent();
    EXPECT_FALSE(v->isDragging());
    s->addChild(v);
    v->release();
    et::frame();
    et::touchUp(Point(200, 170));  // lost with the leaving
    et::drag(Point(200, 150), Point(200, 250), 4, 1);
    EXPECT_EQ(v->getContentOffset(), Point(0, -280));
}
