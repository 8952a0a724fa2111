// The table scene's own touches: the slide-out options panel and the help
// layer.
#include "Classes/GameLayer/GameLayer.h"

#include <algorithm>

#include "Classes/GameLayer/QLHoldPokerLayer.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"

namespace {

// The weakest priority of those set below: the menus and the hand, at -314 to -311, are asked
// first, and the scene gets what they do not claim.
constexpr int kScenePriority = -310;

}  // namespace

void GameLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kScenePriority, true);
    if (m_pTipsMenu) m_pTipsMenu->setTouchPriority(-314);
    if (m_pOptionMenu) m_pOptionMenu->setTouchPriority(-313);
    if (m_pCutMenu) m_pCutMenu->setTouchPriority(-312);
    m_holdPoker->setTouchPriority(-311);
    if (m_pMenuAct) m_pMenuAct->setTouchPriority(-311);
}

// Returning true claims the touch; only then do the moved and ended handlers run for it.
bool GameLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_GameOptionLayer) m_GameOptionLayer->setVisible(true);
    eng::Point p = touch->getLocation();
    eng::Size size = m_GameOption ? m_GameOption->getContentSize() : eng::Size();
    eng::Rect panel(0, 0, size.width, size.height);
    // A drag may start only in the left 40 percent of the panel's width: for a width of 500, x
    // from 0 to 200.
    eng::Rect tab(0, 0, size.width * 0.4f, size.height);
    if (m_optionOpen) {
        // A touch beside the open panel closes it and is still claimed, so it does not also press
        // something underneath.
        if (!panel.containsPoint(p)) {
            moveOptionLayer(0, 0);
            m_optionOpen = false;
        }
        return true;
    }
    if (m_GameOption && tab.containsPoint(p)) {
        m_optionDragging = true;
        m_dragStart = p;
        return true;
    }
    // While the arranging panel or m_Overlayer is shown, the scene takes the touch and keeps it
    // from whatever lies below.
    if ((m_pCutPockerLayer && m_pCutPockerLayer->isVisible()) || (m_Overlayer && m_Overlayer->isVisible()))
        return true;
    // Claimed so that ccTouchEnded can close the tips.
    return TipsLayer && TipsLayer->isVisible();
}

void GameLayer::ccTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!m_optionDragging) return;
    float w = m_GameOption ? m_GameOption->getContentSize().width : 0.f;
    // Capped at the panel's width, so the panel never slides past its open position.
    moveOptionLayer(0, std::min(touch->getLocation().x, w));
}

void GameLayer::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Point p = touch->getLocation();
    if (m_optionDragging) {
        m_optionDragging = false;
        float w = m_GameOption ? m_GameOption->getContentSize().width : 0.f;
        // A drag to the right snaps fully open; at or beyond the width the move has already done
        // that. Ending level with the start or left of it closes the panel, so a plain tap does
        // too.
        if (p.x > m_dragStart.x) {
            if (p.x < w) moveOptionLayer(0, w);
        } else if (m_GameOptionLayer) {
            moveOptionLayer(0, 0);
        }
    }
    if (TipsLayer && TipsLayer->isVisible() && TipsLayerBg) {
        eng::Size s = TipsLayerBg->getContentSize();
        eng::Point a = TipsLayerBg->getAnchorPoint();
        eng::Point pos = TipsLayerBg->getPosition();
        // The position is that of the anchor, so the corner is worked back from it: x 400, anchor
        // 0.5 and width 300 give a left edge at 250.
        eng::Rect box(pos.x - a.x * s.width, pos.y - a.y * s.height, s.width, s.height);
        if (!box.containsPoint(p)) TipsLayer->setVisible(false);
    }
}

// A cancelled touch must end the drag as well, or m_optionDragging would stay set.
void GameLayer::ccTouchCancelled(eng::Touch* touch, eng::Event* event) { ccTouchEnded(touch, event); }

// x is how much of the panel shows. With a width of 500, 500 puts it at 0, fully open, 0 at -500,
// hidden, and 200 at -300.
void GameLayer::moveOptionLayer(float duration, float x) {
    if (!m_GameOptionLayer) return;
    float w = m_GameOption ? m_GameOption->getContentSize().width : 0.f;
    float target = x - w;
    // A slide still running would otherwise go on moving the panel away from the new place.
    m_GameOptionLayer->stopAllActions();
    if (duration <= 0) m_GameOptionLayer->setPosition(target, 0);
    else m_GameOptionLayer->runAction(eng::MoveTo::create(duration, eng::Point(target, 0)));
    // The open flag and the tab picture change only at the two ends; in between they keep their
    // last state.
    if (target == -w) {
        setTipsSelect(false);
        m_optionOpen = false;
    }
    if (target >= 0) {
        setTipsSelect(true);
        m_optionOpen = true;
    }
}

void GameLayer::setTipsSelect(bool open) {
    if (m_tipsselect) m_tipsselect->setVisible(open);
    if (m_tipsnormal) m_tipsnormal->setVisible(!open);
}
