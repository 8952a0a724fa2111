#pragma once
// The table's chat panel (layout class "ChatCombineLayer", read from
// "ccb/ChatCombine.ccbi"): three tabs (phrases, faces, the chat record), a
// one-line text field of up to 20 characters and a send button. A typed
// text is checked trimmed and sent as typed; a text with the hidden word
// goes to the panel's callback instead. Sending closes the panel, so does a
// touch outside its background or the back key. Modal: it swallows every
// touch at -400; its table view, tabs and text field work at -401, the
// faces' scroll view at -405 and each face at -401. Main thread only.
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Selectors.h"
#include "engine/TableView.h"

class ChatCombineLayer : public eng::Layer,
                         public eng::TableViewDataSource,
                         public eng::TableViewDelegate,
                         public eng::LayoutMemberAssigner,
                         public eng::LayoutSelectorResolver {
public:
    ENG_CREATE_FUNC(ChatCombineLayer)
    // Builds the panel: the record copied from the logic, the phrases, the
    // text field, the table view and the faces.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The panel read from its layout, or null (logged).
    static ChatCombineLayer* read();

    // Called with the panel for the hidden command; not owned.
    void setCallBack(eng::Ref* target, eng::SEL_CallFuncN handler);

    void onSendClick(eng::Ref* sender);
    void onCustomClick(eng::Ref* sender);
    void onFaceClick(eng::Ref* sender);
    void onChatRecord(eng::Ref* sender);
    // A face item (its tag is the face number).
    void onChatFaceClick(eng::Ref* sender);

    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    void keyBackClicked() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

    int getSelectedTab() const { return m_tab; }
    eng::EditBox* getEditBox() const { return m_editBox; }
    eng::TableView* getTableView() const { return m_table; }
    eng::ScrollView* getFaceView() const { return m_faces; }
    // The menu of face i (1 to 33), or null.
    eng::Menu* getFaceMenu(int face) const;
    const std::vector<std::string>& getPhrases() const { return m_phrases; }
    const std::vector<std::string>& getRecord() const { return m_record; }

    static constexpr int kTouchPriority = -400;
    static constexpr int kInnerPriority = -401;
    static constexpr int kFacesPriority = -405;
    static constexpr int kMaxChars = 20;
    static constexpr int kFaces = 33;
    static constexpr int kCellLabelTag = 123;
    // The word that switches on the seat heads' player ids.
    static constexpr const char* kHiddenWord = "QUILLOP";

    eng::RefPtr<eng::Scale9Sprite> m_pSpriteBg;
    eng::RefPtr<eng::Menu> m_pMenu;
    eng::RefPtr<eng::MenuItem> m_pMenuItemCustom;
    eng::RefPtr<eng::MenuItem> m_pMenuItemFace;
    eng::RefPtr<eng::MenuItem> m_pMenuItemChatRecord;

private:
    void selectTab(int tab);
    void toast(const std::string& key);
    void close();

    eng::EditBox* m_editBox = nullptr;  // children
    eng::TableView* m_table = nullptr;
    eng::ScrollView* m_faces = nullptr;
    std::vector<eng::Menu*> m_faceMenus;  // in the faces' container
    std::vector<std::string> m_phrases;
    std::vector<std::string> m_record;
    int m_tab = 0;
    eng::Ref* m_target = nullptr;  // not owned
    eng::SEL_CallFuncN m_handler = nullptr;
};

ENG_LAYOUT_LOADER(ChatCombineLayerLoader, ChatCombineLayer);
