#pragma once
// A one-line text input: a tap inside opens the input method, a tap outside
// closes it. The input method hands text in through insertText and
// deleteBackward. An insertion that would pass the byte limit (30 by
// default) is refused; in password mode every byte shows as "*". A cursor
// "|" follows the end of the shown text. Main thread only.
#include <string>

#include "core/ui/MTouchLayer.h"
#include "engine/Geometry.h"

namespace eng {
class Label;
}

class MTextField : public MTouchLayer {
public:
    static MTextField* create(std::string placeholder, std::string fontName, float fontSize);
    // A text box of the designed size.
    static MTextField* create(std::string placeholder, std::string fontName, float fontSize, eng::Size dimensions);
    bool initWithPlaceholder(const std::string& placeholder, const std::string& fontName, float fontSize,
                             const eng::Size& dimensions);

    void setLimitNum(int bytes) { m_limit = bytes; }
    int getLimitNum() const { return m_limit; }
    void setIsPsw(bool on);
    bool isPsw() const { return m_password; }
    const std::string& getString() const { return m_text; }
    void setString(const std::string& text);

    bool attachWithIME();
    bool detachWithIME();
    bool isAttached() const { return m_attached; }
    // From the input method; false when refused (closed, or over the limit).
    bool insertText(const std::string& text);
    // Removes the last character (one UTF-8 sequence).
    void deleteBackward();

    eng::Label* getLabel() const { return m_label; }
    eng::Label* getCursor() const { return m_cursor; }
    static constexpr float kCursorOffset = 3.0f;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

private:
    void refresh();

    eng::Label* m_label = nullptr;  // children
    eng::Label* m_cursor = nullptr;
    std::string m_placeholder;
    std::string m_text;
    int m_limit = 30;
    bool m_password = false;
    bool m_attached = false;
};
