/*
 * Shows the chat panel of the table game, with tabs for ready phrases, faces and the chat record.
 * The phrase and record tabs share one table view, whose callbacks choose their data by the
 * current tab, while the faces sit in a scroll view of their own; switching tabs hides one and
 * shows the other. Typed text and touched phrases leave through the same send path with its
 * checks, and a face goes straight to the table as a marker plus a number. After a send, a touch
 * outside the background or the back key, the panel removes itself from its parent.
 */
#include "Classes/GameLayer/ChatCombineLayer.h"

#include <cstdio>

#include "Classes/CGameLogic.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameSoundEff.h"
#include "core/manager/ITable.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/TextureLoader.h"
#include "core/util/Util.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/ScreenLoader.h"
#include "lobbylayer/common/Tips.h"

namespace {

constexpr int kToast = 4;
constexpr int kButtonSound = 0;

}  // namespace

ChatCombineLayer* ChatCombineLayer::read() {
    return readScreen<ChatCombineLayer>("ChatCombineLayer", g_strCcb + "ChatCombine.ccbi");
}

bool ChatCombineLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    // The record is fetched here alone; later tab switches reload the rows from m_record without
    // asking the logic again.
    if (CGameLogic* logic = g_game.getGameLogic()) m_record = logic->getChatRecord();
    for (int i = 1; i <= 7; ++i) m_phrases.push_back(tipText("STR_CHAT_SHORT_" + std::to_string(i)));

    const eng::Size box(0.54f * w, 0.1046f * h);
    m_editBox = eng::EditBox::create(box, eng::Scale9Sprite::create(g_strGameChat + "images/editbox.png"));
    if (m_editBox) {
        // Half the box is added because the position is that of its centre. On a 1000 x 600 window
        // the box is 540 wide and its centre lies at x = 150 + 270 = 420.
        m_editBox->setPosition(eng::Point(0.15f * w + box.width / 2.f, 0.72f * h + box.height / 2.f));
        m_editBox->setInputMode(eng::EditBoxInputMode::SINGLE_LINE);
        m_editBox->setFontColor(eng::Color3B(0, 0, 0));
        m_editBox->setMaxLength(kMaxChars);
        addChild(m_editBox, 10);
    }

    m_table = eng::TableView::create(this, eng::Size(660, 250));
    m_table->setDirection(eng::ScrollViewDirection::VERTICAL);
    m_table->setVerticalFillOrder(eng::TableViewVerticalFillOrder::TOP_DOWN);
    m_table->setAnchorPoint(eng::Point(0, 0));
    m_table->setPosition(eng::Point(0.18f * w, 0.17f * h));
    m_table->setDelegate(this);
    addChild(m_table, 10);
    m_table->setVisible(false);

    TextureLoader* loader = TextureLoader::sharedTextureLoader();
    // The sheet has to be loaded before the loop below asks for its frames by name.
    loader->loadTextureFile(g_strGameChat + "chat.plist");
    const float cellW = 0.125f * w, cellH = 0.1625f * h;
    eng::Layer* container = eng::Layer::create();
    container->setAnchorPoint(eng::Point(0, 0));
    // Six rows of 0.1625 h make 0.975 h, more than the 0.405 h the view shows, so the grid scrolls
    // vertically.
    container->setContentSize(eng::Size(6 * cellW, 6 * cellH));
    for (int i = 1; i <= kFaces; ++i) {
        const std::string name = std::to_string(i) + ".png";
        eng::SpriteFrame* frame = loader->makeSpriteFrameByName(name);
        // A missing frame still yields an empty sprite, so every face gets its item and
        // m_faceMenus stays in step with the face numbers.
        eng::Sprite* normal = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
        eng::Sprite* pressed = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
        pressed->setColor(eng::Color3B(166, 166, 166));
        eng::MenuItemSprite* item =
            eng::MenuItemSprite::create(normal, pressed, this, menu_selector(ChatCombineLayer::onChatFaceClick));
        // The tag carries the face number to onChatFaceClick.
        item->setTag(i);
        eng::Menu* menu = eng::Menu::create(item);
        menu->setScale(1.f);
        menu->setAnchorPoint(eng::Point(0, 0));
        // Faces fill rows of six from the top, while y grows upward, hence the subtraction from
        // the full height. Face 8 gives c = 1 and r = 1, which puts it at x = 0.175 w and y =
        // 0.73125 h.
        const int c = (i - 1) % 6, r = (i - 1) / 6;
        menu->setPosition(eng::Point(c * cellW * 0.9f + cellW / 2.f, 6 * cellH - (r * cellH + cellH / 2.f)));
        container->addChild(menu);
        m_faceMenus.push_back(menu);
    }
    m_faces = eng::ScrollView::create(eng::Size(0.7f * w, 0.405f * h), container);
    m_faces->setDirection(eng::ScrollViewDirection::VERTICAL);
    m_faces->setAnchorPoint(eng::Point(0, 0));
    m_faces->setPosition(eng::Point(0.1346f * w, 0.1885f * h));
    m_faces->setContentSize(container->getContentSize());
    addChild(m_faces, 10);
    m_faces->setVisible(false);
    return true;
}

