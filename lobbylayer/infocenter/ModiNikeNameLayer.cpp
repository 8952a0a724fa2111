/*
 * Asks for a new nickname and hands itself to the target once the text passes the checks. The edit
 * box is made on first entry, OK copies its text to m_nickName, and refusal() names the message to
 * show or lets the text through. The target then reads the name with getNickName(), after which
 * the dialog removes itself. Sending the name is left to the target.
 */
#include "lobbylayer/infocenter/ModiNikeNameLayer.h"

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/manager/IGameManager.h"
#include "core/platform/BaseGamePlat.h"
#include "engine/Director.h"
#include "lobbylayer/common/Tips.h"

bool ModiNikeNameLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

void ModiNikeNameLayer::setTarget(eng::Ref* target, eng::SEL_CallFuncO selector) {
    m_target = target;
    m_selector = selector;
}

void ModiNikeNameLayer::onEnter() {
    // Made once, so entering again keeps the text typed so far. Adding it before Layer::onEnter
    // lets it enter together with the other children.
    if (!m_editBox) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        m_editBox = eng::EditBox::create(eng::Size(0.45f * win.width, 0.09f * win.height),
                                         eng::Scale9Sprite::create(g_strHallCommon + "calls_info.png"));
        if (m_editBox) {
            m_editBox->setPosition(eng::Point(0.5f * win.width, 0.63f * win.height));
            m_editBox->setInputMode(eng::EditBoxInputMode::SINGLE_LINE);
            m_editBox->setFontColor(eng::Color3B(0, 0, 0));
            // This limit counts characters, while refusal() counts bytes, so text the box accepts
            // can still be too long there.
            m_editBox->setMaxLength(kMaxChars);
            GameSDK* sdk = g_lobby.getGameSDK();
            const int self = sdk ? sdk->getGameManager()->getUserId() : -1;
            // Without an SDK the preset is whatever is saved under user id -1.
            m_editBox->setText(GameInfoSave::instance()->getNickName(self));
            addChild(m_editBox);
        }
    }
    Layer::onEnter();
    setTouchEnabled(true);
    // Menu and edit box must be asked before this layer, whose ccTouchBegan claims every touch.
    if (m_pMenu) m_pMenu->setTouchPriority(kInnerPriority);
    if (m_editBox) m_editBox->setTouchPriority(kInnerPriority);
    if (m_pStaticLab1) m_pStaticLab1->setString(tipText("STR_OK"));
    if (m_pStaticLab2) m_pStaticLab2->setString(tipText("STR_CANCEL"));
    if (m_pStaticLab4) m_pStaticLab4->setString(tipText("STR_STATICLAB1"));
    if (m_pStaticLab5) m_pStaticLab5->setString(tipText("STR_STATICLAB2"));
}

void ModiNikeNameLayer::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

bool ModiNikeNameLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return true; }

std::string ModiNikeNameLayer::refusal(const std::string& text) {
    // Bytes, not characters: six characters of three bytes make 18 and pass, seven make 21 and are
    // refused.
    if (text.size() < kMinBytes || text.size() > kMaxBytes) return "NICKNAME_ERROR";
    // An empty check word is found in every text: the rule then refuses all.
    for (const char* word : {"SENSITIVE_WORD_1", "SENSITIVE_WORD_2"})
        if (text.find(tipText(word)) != std::string::npos) return "STR_CHAT_SENSITIVE";
    // Words from this pair are reported under a different message key than the pair above. The
    // order of the checks decides which message a text breaking several rules gets.
    for (const char* word : {"NICKNAME_ERROR3", "NICKNAME_ERROR4"})
        if (text.find(tipText(word)) != std::string::npos) return "NICKNAME_ERROR5";
    return "";
}

void ModiNikeNameLayer::onOkClick(eng::Ref*) {
    // Stored before the check, so m_nickName may hold a refused text; the target is called only
    // after it passed. Without an edit box the text is empty and is refused as too short.
    m_nickName = m_editBox ? m_editBox->getText() : std::string();
    const std::string key = refusal(m_nickName);
    if (!key.empty()) {
        // Without a platform object no message appears, but the dialog stays open all the same.
        if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(4, tipText(key));
        return;
    }
    // The guard keeps the dialog alive while the target reads the name and while the parent lets
    // go of it.
    eng::RefGuard keep(this);
    if (m_target && m_selector) (m_target->*m_selector)(this);
    if (getParent()) removeFromParentAndCleanup(true);
}

// Closes without calling the target, so the typed text goes nowhere.
void ModiNikeNameLayer::onCancelClick(eng::Ref*) {
    eng::RefGuard keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
}

bool ModiNikeNameLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pStaticLab1", eng::Label*, m_pStaticLab1);
    BIND_MEMBER(this, "m_pStaticLab2", eng::Label*, m_pStaticLab2);
    BIND_MEMBER(this, "m_pStaticLab3", eng::Label*, m_pStaticLab3);
    BIND_MEMBER(this, "m_pStaticLab4", eng::Label*, m_pStaticLab4);
    BIND_MEMBER(this, "m_pStaticLab5", eng::Label*, m_pStaticLab5);
    BIND_MEMBER(this, "m_pMenu", eng::Menu*, m_pMenu);
    return false;
}

eng::SEL_MenuHandler ModiNikeNameLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onOkClick", ModiNikeNameLayer::onOkClick);
    BIND_MENU_HANDLER(this, "onCancelClick", ModiNikeNameLayer::onCancelClick);
    return nullptr;
}
