#pragma once
// The message box: a modal layer read from "AlertDialog.ccbi" (or the offer
// layout "AlertYouHui.ccbi") with OK and Cancel (type 0) or one button
// (type 1), an optional check box and offer fields. A button calls the
// opener's handler with the dialog as sender, then the dialog removes
// itself. It swallows every touch while it is open; of several open
// dialogs the newest takes touches first (it enters below the priorities of
// those already open). Main thread only.
#include <string>
#include <vector>

#include "core/config/GameConfig.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

class AlertDialogLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutSelectorResolver {
public:
    static AlertDialogLayer* create();
    bool init() override;

    // Registers the loader, reads the layout of that folder and file and
    // returns the dialog (autoreleased), or null (logged).
    static AlertDialogLayer* read(const std::string& file);

    // Either handler may be null; the target is not owned.
    void setTarget(eng::Ref* target, eng::SEL_MenuHandler ok, eng::SEL_MenuHandler cancel);
    void setType(int type);
    int getType() const { return m_type; }
    // mode 1: left-aligned; anything else: centred.
    void setMessage(const std::string& text, int mode = 0);
    // which: 1 OK, 2 Cancel, 3 the single button.
    void setBtn3Text(const std::string& text, int which);
    void setCheckShow();
    void setGoodInfo(const MysShop& offer);
    const MysShop& getGoodInfo() const { return m_offer; }
    bool isChecked() const { return m_checked; }
    eng::Label* getMessageLabel() const { return m_message; }

    void onOKClick(eng::Ref* sender);
    void onCancleClick(eng::Ref* sender);
    void onCheckClick(eng::Ref* sender);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    // The priorities of a dialog opened while no other is open; each one
    // opened over others takes the two numbers below the lowest in use.
    static constexpr int kTouchPriority = -402;
    static constexpr int kMenuPriority = -403;
    ~AlertDialogLayer() override;

private:
    // The dialogs in the scene, oldest first.
    static std::vector<AlertDialogLayer*>& openDialogs();
    void leaveStack();
    void finish(eng::SEL_MenuHandler handler);

    eng::RefPtr<eng::Menu> m_pMenu;
    eng::Label* m_message = nullptr;  // a child while shown
    eng::RefPtr<eng::MenuItem> m_btncancel;
    eng::RefPtr<eng::MenuItem> m_btnok;
    eng::RefPtr<eng::MenuItem> m_btn3ok;
    eng::RefPtr<eng::MenuItem> m_btnCheck;
    eng::RefPtr<eng::Label> m_btn1text;
    eng::RefPtr<eng::Label> m_btn2text;
    eng::RefPtr<eng::Label> m_btn3text;
    eng::RefPtr<eng::Label> m_LabelTiShi;
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_ok = nullptr;
    eng::SEL_MenuHandler m_cancel = nullptr;
    int m_type = 0;
    bool m_checked = false;
    MysShop m_offer;
    eng::RefPtr<eng::Label> m_pCost;
    eng::RefPtr<eng::Label> m_pNowCost;
    eng::RefPtr<eng::Label> m_pNameAndTips;
    bool m_swallow = true;
};

ENG_LAYOUT_LOADER(AlertDialogLoader, AlertDialogLayer);
