#pragma once
// A text label with a fixed, deterministic text metric (no fonts are drawn):
//   - a character is one UTF-8 code point (a malformed byte counts as one);
//   - a wide character (CJK ideographs, kana, hangul, full-width forms, the
//     ranges U+1100-115F, U+2E80-A4CF, U+AC00-D7A3, U+F900-FAFF,
//     U+FE30-FE4F, U+FF00-FF60, U+FFE0-FFE6, U+20000-3FFFD) is fontSize wide;
//     every other character fontSize * 0.5;
//   - a line is fontSize * 1.2 high; '\n' starts a new line.
// Without a box (dimensions 0 x 0) the content size is the widest line by
// the number of lines. With a box of width w > 0, lines are wrapped before
// the character that would pass w (at the last space when the line has one)
// and the content size is the box (a box height of 0 takes the text's
// height). Alignment places the lines inside the box.
// Main thread only.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign,
                         TextVAlignment vAlign = TextVAlignment::TOP);

    Label();
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name) { m_fontName = name; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& box);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment a) { m_hAlign = a; }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlignment a) { m_vAlign = a; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }

    // The lines as laid out (after wrapping).
    const std::vector<std::string>& getLines() const { return m_lines; }
    // Where line i starts, in the node's space (x of its left edge, y of its
    // bottom), after alignment.
    Point lineOrigin(size_t i) const;

    // The metric.
    static float charWidth(uint32_t codePoint, float fontSize);
    static float textWidth(const std::string& text, float fontSize);
    static float lineHeight(float fontSize) { return fontSize * 1.2f; }
    static bool isWide(uint32_t codePoint);
    // The code point at text[i], advancing i past it (a malformed byte is
    // one character); the number of characters of a text.
    static uint32_t nextCodePoint(const std::string& text, size_t& i);
    static size_t charCount(const std::string& text);

    std::string describe() const override { return "\"" + m_text + "\""; }

private:
    void relayout();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12.f;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    std::vector<std::string> m_lines;
};

using LabelTTF = Label;

}  // namespace eng