void ChatCombineLayer::onEnter() {
    Layer::onEnter();
    m_tab = 0;
    // Opening reuses the click handler, so the phrase tab is selected, filled and shown in one go,
    // with the button sound.
    onCustomClick(nullptr);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (m_table) m_table->setTouchPriority(kInnerPriority);
    if (m_pMenu) m_pMenu->setTouchPriority(kInnerPriority);
    if (m_editBox) m_editBox->setTouchPriority(kInnerPriority);
    if (m_faces) m_faces->setTouchPriority(kFacesPriority);
    for (eng::Menu* menu : m_faceMenus) menu->setTouchPriority(kInnerPriority);
}

void ChatCombineLayer::onExit() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    Layer::onExit();
}

void ChatCombineLayer::setCallBack(eng::Ref* target, eng::SEL_CallFuncN handler) {
    m_target = target;
    m_handler = handler;
}

// Faces count from 1 and the list from 0: face 1 is entry 0, and a number outside the list gives
// null.
eng::Menu* ChatCombineLayer::getFaceMenu(int face) const {
    return face >= 1 && face <= static_cast<int>(m_faceMenus.size()) ? m_faceMenus[face - 1] : nullptr;
}

void ChatCombineLayer::selectTab(int tab) {
    // The tab is stored before the null test, so the table callbacks follow it even when the
    // layout lacks a tab button.
    m_tab = tab;
    if (!m_pMenuItemCustom || !m_pMenuItemFace || !m_pMenuItemChatRecord) return;
    eng::MenuItem* items[3] = {m_pMenuItemCustom, m_pMenuItemFace, m_pMenuItemChatRecord};
    for (int i = 0; i < 3; ++i) {
        if (i == tab)
            items[i]->selected();
        else
            items[i]->unselected();
    }
}

void ChatCombineLayer::onCustomClick(eng::Ref*) {
    GameSoundEff::Instance()->playSoundEff(kButtonSound);
    if (m_faces) m_faces->setVisible(false);
    selectTab(0);
    if (m_table) {
        // The reload must come after selectTab, since the row count, row height and row text all
        // depend on m_tab.
        m_table->reloadData();
        m_table->setVisible(true);
    }
}

void ChatCombineLayer::onFaceClick(eng::Ref*) {
    GameSoundEff::Instance()->playSoundEff(kButtonSound);
    selectTab(1);
    if (m_table) m_table->setVisible(false);
    if (m_faces) m_faces->setVisible(true);
}

void ChatCombineLayer::onChatRecord(eng::Ref*) {
    if (m_faces) m_faces->setVisible(false);
    selectTab(2);
    if (m_table) {
        m_table->reloadData();
        m_table->setVisible(true);
    }
}

unsigned ChatCombineLayer::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(m_tab == 2 ? m_record.size() : m_phrases.size());
}

eng::Size ChatCombineLayer::cellSizeForTable(eng::TableView*) {
    return m_tab == 0 ? eng::Size(600, 45) : eng::Size(600, 35);
}

eng::TableViewCell* ChatCombineLayer::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    const bool record = m_tab == 2;
    std::string text;
    if (record) {
        // With five entries row 0 reads entry 4 and row 4 reads entry 0. An index past the end
        // leaves the text empty.
        if (idx < m_record.size()) text = m_record[m_record.size() - 1 - idx];  // the newest first
    } else if (idx < m_phrases.size()) {
        text = m_phrases[idx];
    }
    eng::TableViewCell* cell = table->dequeueCell();
    eng::Label* label = nullptr;
    if (cell) {
        // A reused cell already holds its label, found by tag, so a second one is not stacked on
        // top. Text and look are then set anew for both kinds of cell.
        label = dynamic_cast<eng::Label*>(cell->getChildByTag(kCellLabelTag));
    } else {
        cell = eng::TableViewCell::create();
    }
    if (!label) {
        label = eng::Label::create("", tipText("HD_STR_FONT"), 25);
        label->setAnchorPoint(eng::Point(0, 0));
        cell->addChild(label, 0, kCellLabelTag);
    }
    label->setString(text);
    label->setFontSize(25);
    label->setPosition(eng::Point(0, 5));
    // A reused cell takes the colour of the tab it now shows.
    label->setColor(record ? eng::Color3B(255, 255, 255) : eng::Color3B(0, 0, 0));
    return cell;
}

void ChatCombineLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    // Rows of the chat record do not react to touches. A phrase is put into the edit box first
    // because onSendClick reads its text from there.
    if (m_tab == 2 || !cell) return;
    auto* label = dynamic_cast<eng::Label*>(cell->getChildByTag(kCellLabelTag));
    if (!label || !m_editBox) return;
    m_editBox->setText(label->getString());
    onSendClick(nullptr);
}

void ChatCombineLayer::toast(const std::string& key) {
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(kToast, tipText(key));
}

void ChatCombineLayer::onSendClick(eng::Ref*) {
    GameSoundEff::Instance()->playSoundEff(kButtonSound);
    const std::string typed = m_editBox ? m_editBox->getText() : std::string();
    if (typed.empty()) {
        toast("STR_CHAT_TIP");
        return;
    }
    // The trimmed copy serves the checks only: it turns away text made of blanks and is searched
    // for the barred words. What goes out is the text as typed.
    const std::string trimmed = ltrim(rtrim(typed));
    if (trimmed.empty()) {
        toast("STR_CHAT_TIP");
        return;
    }
    // An empty word (a missing key) is found in every text: it checks nothing.
    for (const char* key : {"SENSITIVE_WORD_1", "SENSITIVE_WORD_2"}) {
        const std::string word = tipText(key);
        if (!word.empty() && trimmed.find(word) != std::string::npos) {
            toast("STR_CHAT_SENSITIVE");
            return;
        }
    }
    // The callback or close may drop the last reference to this layer, so one is held until the
    // method returns.
    eng::RefGuard keep(this);
    // Text containing kHiddenWord anywhere is not sent as chat; it calls the handler given to
    // setCallBack, with this layer as the argument.
    if (typed.find(kHiddenWord) != std::string::npos) {
        if (m_target && m_handler) (m_target->*m_handler)(this);
    } else {
        CGameLogic* logic = g_game.getGameLogic();
        if (ITable* table = logic ? logic->getTable() : nullptr) table->sendChatMessage(typed);
    }
    close();
}

void ChatCombineLayer::onChatFaceClick(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    char number[16];
    // The number is padded to two digits, so face 7 is sent as the marker followed by "07".
    std::snprintf(number, sizeof number, "%02d", item->getTag());
    eng::RefGuard keep(this);
    CGameLogic* logic = g_game.getGameLogic();
    if (ITable* table = logic ? logic->getTable() : nullptr)
        table->sendChatMessage(tipText("STR_CHAT_FACE") + number);
    close();
}

void ChatCombineLayer::keyBackClicked() { close(); }

bool ChatCombineLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    // Without a background there is no inside to test, so any touch closes the panel.
    if (!m_pSpriteBg) {
        close();
        return true;
    }
    const eng::Size size = m_pSpriteBg->getContentSize();
    const eng::Point anchor = m_pSpriteBg->getAnchorPoint();
    const eng::Point at = m_pSpriteBg->getPosition();
    // The position is that of the anchor, so the anchor's share of the size is taken off to reach
    // the lower left corner. A 400 x 300 background anchored at its centre at (500, 300) starts at
    // (300, 150).
    const eng::Rect box(at.x - size.width * anchor.x, at.y - size.height * anchor.y, size.width, size.height);
    if (!box.containsPoint(convertTouchToNodeSpace(touch))) close();
    return true;
}

void ChatCombineLayer::close() {
    eng::RefGuard keep(this);
    // The parent test makes a second close harmless, for instance when a callback has already
    // removed the panel.
    if (getParent()) removeFromParentAndCleanup(true);
}

bool ChatCombineLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    // The quoted names have to match those in the ccbi layout. A member the layout does not supply
    // is tolerated, as the methods above test these pointers before use.
    BIND_MEMBER(this, "m_pSpriteBg", eng::Scale9Sprite*, m_pSpriteBg);
    BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
    BIND_MEMBER(this, "m_pMenuItemCustom", eng::MenuItem*, m_pMenuItemCustom);
    BIND_MEMBER(this, "m_pMenuItemFace", eng::MenuItem*, m_pMenuItemFace);
    BIND_MEMBER(this, "m_pMenuItemChatRecord", eng::MenuItem*, m_pMenuItemChatRecord);
    return false;
}

eng::SEL_MenuHandler ChatCombineLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onSendClick", ChatCombineLayer::onSendClick);
    // Two layout names differ from their methods: "onCustomItem" leads to onCustomClick, and
    // "onFaceItem" below to onFaceClick.
    BIND_MENU_HANDLER(this, "onCustomItem", ChatCombineLayer::onCustomClick);
    BIND_MENU_HANDLER(this, "onChatRecord", ChatCombineLayer::onChatRecord);
    BIND_MENU_HANDLER(this, "onFaceItem", ChatCombineLayer::onFaceClick);
    return nullptr;
}
