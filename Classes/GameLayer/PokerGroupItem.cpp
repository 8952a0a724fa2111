/*
 * Shows one suggested card arrangement and reports when it is picked. readPanel builds the panel
 * from its layout, showPockerType stores the pattern's cards and writes the row names, and
 * setCallBack sets who is told. The button passes the panel itself, so the target can read the
 * chosen cards back with getPokcerInfo.
 */
#include "Classes/GameLayer/PokerGroupItem.h"

#include "core/app/ResFolders.h"
#include "core/config/LangUtil.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"

PokerGroupItem* PokerGroupItem::readPanel(eng::Ref* owner) {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // Ties the class name used in the layout to this class's loader, so that the node read is a
    // PokerGroupItem as the typed read expects.
    lib->registerNodeLoader("PokerGroupItem", PokerGroupItemLoader::loader());
    return eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<PokerGroupItem>(g_strCcb + "PokerGroupItem.ccbi",
                                                                                    owner);
}

bool PokerGroupItem::init() {
    if (!eng::Layer::init()) return false;
    setTouchPriority(kPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);  // registered while in the scene
    return true;
}

void PokerGroupItem::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kPriority, true);
    // Keeps the menu one step ahead of the panel, which registers at kPriority.
    if (m_pmenu) m_pmenu->setTouchPriority(kPriority - 1);
}

bool PokerGroupItem::ccTouchBegan(eng::Touch*, eng::Event*) { return false; }

bool PokerGroupItem::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pPokerType0", eng::Label*, m_pPokerType0);
    BIND_MEMBER(this, "m_pPokerType1", eng::Label*, m_pPokerType1);
    BIND_MEMBER(this, "m_pPokerType2", eng::Label*, m_pPokerType2);
    BIND_MEMBER(this, "m_pPokerItemBg", eng::Sprite*, m_pPokerItemBg);
    BIND_MEMBER(this, "m_pmenu", eng::Menu*, m_pmenu);
    return false;
}

eng::SEL_MenuHandler PokerGroupItem::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onCutPoker", PokerGroupItem::onCutPoker);
    return nullptr;
}

std::string PokerGroupItem::getTypeString(int type) {
    // The range check keeps the key number within 0 to 5: type 1 reads STR_POCKERTYPE5 and type 6
    // reads STR_POCKERTYPE0.
    if (type < 1 || type > 6 || !g_pLangUtil) return std::string();
    // High card is the last key, three of a kind the first.
    return g_pLangUtil->getStr("STR_POCKERTYPE" + std::to_string(6 - type));
}

void PokerGroupItem::showPockerType(Trandeck::PokerP pattern) {
    // Replaces the cards of an earlier pattern, so a panel can be filled again without a reset.
    // They are stored even when a label is unbound.
    m_cards.assign(pattern.pockers().begin(), pattern.pockers().end());
    if (m_pPokerType0) m_pPokerType0->setString(getTypeString(pattern.dun1()));
    if (m_pPokerType1) m_pPokerType1->setString(getTypeString(pattern.dun2()));
    if (m_pPokerType2) m_pPokerType2->setString(getTypeString(pattern.dun3()));
}

void PokerGroupItem::setCallBack(eng::Ref* target, eng::SEL_CallFuncN selector) {
    m_target = target;
    m_selector = selector;
}

// Does nothing until setCallBack has given both a target and a selector.
void PokerGroupItem::onCutPoker(eng::Ref*) {
    if (m_target && m_selector) (m_target->*m_selector)(this);
}
