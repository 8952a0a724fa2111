/*
 * Runs a modal message box from layout binding to the opener's callback. The layout reader fills
 * the bound members through onAssignMember and links the buttons through onResolveMenuSelector;
 * the setters then work on whatever was bound. Entering the scene puts the dialog on a shared list
 * of open dialogs, from which its touch priority is worked out, and leaving the scene or being
 * destroyed takes it off again. OK and Cancel both end in finish, which calls the opener first and
 * removes the dialog afterwards.
 */
#include "lobbylayer/common/AlertDialogLayer.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "lobbylayer/common/ScreenLoader.h"
#include "lobbylayer/common/Tips.h"

AlertDialogLayer* AlertDialogLayer::create() {
    return eng::createAndInit<AlertDialogLayer>([](AlertDialogLayer* d) { return d->init(); });
}

bool AlertDialogLayer::init() {
    if (!Layer::init()) return false;
    // A starting value only: onEnter works out the real priority from the dialogs already open.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

AlertDialogLayer* AlertDialogLayer::read(const std::string& file) {
    return readScreen<AlertDialogLayer>("AlertDialogLayer", file);
}

void AlertDialogLayer::setTarget(eng::Ref* target, eng::SEL_MenuHandler ok, eng::SEL_MenuHandler cancel) {
    m_target = target;
    m_ok = ok;
    m_cancel = cancel;
}

namespace {
// Menu items are disabled as well as hidden, so a button of the other type cannot be pressed; an
// unbound (null) node is skipped.
void showItem(eng::Node* n, bool on) {
    if (!n) return;
    n->setVisible(on);
    if (auto* item = dynamic_cast<eng::MenuItem*>(n)) item->setEnabled(on);
}
}  // namespace

void AlertDialogLayer::setType(int type) {
    // Everything is hidden first, so switching types leaves no button of the old one. A type other
    // than 0 or 1, or a layout that lacks a needed part, therefore ends with no buttons at all,
    // while getType still returns the value given.
    m_type = type;
    for (eng::Node* n : {static_cast<eng::Node*>(m_btnok.get()), static_cast<eng::Node*>(m_btncancel.get()),
                         static_cast<eng::Node*>(m_btn3ok.get()), static_cast<eng::Node*>(m_btn1text.get()),
                         static_cast<eng::Node*>(m_btn2text.get()), static_cast<eng::Node*>(m_btn3text.get())})
        showItem(n, false);
    if (type == 0) {
        if (!m_btnok || !m_btncancel || !m_btn1text || !m_btn2text) {
            ENG_LOG_ERROR("dialog: the OK and Cancel buttons are not all bound");
            return;
        }
        for (eng::Node* n : {static_cast<eng::Node*>(m_btnok.get()), static_cast<eng::Node*>(m_btncancel.get()),
                             static_cast<eng::Node*>(m_btn1text.get()), static_cast<eng::Node*>(m_btn2text.get())})
            showItem(n, true);
    } else if (type == 1) {
        if (!m_btn3ok || !m_btn3text) {
            ENG_LOG_ERROR("dialog: the single button is not bound");
            return;
        }
        showItem(m_btn3ok, true);
        showItem(m_btn3text, true);
    }
}

void AlertDialogLayer::setMessage(const std::string& text, int mode) {
    if (m_message) {
        m_message->removeFromParentAndCleanup(true);
        m_message = nullptr;
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The label is built anew for each message because box and alignment are given at creation. In
    // a 960 by 640 window the text box is 450 wide and about 164 high, centred at (480, 345).
    m_message = eng::Label::create("", "", 25, eng::Size(win.width * 0.46875f, win.height * 0.257f),
                                   mode == 1 ? eng::TextHAlignment::LEFT : eng::TextHAlignment::CENTER,
                                   eng::TextVAlignment::CENTER);
    m_message->setPosition(eng::Point(win.width * 0.5f, win.height * 0.539f));
    m_message->setColor(eng::Color3B(255, 255, 255));
    addChild(m_message, 100);
    m_message->setString(text);
}

void AlertDialogLayer::setBtn3Text(const std::string& text, int which) {
    // An unknown number or an unbound label changes nothing. onEnter writes the standard captions
    // into all three labels, so a caption of one's own has to be set after the dialog has entered
    // the scene.
    eng::Label* l = which == 1 ? m_btn1text.get() : which == 2 ? m_btn2text.get() : which == 3 ? m_btn3text.get() : nullptr;
    if (l) l->setString(text);
}

void AlertDialogLayer::setCheckShow() {
    if (!m_btnCheck || !m_LabelTiShi) return;
    m_btnCheck->setVisible(true);
    m_btnCheck->setEnabled(true);
    m_LabelTiShi->setVisible(true);
}

void AlertDialogLayer::setGoodInfo(const MysShop& offer) {
    m_offer = offer;
    // Prices are shown as whole numbers; a fraction would be cut off, not rounded.
    if (m_pCost) m_pCost->setString(std::to_string(static_cast<long long>(offer.preprice)));
    if (m_pNowCost) m_pNowCost->setString(std::to_string(static_cast<long long>(offer.price)));
    if (m_pNameAndTips) m_pNameAndTips->setString(offer.desc);
}

void AlertDialogLayer::finish(eng::SEL_MenuHandler handler) {
    // The handler may itself remove the dialog and drop its last reference; the guard keeps the
    // object alive for the removal that follows.
    eng::RefGuard keep(this);
    if (m_target && handler) (m_target->*handler)(this);
    removeFromParentAndCleanup(true);
}

void AlertDialogLayer::onOKClick(eng::Ref*) { finish(m_ok); }

void AlertDialogLayer::onCancleClick(eng::Ref*) { finish(m_cancel); }

void AlertDialogLayer::onCheckClick(eng::Ref*) {
    // The flag flips even when no check box is bound. The opener can read it with isChecked in its
    // handler, which runs before the dialog goes.
    m_checked = !m_checked;
    if (!m_btnCheck) return;
    if (m_checked)
        m_btnCheck->selected();
    else
        m_btnCheck->unselected();
}

// The list holds plain pointers, so a dialog must not be destroyed while it is still on it.
AlertDialogLayer::~AlertDialogLayer() { leaveStack(); }

std::vector<AlertDialogLayer*>& AlertDialogLayer::openDialogs() {
    static std::vector<AlertDialogLayer*> open;
    return open;
}

void AlertDialogLayer::leaveStack() {
    std::vector<AlertDialogLayer*>& open = openDialogs();
    for (auto it = open.begin(); it != open.end(); ++it)
        if (*it == this) {
            open.erase(it);
            return;
        }
}

void AlertDialogLayer::onEnter() {
    // Equal priorities are served in registration order: a newer dialog
    // goes below every one already open so that it is served first.
    int lowest = kTouchPriority + 1;
    // Example: alone, a dialog starts from -401 and takes -402, its menu -403. A second one finds
    // -403 as the lowest and takes -404 and -405. A dialog without a menu counts as if its menu
    // sat one below its own priority.
    for (const AlertDialogLayer* d : openDialogs()) {
        const int menu = d->m_pMenu ? d->m_pMenu->getTouchPriority() : d->getTouchPriority() - 1;
        if (menu < lowest) lowest = menu;
    }
    setTouchPriority(lowest - 1);
    // Taking it off before adding it keeps a dialog from being listed twice and makes it the
    // newest.
    leaveStack();
    openDialogs().push_back(this);
    Layer::onEnter();
    if (m_pMenu) m_pMenu->setTouchPriority(lowest - 2);
    if (m_btn1text) m_btn1text->setString(tipText("STR_OK"));
    if (m_btn2text) m_btn2text->setString(tipText("STR_CANCEL"));
    if (m_btn3text) m_btn3text->setString(tipText("STR_OK"));
}

void AlertDialogLayer::onExit() {
    leaveStack();
    Layer::onExit();
}

bool AlertDialogLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return m_swallow; }

bool AlertDialogLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    // The quoted names, like the selector names below, are matched against the layout's own, so
    // their spelling has to stay in step with it.
    BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
    BIND_MEMBER(this, "m_btncancel", eng::MenuItem*, m_btncancel);
    BIND_MEMBER(this, "m_btnok", eng::MenuItem*, m_btnok);
    BIND_MEMBER(this, "m_btn3ok", eng::MenuItem*, m_btn3ok);
    BIND_MEMBER(this, "m_btnCheck", eng::MenuItem*, m_btnCheck);
    BIND_MEMBER(this, "m_btn1text", eng::Label*, m_btn1text);
    BIND_MEMBER(this, "m_btn2text", eng::Label*, m_btn2text);
    BIND_MEMBER(this, "m_btn3text", eng::Label*, m_btn3text);
    BIND_MEMBER(this, "m_LabelTiShi", eng::Label*, m_LabelTiShi);
    BIND_MEMBER(this, "m_pCost", eng::Label*, m_pCost);
    BIND_MEMBER(this, "m_pNowCost", eng::Label*, m_pNowCost);
    BIND_MEMBER(this, "m_pNameAndTips", eng::Label*, m_pNameAndTips);
    return false;
}

eng::SEL_MenuHandler AlertDialogLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onOKClick", AlertDialogLayer::onOKClick);
    BIND_MENU_HANDLER(this, "onCancleClick", AlertDialogLayer::onCancleClick);
    BIND_MENU_HANDLER(this, "onCheckClick", AlertDialogLayer::onCheckClick);
    return nullptr;
}
