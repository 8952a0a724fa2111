/*
 * Keeps a text string in step with the label that shows it, and takes typed characters only
 * between openInput and closeInput. A touch that both starts and ends inside the box opens input;
 * insertText and deleteBackward then edit m_text and go through changed, which updates the label
 * and tells the delegate. The setters for text, placeholder and font colour go straight to
 * refresh, so code that sets the text triggers no callback. An onExit while editing closes the
 * input first, with the same delegate calls.
 */
#include "engine/EditBox.h"

#include <cstdio>

#include "engine/Log.h"

namespace eng {

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return createAndInit<EditBox>([&](EditBox* e) { return e->initWithSizeAndBackgroundSprite(size, background); });
}

EditBox::~EditBox() {
    ENG_SAFE_RELEASE(m_background);
    ENG_SAFE_RELEASE(m_label);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!Control::init()) return false;
    if (!background) {
        // A background picture that did not load: the box works without it.
        logPriority(LogPriority::Warn, "edit box without a background");
        background = Scale9Sprite::create();
        if (!background) return false;
    }
    m_background = background;
    m_background->retain();
    m_background->setAnchorPoint(Point());
    addChild(m_background, 0);
    m_label = Label::create(std::string(), std::string(), 20.f);
    m_label->retain();
    m_label->setAnchorPoint(Point(0.f, 0.5f));
    addChild(m_label, 1);
    // Comes after both children exist, since setContentSize is what sizes the background and
    // places the label.
    setContentSize(size);
    refresh();
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Control::setContentSize(size);
    if (m_background) m_background->setPreferredSize(size);
    if (m_label) m_label->setPosition(Point(5.f, size.height / 2.f));
}

void EditBox::refresh() {
    if (!m_label) return;
    const bool empty = m_text.empty();
    m_label->setString(empty ? m_placeholder : m_text);
    m_label->setColor(empty ? m_placeholderColor : m_fontColor);
}

void EditBox::changed() {
    refresh();
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::setText(const std::string& text) {
    m_text = text;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    refresh();
}

void EditBox::setFontColor(const Color3B& c) {
    m_fontColor = c;
    refresh();
}

void EditBox::setFontName(const std::string& name) { m_label->setFontName(name); }

void EditBox::setFontSize(float size) { m_label->setFontSize(size); }

void EditBox::openInput() {
    if (m_editing) return;
    m_editing = true;
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeInput() {
    if (!m_editing) return;
    m_editing = false;
    // A delegate callback may drop the last outside reference to the box; the guard holds it until
    // both calls are done. m_delegate is tested twice because the first callback can clear it.
    RefGuard keep(this);
    if (m_delegate) m_delegate->editBoxReturn(this);
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

size_t EditBox::insertText(const std::string& text) {
    if (!m_editing) {
        ENG_LOG_ERROR("edit box: text typed while not editing");
        return 0;
    }
    size_t have = Label::charCount(m_text);
    size_t taken = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        uint32_t cp = Label::nextCodePoint(text, i);
        // Dropped line breaks are skipped before the limit test, so they use up no room: with a
        // limit of 5, the text abc and the input d, line break, efg in NUMERIC mode, d and e are
        // taken and 2 is returned.
        if (m_inputMode != EditBoxInputMode::ANY && (cp == '\n' || cp == '\r')) continue;
        if (m_maxLength > 0 && have >= static_cast<size_t>(m_maxLength)) break;
        m_text.append(text, start, i - start);
        ++have;
        ++taken;
    }
    if (taken) changed();
    return taken;
}

void EditBox::deleteBackward() {
    if (!m_editing || m_text.empty()) return;
    // The start of the last character.
    size_t last = 0;
    // Characters differ in byte length, so the walk starts at the front: for a (1 byte) then é (2
    // bytes) last ends at 1 and the erase leaves a.
    for (size_t i = 0; i < m_text.size();) {
        last = i;
        Label::nextCodePoint(m_text, i);
    }
    m_text.erase(last);
    changed();
}

bool EditBox::ccTouchBegan(Touch* touch, Event*) {
    // One touch at a time: a second finger is refused while m_touchId holds the first.
    if (m_touchId >= 0 || !isTouchInside(touch)) return false;
    m_touchId = touch->getID();
    return true;
}

void EditBox::ccTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != m_touchId) return;
    m_touchId = -1;
    if (isTouchInside(touch)) openInput();
}

void EditBox::ccTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() == m_touchId) m_touchId = -1;
}

void EditBox::onExit() {
    m_touchId = -1;
    if (m_editing) closeInput();
    Control::onExit();
}

std::string EditBox::describe() const {
    return "\"" + m_text + "\"" + (m_editing ? " editing" : "");
}

}  // namespace eng
