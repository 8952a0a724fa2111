// The message box read from the packaged layouts: buttons, handlers, the
// check box, the offer fields and the touches it swallows.
#include "HallFixture.h"
#include "engine/LayoutReader.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/DialogSlot.h"

namespace {

// Opens the message box from its layout on a recording host and taps its buttons as a player
// would. A tap calls the handler set for the button, with the dialog as sender, and the dialog
// then takes itself off its parent, so tests that look at it afterwards hold a reference. The type
// decides which button group shows, and the touch priority decides which of several open dialogs
// gets a tap. The last test covers the slot through which an owner keeps track of a dialog that
// may close on its own.
class DialogTest : public HallTest {
protected:
    AlertDialogLayer* open(const char* file = "Hall/ccb/AlertDialog.ccbi") {
        AlertDialogLayer* d = AlertDialogLayer::read(file);
        // Null for a layout that cannot be read, which the callers check before they go on.
        if (!d) return nullptr;
        d->setAnchorPoint(eng::Point(0, 0));
        d->setPosition(eng::Point(0, 0));
        host->addChild(d, 100, 102);
        // One frame with the dialog in the tree before anything is tapped.
        et::frame();
        return d;
    }
    // A member missing from the layout counts as hidden, so a false result does not prove that the
    // node exists.
    static bool shown(eng::Node* n) { return n && n->isVisible(); }
};

// The dialog closes in every case, whether or not a handler or a target was set. Where there is
// none, the tap must neither call the host nor fail.
TEST_F(DialogTest, TheButtonsCallTheirHandlerWithTheDialogThenClose) {
    struct Case {
        const char* name;
        int type;
        const char* button;  // handler name of the tapped item
        bool target;
        bool withHandlers;
        int ok, cancel;
    };
    const Case cases[] = {
        {"OK", 0, "onOKClick", true, true, 1, 0},
        {"Cancel", 0, "onCancleClick", true, true, 0, 1},
        {"no handlers", 0, "onOKClick", true, false, 0, 0},
        {"no target", 0, "onCancleClick", false, true, 0, 0},
        {"single button", 1, "onOKClick", true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->ok = host->cancel = 0;
        AlertDialogLayer* d = open();
        ASSERT_NE(d, nullptr);
        if (c.target)
            d->setTarget(host, c.withHandlers ? menu_selector(Recorder::onOk) : nullptr,
                         c.withHandlers ? menu_selector(Recorder::onCancel) : nullptr);
        d->setType(c.type);
        // Closing takes the dialog off its parent, which may hold the last reference. The guard
        // keeps it alive for the checks after the tap.
        eng::RefGuard keep(d);
        // Type 0 shows two items with the same handler name apart from the
        // single one, which is hidden: take the visible one.
        eng::MenuItem* item = nullptr;
        for (eng::Node* n : d->getChildren())
            if (auto* m = dynamic_cast<eng::Menu*>(n))
                for (eng::Node* i : m->getChildren())
                    if (auto* mi = dynamic_cast<eng::MenuItem*>(i))
                        if (mi->isVisible() && mi->getHandlerName() == c.button) item = mi;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(et::tapNode(item));
        EXPECT_EQ(host->ok, c.ok);
        EXPECT_EQ(host->cancel, c.cancel);
        // host->last is not reset between rounds, so it means something only when a handler has
        // run in this one.
        if (c.ok + c.cancel) {
            EXPECT_EQ(host->last, d);
        }
        EXPECT_EQ(d->getParent(), nullptr) << "closed itself";
        et::frame();
    }
}

TEST_F(DialogTest, TypesShowTheirGroupAndDefaultTexts) {
    AlertDialogLayer* d = open();
    ASSERT_NE(d, nullptr);
    d->setType(0);
    EXPECT_TRUE(shown(et::findByMemberName(d, "m_btnok")));
    EXPECT_TRUE(shown(et::findByMemberName(d, "m_btncancel")));
    EXPECT_FALSE(shown(et::findByMemberName(d, "m_btn3ok")));
    EXPECT_FALSE(shown(et::findByMemberName(d, "m_btnCheck"))) << "the check box only on request";
    EXPECT_EQ(static_cast<eng::Label*>(et::findByMemberName(d, "m_btn1text"))->getString(), "OK");
    EXPECT_EQ(static_cast<eng::Label*>(et::findByMemberName(d, "m_btn2text"))->getString(), "Cancel");
    // The second argument picks the button whose text is set: 2 changes the cancel button here,
    // and a number without a button, such as 7, changes nothing.
    d->setBtn3Text("See gifts", 2);
    d->setBtn3Text("ignored", 7);
    EXPECT_EQ(static_cast<eng::Label*>(et::findByMemberName(d, "m_btn2text"))->getString(), "See gifts");

    // Switching the type of an open dialog must hide the other group completely, its texts
    // included.
    d->setType(1);
    EXPECT_FALSE(shown(et::findByMemberName(d, "m_btnok")));
    EXPECT_FALSE(shown(et::findByMemberName(d, "m_btn2text")));
    EXPECT_TRUE(shown(et::findByMemberName(d, "m_btn3ok")));
    EXPECT_TRUE(shown(et::findByMemberName(d, "m_btn3text")));
}

// The layout has the single button but not its text m_btn3text. Type 1 then shows no button at
// all, neither a single button without a caption nor the pair that belongs to type 0.
TEST_F(DialogTest, AnIncompleteSingleButtonGroupLeavesBothGroupsHidden) {
    const char* xml = R"(<layout><node class="AlertDialogLayer">
      <node class="Menu" member="m_pMenu">
        <node class="MenuItemImage" member="m_btnok" normal="Hall/common/dialog_btn.png" handler="onOKClick"/>
        <node class="MenuItemImage" member="m_btncancel" normal="Hall/common/dialog_btn.png" handler="onCancleClick"/>
        <node class="MenuItemImage" member="m_btn3ok" normal="Hall/common/dialog_btn.png" handler="onOKClick"/>
      </node>
      <node class="Label" member="m_btn1text"/><node class="Label" member="m_btn2text"/>
    </node></layout>)";
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // The layout's root names the class AlertDialogLayer, and the reader can build it only if a
    // loader is registered under that name.
    lib->registerNodeLoader("AlertDialogLayer", AlertDialogLoader::loader());
    auto* d = dynamic_cast<AlertDialogLayer*>(eng::LayoutReader::create(lib)->readNodeGraphFromString(xml, "partial"));
    ASSERT_NE(d, nullptr);
    host->addChild(d);
    d->setType(1);
    for (const char* m : {"m_btnok", "m_btncancel", "m_btn3ok", "m_btn1text", "m_btn2text"}) {
        SCOPED_TRACE(m);
        EXPECT_FALSE(shown(et::findByMemberName(d, m)));
    }
    // Hidden is not enough: the button must be disabled as well.
    EXPECT_FALSE(static_cast<eng::MenuItem*>(et::findByMemberName(d, "m_btn3ok"))->isEnabled());
}

TEST_F(DialogTest, CheckBoxTicksAndTheHandlerReadsIt) {
    struct Reader : Recorder {
        static Reader* create() { return eng::createAndInit<Reader>([](Reader* r) { return r->init(); }); }
        // The box is read inside the handler, through the sender, while the dialog is still open.
        // It closes itself right after.
        void onOkRead(eng::Ref* sender) { ticked = static_cast<AlertDialogLayer*>(sender)->isChecked(); }
        bool ticked = false;
    };
    Reader* r = Reader::create();
    host->addChild(r);
    AlertDialogLayer* d = open();
    ASSERT_NE(d, nullptr);
    d->setTarget(r, menu_selector(Reader::onOkRead), nullptr);
    d->setType(0);
    d->setCheckShow();
    ASSERT_TRUE(et::tapMember("m_btnCheck", d));
    auto* check = static_cast<eng::MenuItem*>(et::findByMemberName(d, "m_btnCheck"));
    EXPECT_TRUE(check->isSelected());
    ASSERT_TRUE(et::tapMember("m_btnCheck", d));
    EXPECT_FALSE(check->isSelected());
    // Three taps turn the box on, off and on again, so the handler must find it ticked. Tapping
    // the box does not close the dialog.
    ASSERT_TRUE(et::tapMember("m_btnCheck", d));
    ASSERT_TRUE(et::tapMember("m_btnok", d));
    EXPECT_TRUE(r->ticked);
}

// A second message must replace the label of the first, not add one over it. Its extra argument 1
// asks for left alignment.
TEST_F(DialogTest, MessageAndOfferFields) {
    AlertDialogLayer* d = open("Hall/ccb/AlertYouHui.ccbi");
    ASSERT_NE(d, nullptr);
    d->setMessage("first");
    d->setMessage("second", 1);
    int labels = 0;
    for (eng::Node* n : d->getChildren())
        if (n == d->getMessageLabel()) labels++;
    // The current message label must be a child of the dialog, and the loop below makes sure that
    // the old text is not still among the children.
    EXPECT_EQ(labels, 1);
    size_t messageLines = 0;
    for (eng::Node* n : d->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(n))
            if (l->getString() == "first") messageLines++;
    EXPECT_EQ(messageLines, 0u) << "the first message label went";
    EXPECT_EQ(d->getMessageLabel()->getString(), "second");
    EXPECT_EQ(d->getMessageLabel()->getHorizontalAlignment(), eng::TextHAlignment::LEFT);

    MysShop offer;
    offer.preprice = 12.9f;
    offer.price = 6.f;
    offer.desc = "60000 coins";
    d->setGoodInfo(offer);
    // The fraction is cut off, not rounded: 12.9 shows as "12".
    EXPECT_EQ(static_cast<eng::Label*>(et::findByMemberName(d, "m_pCost"))->getString(), "12");
    EXPECT_EQ(static_cast<eng::Label*>(et::findByMemberName(d, "m_pNowCost"))->getString(), "6");
    EXPECT_EQ(static_cast<eng::Label*>(et::findByMemberName(d, "m_pNameAndTips"))->getString(), "60000 coins");
}

TEST_F(DialogTest, NothingBeneathTheDialogGetsATouch) {
    eng::MenuItem* below = buttonBelow();
    // The first tap shows that the button works with nothing over it. Otherwise the failed tap
    // below would prove nothing.
    ASSERT_TRUE(et::tapNode(below));
    ASSERT_EQ(host->ok, 1);
    AlertDialogLayer* d = open();
    ASSERT_NE(d, nullptr);
    d->setType(1);
    EXPECT_FALSE(et::tapNode(below));
    EXPECT_EQ(host->ok, 1);
    EXPECT_NE(d->getParent(), nullptr) << "a touch off its buttons leaves it open";
}

// Two open dialogs (a download prompt, then a kick notice over it): the newer
// takes the taps, whatever their order of closing, and a third opened over
// the first still comes before it.
TEST_F(DialogTest, TheNewestOfStackedDialogsTakesTheTouches) {
    Recorder* first = Recorder::create();
    Recorder* second = Recorder::create();
    host->addChild(first);
    host->addChild(second);
    AlertDialogLayer* prompt = open();
    ASSERT_NE(prompt, nullptr);
    prompt->setType(0);
    prompt->setTarget(first, menu_selector(Recorder::onOk), menu_selector(Recorder::onCancel));
    AlertDialogLayer* notice = open();
    ASSERT_NE(notice, nullptr);
    notice->setType(0);
    notice->setTarget(second, menu_selector(Recorder::onOk), menu_selector(Recorder::onCancel));
    eng::RefGuard keepPrompt(prompt);
    ASSERT_TRUE(et::tapMember("m_btnok", notice));
    EXPECT_EQ(second->ok, 1);
    EXPECT_EQ(first->ok + first->cancel, 0) << "the prompt under it is untouched";
    EXPECT_EQ(prompt->getParent(), host);

    // Opened after the notice has closed but with the prompt still there, so it must rank before
    // the prompt and not just take the place that became free.
    AlertDialogLayer* third = open();
    ASSERT_NE(third, nullptr);
    third->setType(1);
    third->setTarget(second, menu_selector(Recorder::onOk), nullptr);
    EXPECT_FALSE(et::tapMember("m_btnok", prompt)) << "covered by the newer dialog";
    ASSERT_TRUE(et::tapMember("m_btn3ok", third));
    EXPECT_EQ(second->ok, 2);
    // With the newer dialog gone, the prompt takes touches again and still calls its own target.
    ASSERT_TRUE(et::tapMember("m_btnok", prompt));
    EXPECT_EQ(first->ok, 1);
    et::frame();
    // Alone again: the plain priorities.
    AlertDialogLayer* alone = open();
    ASSERT_NE(alone, nullptr);
    // Once no other dialog is open, a new one starts from the base priority, so the values do not
    // drift as dialogs come and go.
    EXPECT_EQ(alone->getTouchPriority(), AlertDialogLayer::kTouchPriority);
}

// The slot holds a dialog only while it is the owner's child.
TEST_F(DialogTest, ADialogSlotLetsGoOfADialogThatClosedItself) {
    DialogSlot slot(host);
    EXPECT_FALSE(slot.isOpen());
    slot.close();  // nothing held: nothing happens
    AlertDialogLayer* d = open();
    ASSERT_NE(d, nullptr);
    d->setType(1);
    slot.hold(d);
    EXPECT_EQ(slot.get(), d);
    eng::RefGuard watch(d);
    // Read after the guard is taken, so the guard's own reference is in both counts and cancels
    // out.
    const unsigned held = d->getReferenceCount();
    ASSERT_TRUE(et::tapMember("m_btn3ok", d));
    EXPECT_EQ(slot.get(), nullptr) << "closed itself";
    EXPECT_LT(d->getReferenceCount(), held) << "and the slot no longer keeps it";
    slot.close();  // not removed a second time
    EXPECT_EQ(d->getParent(), nullptr);

    AlertDialogLayer* other = open();
    eng::RefGuard watchOther(other);
    slot.hold(other);
    // The other way round: the dialog is still open, and it is the slot that takes it off its
    // parent.
    slot.close();
    EXPECT_EQ(other->getParent(), nullptr) << "close removes the one still open";
    EXPECT_FALSE(slot.isOpen());
}

}  // namespace
