/*
 * Builds the scrolling list of heads and keeps track of which one is selected. The list is made in
 * init, while labels, arrows and menu are bound later and set up in onEnter. A tapped item reports
 * to onHeadSelect, which moves the selection, and OK passes this layer to the target, which reads
 * the index from it. The container's x position drives the state of the arrows.
 */
#include "lobbylayer/infocenter/ChangeHeadLayer.h"

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/config/GameConfig.h"
#include "core/config/GameInfoSave.h"
#include "core/manager/GameSDK.h"
#include "core/manager/IGameManager.h"
#include "core/res/GameResDown.h"
#include "lobbylayer/common/Tips.h"

bool ChangeHeadLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    GameSDK* sdk = g_lobby.getGameSDK();
    const int self = sdk ? sdk->getGameManager()->getUserId() : -1;
    // Without an SDK the saved head is looked up under user id -1.
    m_selected = GameInfoSave::instance()->getHeadIndex(self);
    m_count = kHeadCount;

    // Resource version 0, or no configuration, means the frame picture comes from the common
    // folder; otherwise it comes from the game's resource folder.
    const bool packaged = !g_pGameConfig || g_pGameConfig->getResVersion("head") == 0;
    const std::string folder =
        packaged ? g_strHallCommon : GameResDown::getResPath(g_pGameConfig ? g_pGameConfig->getGameID() : 0);
    const std::string frame = folder + g_strHead + "change_head_bg.png";

    m_container = eng::Layer::create();
    float w = 0.f;
    for (int i = 0; m_container && i < m_count; ++i) {
        ChangeHeadItem* item =
            ChangeHeadItem::create(g_lobby.getHeadPath(i), frame, this, callfuncO_selector(ChangeHeadLayer::onHeadSelect));
        if (!item) continue;
        w = item->getContentSize().width;
        const float h = item->getContentSize().height;
        const int k = i / 2;
        // Heads fill column by column, even indexes in the upper row and odd ones in the lower.
        // With w = h = 100, index 5 is in column k = 2: x = 5 * 12.5 + 5 * 50 = 312.5, y = 75;
        // index 4 stands above it at y = 200.
        const float x = (2 * k + 1) * kMargin + (2 * k + 1) * w / 2;
        const float y = i % 2 == 0 ? 1.75f * h + 25 : 0.75f * h;
        item->setPosition(eng::Point(x, y));
        // The tag is the head index; onHeadSelect reads it back as the selection.
        m_container->addChild(item, 0, i);
        m_items[i] = item;
        if (i == m_selected) item->setSelect(true);
    }
    // Without a container the dialog still opens, with no list; the code below and updateArrows
    // rely on this check or their own.
    if (!m_container) return true;
    m_scroll = eng::ScrollView::create(eng::Size(690, 230), m_container);
    if (m_scroll) {
        m_scroll->ignoreAnchorPointForPosition(false);
        m_scroll->setAnchorPoint(eng::Point(0, 0));
        m_scroll->setPosition(eng::Point(135, 195));
        m_scroll->setDirection(eng::ScrollViewDirection::HORIZONTAL);
        // For w = 100 the width is 21 * 12.5 + 10 * 100 = 1262.5. w is that of the last item made,
        // so the pictures need one common size.
        m_scroll->setContentSize(eng::Size((m_count + 1) * kMargin + (m_count / 2) * w, 240));
        m_scroll->setDelegate(this);
        addChild(m_scroll, 100);
    }
    // The view puts its content at its start: the rows sit 15 above that.
    m_container->setPosition(eng::Point(0, 15));
    return true;
}

void ChangeHeadLayer::setTarget(eng::Ref* target, eng::SEL_CallFuncO selector) {
    m_target = target;
    m_selector = selector;
}

ChangeHeadItem* ChangeHeadLayer::getItem(int index) const {
    auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second;
}

void ChangeHeadLayer::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    // The menu and the list must come before this layer, which takes every touch that reaches it.
    if (m_pMenuLayer) m_pMenuLayer->setTouchPriority(kInnerPriority);
    if (m_scroll) m_scroll->setTouchPriority(kInnerPriority);
    if (m_LabelStatic1) m_LabelStatic1->setString(tipText("SELFINFO_STR_CHANGEHEAND1"));
    if (m_ItemOk) m_ItemOk->setString(tipText("STR_OK"));
    if (m_ItemCancel) m_ItemCancel->setString(tipText("STR_CANCEL"));
    updateArrows();
}

void ChangeHeadLayer::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

bool ChangeHeadLayer::ccTouchBegan(eng::Touch*, eng::Event*) { return true; }

void ChangeHeadLayer::scrollViewDidScroll(eng::ScrollView*) { updateArrows(); }

void ChangeHeadLayer::updateArrows() {
    // The arrows are bound only after init, so an earlier call has nothing to update; onEnter sets
    // their first state.
    if (!m_pMenuItemLeft || !m_pMenuItemRight || !m_container) return;
    const float x = m_container->getPosition().x;
    // x is 0 at the start of the list and falls as it scrolls: at -200 both arrows are enabled, at
    // -430 only the left one.
    m_pMenuItemLeft->setEnabled(x < 0);
    m_pMenuItemRight->setEnabled(x > kRightEnd);
}

void ChangeHeadLayer::onHeadSelect(eng::Ref* sender) {
    auto* chosen = dynamic_cast<ChangeHeadItem*>(sender);
    if (!chosen) return;
    // Clearing every frame first keeps at most one head selected.
    for (auto& entry : m_items) entry.second->setSelect(false);
    chosen->setSelect(true);
    m_selected = chosen->getTag();
}

void ChangeHeadLayer::onOkClick(eng::Ref*) {
    // The guard keeps the layer alive through the callback and the removal. The callback may
    // itself take the layer off its parent, hence the parent check after it.
    eng::RefGuard keep(this);
    if (m_target && m_selector) (m_target->*m_selector)(this);
    if (getParent()) removeFromParentAndCleanup(true);
}

void ChangeHeadLayer::onCancleClick(eng::Ref*) {
    eng::RefGuard keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
}

bool ChangeHeadLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pMenuItemLeft", eng::MenuItem*, m_pMenuItemLeft);
    BIND_MEMBER(this, "m_pMenuItemRight", eng::MenuItem*, m_pMenuItemRight);
    BIND_MEMBER(this, "m_pMenuLayer", eng::Menu*, m_pMenuLayer);
    BIND_MEMBER(this, "m_LabelStatic1", eng::Label*, m_LabelStatic1);
    BIND_MEMBER(this, "m_ItemOk", eng::Label*, m_ItemOk);
    BIND_MEMBER(this, "m_ItemCancel", eng::Label*, m_ItemCancel);
    return false;
}

eng::SEL_MenuHandler ChangeHeadLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onOkClick", ChangeHeadLayer::onOkClick);
    BIND_MENU_HANDLER(this, "onCancleClick", ChangeHeadLayer::onCancleClick);
    return nullptr;
}
