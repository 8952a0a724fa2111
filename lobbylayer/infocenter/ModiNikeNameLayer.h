#pragma once
// The nickname dialog of the information centre: a one-line edit box preset
// to the saved nickname. OK checks the text (2 to 18 bytes, none of the
// check words) and hands the dialog to its confirm callback; a refused text
// shows a toast and the dialog stays. Modal: it swallows every touch at
// -500, its menu and edit box work at -501. Main thread only.
#include <string>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Selectors.h"

class ModiNikeNameLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(ModiNikeNameLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Called with the dialog once a nickname passed; not owned.
    void setTarget(eng::Ref* target, eng::SEL_CallFuncO selector);
    // The text taken on OK.
    const std::string& getNickName() const { return m_nickName; }
    eng::EditBox* getEditBox() const { return m_editBox; }

    void onOkClick(eng::Ref* sender);
    void onCancelClick(eng::Ref* sender);
    // The key of the first rule the text breaks, or "" when it passes.
    static std::string refusal(const std::string& text);

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    static constexpr int kTouchPriority = -500;
    static constexpr int kInnerPriority = -501;
    static constexpr int kMaxChars = 16;
    static constexpr size_t kMinBytes = 2;
    static constexpr size_t kMaxBytes = 18;

    eng::RefPtr<eng::Label> m_pStaticLab1;
    eng::RefPtr<eng::Label> m_pStaticLab2;
    eng::RefPtr<eng::Label> m_pStaticLab3;
    eng::RefPtr<eng::Label> m_pStaticLab4;
    eng::RefPtr<eng::Label> m_pStaticLab5;
    eng::RefPtr<eng::Menu> m_pMenu;

private:
    eng::EditBox* m_editBox = nullptr;  // child
    std::string m_nickName;
    eng::Ref* m_target = nullptr;  // not owned
    eng::SEL_CallFuncO m_selector = nullptr;
};

ENG_LAYOUT_LOADER(ModiNikeNameLoader, ModiNikeNameLayer);
