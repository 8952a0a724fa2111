#pragma once
// A single-line edit box: a nine-patch background of the box's size and a
// label showing the text (or the placeholder while the text is empty).
// There is no input method here: a tap on the box starts editing, and text
// comes in through insertText / deleteBackward (eng::testing::typeInto in
// tests) until closeInput. The maximum length counts characters (UTF-8
// code points), not bytes; typing stops at it, whole characters only.
// setText sets the whole text as given (the limit is for typing). Every
// input mode but ANY is single-line.
// Touches: kControlPriority, swallowing, a tap inside the box.
// Main thread only.
#include <string>

#include "engine/Control.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"

namespace eng {

class EditBox;

enum class EditBoxInputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public Control {
public:
    // Without a background (a picture that did not load) the box has an
    // empty one (logged).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    ~EditBox() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setFontColor(const Color3B& c);
    const Color3B& getFontColor() const { return m_fontColor; }
    void setFontName(const std::string& name);
    void setFontSize(float size);
    // 0 or less: no limit.
    void setMaxLength(int chars) { m_maxLength = chars; }
    int getMaxLength() const { return m_maxLength; }
    void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
    EditBoxInputMode getInputMode() const { return m_inputMode; }
    void setDelegate(EditBoxDelegate* d) { m_delegate = d; }
    Scale9Sprite* getBackground() const { return m_background; }
    Label* getLabel() const { return m_label; }

    // Input, in place of an input method.
    void openInput();
    // The return key: ends editing (editBoxReturn, then editBoxEditingDidEnd).
    void closeInput();
    bool isEditing() const { return m_editing; }
    // Appends the text's characters while the limit allows (a single-line
    // box drops line breaks); returns how many characters were taken.
    size_t insertText(const std::string& text);
    // Removes the last character.
    void deleteBackward();

    void setContentSize(const Size& size) override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    std::string describe() const override;

private:
    void refresh();
    void changed();

    Scale9Sprite* m_background = nullptr;  // children, retained
    Label* m_label = nullptr;
    std::string m_text;
    std::string m_placeholder;
    Color3B m_fontColor;
    Color3B m_placeholderColor{166, 166, 166};
    int m_maxLength = 0;
    EditBoxInputMode m_inputMode = EditBoxInputMode::ANY;
    EditBoxDelegate* m_delegate = nullptr;  // not owned
    bool m_editing = false;
    int m_touchId = -1;
};

}  // namespace eng
