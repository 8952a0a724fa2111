/*
 * Builds one mail row straight from code, without a layout file: background, date, body text and
 * delete button are placed as fractions of the row size, which itself comes from the window size.
 * The row keeps the mail's ids, so a delete click passes the row itself to the registered
 * callback, and the receiver reads the id from it. Each part is skipped if its creation fails.
 */
#include "lobbylayer/mail/MailCell.h"

#include "core/app/ResFolders.h"
#include "core/ui/MMenu.h"
#include "core/util/Util.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "lobbylayer/common/Tips.h"

MailCell* MailCell::create(int typeId, int time, const std::string& text, int mailId) {
    MailCell* cell = new MailCell();
    // On failure the new cell has not reached the autorelease pool yet, so it is deleted directly.
    // Once autoreleased it must not be deleted by hand.
    if (!cell->initWithMail(typeId, time, text, mailId)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool MailCell::initWithMail(int typeId, int time, const std::string& text, int mailId) {
    if (!Node::init()) return false;
    m_typeId = typeId;
    m_mailId = mailId;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Size size(0.95f * win.width, 0.2f * win.height);
    if (eng::Scale9Sprite* bg = eng::Scale9Sprite::create(g_strHallFreeCoinImages + "free_coin_cell.png")) {
        bg->setContentSize(size);
        bg->ignoreAnchorPointForPosition(false);
        bg->setAnchorPoint(eng::Point(0, 0));
        bg->setPosition(eng::Point(0, 0));
        addChild(bg);
        // The labels and the button are laid out on the size the background reports; without a
        // background the computed size stays.
        size = bg->getContentSize();
    }
    setContentSize(size);
    const float w = size.width, h = size.height;
    const eng::Color3B white(255, 255, 255);
    if (eng::Label* date = eng::Label::create(getDate(time), "", 30)) {
        date->setPosition(eng::Point(0.1f * w, 0.5f * h));
        date->setColor(white);
        addChild(date);
    }
    if (eng::Label* body = eng::Label::create(text, tipText("HD_STR_FONT"), 22, eng::Size(0.7f * w, 0.8f * h),
                                              eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER)) {
        body->setPosition(eng::Point(0.55f * w, 0.5f * h));
        body->setColor(white);
        addChild(body);
    }
    if (eng::Menu* del = MMenu::create(this, menu_selector(MailCell::onDeleteClick), tipText("MAIL_DELETE"), 30)) {
        del->setPosition(eng::Point(0.94f * w, 0.5f * h));
        del->setColor(eng::Color3B(255, 0, 0));
        addChild(del);
    }
    return true;
}

void MailCell::setDelCallBack(eng::Ref* target, eng::SEL_CallFuncN selector) {
    m_delTarget = target;
    m_delSelector = selector;
}

void MailCell::onDeleteClick(eng::Ref*) {
    // With no callback registered, a click does nothing.
    if (m_delTarget && m_delSelector) (m_delTarget->*m_delSelector)(this);
}

// Cuts fixed positions out of the text: "2024-03-07 12:00:00" gives "03" from position 5 and "07"
// from position 8, leading zeros kept. Text shorter than ten characters gives an empty date.
std::string MailCell::getDate(int time) {
    const std::string text = time2str(time);  // "YYYY-MM-DD hh:mm:ss"
    if (text.size() < 10) return std::string();
    return text.substr(5, 2) + tipText("MAIL_STR_M") + text.substr(8, 2) + tipText("MAIL_STR_D");
}
