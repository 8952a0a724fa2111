// The table's chat: the chat button opens the panel for a seated player who
// is not arranging; received texts and faces go to the seats' bubbles, which
// come above the arranging panel only while it is closed.
#include "Classes/CGameLogic.h"
#include "Classes/GameLayer/ChatCombineLayer.h"
#include "Classes/GameLayer/ChatShowLayer.h"
#include "Classes/GameLayer/GameLayer.h"
#include "Classes/GameLayer/UserInfoLayer.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/platform/BaseGamePlat.h"
#include "lobbylayer/common/Tips.h"

namespace {

constexpr int kStanding = 2;   // the logic's own state while watching
constexpr int kArranging = 4;  // the logic's game state while the rows are arranged
constexpr int kChatUnderArranging = 1;
constexpr int kChatZ = 620;

void chatToast(const std::string& key) {
    if (BaseGamePlat* plat = g_lobby.getGamePlat()) plat->doAction(4, tipText(key));
}

}  // namespace

void GameLayer::onChatMsgClick(eng::Ref*) {
    CloseOption();
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    if (logic->getMyState() == kStanding) {
        chatToast("STR_CHAT_ERROR");
        return;
    }
    if (logic->getGameState() == kArranging) {
        chatToast("STR_CUTCHAT_ERROR");
        return;
    }
    ChatCombineLayer* panel = ChatCombineLayer::read();
    if (!panel) return;
    panel->setCallBack(this, eng::SEL_CallFuncN(&GameLayer::onChatCombineCallBack));
    addChild(panel, kChatPanelZ, kChatPanelTag);
}

void GameLayer::onChatCombineCallBack(eng::Node*) {
    if (!m_allPlayer) return;
    if (CGameLogic* logic = g_game.getGameLogic()) logic->setSeeID(true);
    m_allPlayer->setSeeID();
}

namespace {

void raiseChat(eng::Node* chat, eng::Node* arranging) {
    if (!chat || !chat->getParent()) return;
    const bool covered = arranging && arranging->isVisible();
    chat->getParent()->reorderChild(chat, covered ? kChatUnderArranging : kChatZ);
}

}  // namespace

void GameLayer::StartShowChat(int seat, std::string text) {
    if (!m_pChatShowLayer) return;
    m_pChatShowLayer->showChatMsg(seat, text);
    raiseChat(m_pChatShowLayer, m_pCutPockerLayer);
}

void GameLayer::ShowExp(int seat, int face) {
    if (!m_pChatShowLayer) return;
    m_pChatShowLayer->ChatFaceShow(seat, face);
    raiseChat(m_pChatShowLayer, m_pCutPockerLayer);
}
