/*
 * Keeps the typed text apart from what the label shows. Text comes in through setString or, while
 * attached, insertText, and goes out through deleteBackward; changes pass through refresh, which
 * picks placeholder, stars or text, then resizes the field and moves the cursor. The end of a
 * touch decides whether the field is attached.
 */
#include "core/ui/MTextField.h"

#include "engine/Label.h"

MTextField* MTextField::create(std::string placeholder, std::string fontName, float fontSize) {
    return create(placeholder, fontName, fontSize, eng::Size());
}

MTextField* MTextField::create(std::string placeholder, std::string fontName, float fontSize, eng::Size dimensions) {
    return eng::createAndInit<MTextField>(
        [&](MTextField* p) { return p->initWithPlaceholder(placeholder, fontName, fontSize, dimensions); });
}

bool MTextField::initWithPlaceholder(const std::string& placeholder, const std::string& fontName, float fontSize,
                                     const eng::Size& dimensions) {
    if (!MTouchLayer::init()) return false;
    m_placeholder = placeholder;
    m_label = eng::Label::create(placeholder, fontName, fontSize, dimensions, eng::TextHAlignment::LEFT,
                                 eng::TextVAlignment::CENTER);
    m_cursor = eng::Label::create("|", fontName, fontSize);
    if (!m_label || !m_cursor) return false;
    m_label->setAnchorPoint(eng::Point(0, 0));
    m_cursor->setAnchorPoint(eng::Point(0, 0));
    addChild(m_label);
    addChild(m_cursor);
    // Sees every touch, to close the input method on a tap elsewhere.
    setSwallowsTouches(false);
    refresh();
    return true;
}

void MTextField::setIsPsw(bool on) {
    m_password = on;
    refresh();
}

void MTextField::setString(const std::string& text) {
    m_text = text.size() > static_cast<size_t>(m_limit) ? text.substr(0, m_limit) : text;
    refresh();
}

bool MTextField::attachWithIME() {
    m_attached = true;
    refresh();
    return true;
}

bool MTextField::detachWithIME() {
    m_attached = false;
    refresh();
    return true;
}

bool MTextField::insertText(const std::string& text) {
    // The limit counts bytes: with 28 held and a limit of 30, a three-byte character is refused
    // and the text stays as it was.
    if (!m_attached || m_text.size() + text.size() > static_cast<size_t>(m_limit)) return false;
    m_text += text;
    refresh();
    return true;
}

void MTextField::deleteBackward() {
    if (m_text.empty()) return;
    // UTF-8 continuation bytes look like 10xxxxxx, so the loop walks back to the lead byte and the
    // erase takes the character from there: for the bytes E4 BD A0 alone, end goes from 2 to 0.
    size_t end = m_text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
    m_text.erase(end);
    refresh();
}

void MTextField::refresh() {
    std::string shown = m_text.empty() ? m_placeholder : (m_password ? std::string(m_text.size(), '*') : m_text);
    m_label->setString(shown);
    // The label needs its new string first, because the field's size and the cursor position are
    // read back from it.
    setContentSize(m_label->getContentSize());
    // With no text the cursor stands at the left, in front of the placeholder, not after it.
    float x = m_text.empty() ? 0.f : m_label->getContentSize().width + kCursorOffset;
    m_cursor->setPosition(eng::Point(x, 0));
    m_cursor->setVisible(m_attached);
}

// Claims a touch wherever it lands, since an unclaimed touch would not report its end, and that
// end closes the field on a tap elsewhere.
bool MTextField::ccTouchBegan(eng::Touch*, eng::Event*) { return isVisibleInTree(); }

void MTextField::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    if (hits(touch, m_label)) attachWithIME();
    else detachWithIME();
}
