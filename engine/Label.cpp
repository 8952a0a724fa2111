/*
 * Lays text out in lines by a computed character width and tells where each line sits in the
 * label. Changes to the text, font size or box run relayout(), which rebuilds the lines and sets
 * the node's content size from them. Alignment takes no part in that: lineOrigin() reads it on
 * each call, together with the current content size. Wrapping, measuring and counting all step
 * through the text with the same decoder, so they agree on what one character is.
 */
#include "engine/Label.h"

#include <algorithm>

namespace eng {
namespace {

// Next code point at s[i]; advances i. A malformed byte is one character.
uint32_t codePointAt(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot lead, such as a
    // stray continuation byte.
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return c;
    }
    // E4 BD A0 starts with 4, then 0x13D, then 0x4F60.
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is used up and its own value returned, so C3 41 reads as C3 and then
        // "A". Every path moves i by at least one, which the loops over a text rely on to end.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

}  // namespace

uint32_t Label::nextCodePoint(const std::string& text, size_t& i) { return codePointAt(text, i); }

size_t Label::charCount(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) codePointAt(text, i);
    return n;
}

Label* Label::create() { return createWithInit<Label>(); }

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAndInit<Label>(
        [&](Label* l) { return l->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign); });
}

Label::Label() { m_anchorPoint = Point(0.5f, 0.5f); }

bool Label::init() { return initWithString("", "", 12.f, Size(), TextHAlignment::LEFT, TextVAlignment::TOP); }

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    m_text = text;
    m_fontName = fontName;
    // Zero, negative and NaN sizes all become 0, as none of them compares greater than 0.
    m_fontSize = fontSize > 0 ? fontSize : 0.f;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    // Comes last because it reads the fields set above.
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void Label::setFontSize(float size) {
    m_fontSize = size > 0 ? size : 0.f;
    relayout();
}

void Label::setDimensions(const Size& box) {
    m_dimensions = box;
    relayout();
}

bool Label::isWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float Label::charWidth(uint32_t cp, float fontSize) { return isWide(cp) ? fontSize : fontSize * 0.5f; }

float Label::textWidth(const std::string& text, float fontSize) {
    float w = 0;
    for (size_t i = 0; i < text.size();) w += charWidth(nextCodePoint(text, i), fontSize);
    return w;
}

// Splits the text at each '\n', wraps every paragraph to the box width if there is one, then sizes
// the node. "a\n" gives two lines, the second empty, and an empty text gives one empty line.
void Label::relayout() {
    m_lines.clear();
    const float boxW = m_dimensions.width;
    size_t start = 0;
    while (true) {
        size_t nl = m_text.find('\n', start);
        std::string para = m_text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (boxW <= 0) {
            m_lines.push_back(para);
        } else {
            // Greedy wrap by characters, preferring the last space.
            std::string line;
            float width = 0;
            size_t lastSpace = std::string::npos;  // index in line after the space
            for (size_t i = 0; i < para.size();) {
                size_t from = i;
                uint32_t cp = nextCodePoint(para, i);
                float cw = charWidth(cp, m_fontSize);
                // An empty line takes any character, so one wider than the box still gets a line
                // to itself instead of being pushed on for ever.
                if (width + cw > boxW && !line.empty()) {
                    // With size 20 and width 50, "ab cde" overflows at "e": "ab " is stored, "cd"
                    // moves down and "e" joins it. The space stays on the upper line and counts in
                    // its width. If the space is the last character so far, the whole line is
                    // stored and nothing moves.
                    if (lastSpace != std::string::npos && lastSpace < line.size()) {
                        std::string rest = line.substr(lastSpace);
                        m_lines.push_back(line.substr(0, lastSpace));
                        line = rest;
                    } else {
                        m_lines.push_back(line);
                        line.clear();
                    }
                    width = textWidth(line, m_fontSize);
                    // The index belonged to the line just stored and would point to the wrong
                    // place in the new one.
                    lastSpace = std::string::npos;
                }
                line.append(para, from, i - from);
                width += cw;
                if (cp == ' ') lastSpace = line.size();
            }
            m_lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float textW = 0;
    for (const auto& l : m_lines) textW = std::max(textW, textWidth(l, m_fontSize));
    float textH = lineHeight(m_fontSize) * static_cast<float>(m_lines.size());
    // The single empty line of an empty text would otherwise give the label one line of height.
    if (m_text.empty()) textW = textH = 0;
    Size size(textW, textH);
    // Each side of the box counts separately, so a fixed width can go with a height taken from the
    // text.
    if (m_dimensions.width > 0) size.width = m_dimensions.width;
    if (m_dimensions.height > 0) size.height = m_dimensions.height;
    setContentSize(size);
}

Point Label::lineOrigin(size_t i) const {
    if (i >= m_lines.size()) return Point();
    const Size& box = getContentSize();
    float lh = lineHeight(m_fontSize);
    float textH = lh * static_cast<float>(m_lines.size());
    // y grows upwards. In a box 100 high, two lines at size 20 are 24 each and 48 together, so top
    // is 100, 74 or 48 for TOP, CENTER and BOTTOM, and the first line's bottom is at 76, 50 or 24.
    float top;  // y of the first line's top
    switch (m_vAlign) {
        case TextVAlignment::TOP: top = box.height; break;
        case TextVAlignment::CENTER: top = (box.height + textH) / 2.f; break;
        default: top = textH; break;
    }
    float w = textWidth(m_lines[i], m_fontSize);
    // A line wider than the box gets a negative x when centred or right-aligned, so it sticks out
    // on the left.
    float x = m_hAlign == TextHAlignment::LEFT ? 0.f
              : m_hAlign == TextHAlignment::CENTER ? (box.width - w) / 2.f
                                                    : box.width - w;
    return Point(x, top - lh * static_cast<float>(i + 1));
}

}  // namespace eng
