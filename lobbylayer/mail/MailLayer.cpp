/*
 * Shows the player's mail in a table and turns tab, refresh and delete clicks into requests to the
 * game manager. A click does not touch the rows: the answer comes back through onGameEvent as
 * event 202, whose list is copied into m_mails, and the table is reloaded from that copy shortly
 * after. The current tab is remembered in m_systemTab so that a refresh asks for the same kind
 * again. The table is made in init, while the nodes bound from the layout are first used in
 * onEnter.
 */
#include "lobbylayer/mail/MailLayer.h"

#include "core/app/ResFolders.h"
#include "core/manager/IGameManager.h"
#include "core/ui/SceneControl.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "lobbylayer/common/ScreenLoader.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/mail/MailCell.h"

ScenePreload MailLayer::getPreLoad() {
    ScenePreload preload;
    preload.creator = &MailLayer::preLoad;
    return preload;
}

eng::Node* MailLayer::preLoad() { return readScreen<MailLayer>("MailLayer", g_strHallCcb + "Mail.ccbi"); }

bool MailLayer::init() {
    if (!BaseLayer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // On a 1000 by 500 window the list is 951 by 400 and cellSizeForTable gives rows 100 high, so
    // four rows fit. The two widths share the factor 0.951 and should change together.
    m_list = eng::TableView::create(this, eng::Size(0.951f * win.width, 0.8f * win.height));
    if (m_list) {
        m_list->setDirection(eng::ScrollViewDirection::VERTICAL);
        m_list->setDelegate(this);
        m_list->ignoreAnchorPointForPosition(false);
        m_list->setAnchorPoint(eng::Point(0, 0));
        m_list->setPosition(eng::Point(0.025f * win.width, 0.01f * win.height));
        addChild(m_list, kListZ);
        // m_mails is still empty here, so the table starts with no rows.
        m_list->reloadData();
    }
    return true;
}

void MailLayer::onEnter() {
    BaseLayer::onEnter();
    // kBottomZ (100) is above kListZ (10), so this sprite is drawn over rows scrolling beneath it,
    // provided both have the same parent.
    if (m_pSpButtomBG && m_pSpButtomBG->getParent()) m_pSpButtomBG->getParent()->reorderChild(m_pSpButtomBG, kBottomZ);
    if (m_LabelStatic1) m_LabelStatic1->setString(tipText("MAIL_STR_MYMAIL"));
    // Entering starts on the system tab and sends the first request.
    onSystemClick(nullptr);
}

void MailLayer::onKeyBack() { onBackClick(nullptr); }

void MailLayer::onGameEvent(int key, int eventId, void* data) {
    BaseLayer::onGameEvent(key, eventId, data);
    if (eventId == 202 && data) {
        // The list is copied because the table reads it long after this event, whenever a row
        // scrolls into view. The reload itself is scheduled with zero delay instead of being run
        // inside the event.
        m_mails = *static_cast<GameMailList*>(data);
        scheduleOnce(schedule_selector(MailLayer::reload), 0);
    } else if (eventId == 207) {
        // Event 207 returns to the system tab and requests its mail, even when the coin tab was
        // open.
        onSystemClick(nullptr);
    }
}

void MailLayer::reload(float) {
    if (m_list) m_list->reloadData();
}

void MailLayer::onBackClick(eng::Ref*) { SceneControl::instance()->popScene(SCENE_REPLACE, ACTION_LEFT); }

// The manager is asked for kind 0 for system mail and 1 for coin mail; onFreshClick uses the same
// mapping. The buttons are switched at once, before the reply, and a button the layout did not
// bind is skipped.
void MailLayer::showTab(bool system) {
    if (IGameManager* m = manager()) m->reqMailContent(system ? 0 : 1);
    eng::MenuItem* on = system ? m_pMenuItemSys.get() : m_pMenuItemCoin.get();
    eng::MenuItem* off = system ? m_pMenuItemCoin.get() : m_pMenuItemSys.get();
    if (on) on->selected();
    if (off) off->unselected();
    m_systemTab = system;
}

void MailLayer::onSystemClick(eng::Ref*) { showTab(true); }

void MailLayer::onCoinClick(eng::Ref*) { showTab(false); }

void MailLayer::onFreshClick(eng::Ref*) {
    if (IGameManager* m = manager()) m->reqMailContent(m_systemTab ? 0 : 1);
}

void MailLayer::onDeleteCallBack(eng::Node* row) {
    auto* cell = dynamic_cast<MailCell*>(row);
    if (!cell) return;
    // The request takes a pointer and a count, so the single id is sent as an array of one. The
    // row stays in the list until a new one arrives.
    int id = cell->getMailId();
    if (IGameManager* m = manager()) m->reqDelMail(&id, 1);
}

unsigned MailLayer::numberOfCellsInTableView(eng::TableView*) { return static_cast<unsigned>(m_mails.mails.size()); }

eng::Size MailLayer::cellSizeForTable(eng::TableView*) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return eng::Size(0.951f * win.width, 0.2f * win.height);
}

eng::TableViewCell* MailLayer::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    // The index is checked against the current list, since m_mails may have been replaced by a
    // shorter one before the scheduled reload runs.
    if (idx >= m_mails.mails.size()) return nullptr;
    // A recycled cell is dropped: every row is made anew.
    if (eng::TableViewCell* old = table->dequeueCell()) old->removeFromParentAndCleanup(true);
    eng::TableViewCell* cell = eng::TableViewCell::create();
    const GameMail& mail = m_mails.mails[idx];
    if (MailCell* row = MailCell::create(mail.typeId, mail.time, mail.content, mail.mailId)) {
        row->ignoreAnchorPointForPosition(false);
        row->setAnchorPoint(eng::Point(0, 0));
        row->setPosition(eng::Point(0, 0));
        // The row keeps a plain pointer to this layer, which works because the row lives in this
        // layer's own table.
        row->setDelCallBack(this, callfuncN_selector(MailLayer::onDeleteCallBack));
        cell->addChild(row, 0, kRowTag);
    }
    return cell;
}

// The quoted names are matched against those stored in the layout, so renaming a member does not
// allow changing its string.
bool MailLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pMenuItemSys", eng::MenuItem*, m_pMenuItemSys);
    BIND_MEMBER(this, "m_pMenuItemCoin", eng::MenuItem*, m_pMenuItemCoin);
    BIND_MEMBER(this, "m_pSpButtomBG", eng::Sprite*, m_pSpButtomBG);
    BIND_MEMBER(this, "m_LabelStatic1", eng::Label*, m_LabelStatic1);
    return false;
}

eng::SEL_MenuHandler MailLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onBackClick", MailLayer::onBackClick);
    BIND_MENU_HANDLER(this, "onFreshClick", MailLayer::onFreshClick);
    BIND_MENU_HANDLER(this, "onSystemClick", MailLayer::onSystemClick);
    BIND_MENU_HANDLER(this, "onCoinClick", MailLayer::onCoinClick);
    return nullptr;
}
