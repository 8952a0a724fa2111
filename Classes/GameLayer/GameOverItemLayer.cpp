/*
 * Fills one line of the result panel from a GameEndResult. The layout assigns the nodes by name,
 * onEnter copies the bound card sprites into m_slots, and setItemInfo then spreads a record over
 * background, head, points, nickname and cards. Cards are drawn through m_slots, so a record set
 * before onEnter shows no card pictures. setItemInfo adds to m_cards and can switch the own
 * background on but not off, so resetData has to run between two records.
 */
#include "Classes/GameLayer/GameOverItemLayer.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/CGameLogic.h"
#include "core/app/Game.h"
#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/util/Util.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "core/manager/GameSDK.h"
#include "core/manager/IGameManager.h"

void GameOverItemLayer::onEnter() {
    eng::Layer::onEnter();
    if (m_pSpePockerBg) m_pSpePockerBg->setVisible(false);
    // An unbound sprite gets no entry, so showPocker needs no null check on what it finds.
    for (int i = 0; i < 8; ++i)
        if (m_pocker[i]) m_slots[i] = m_pocker[i];
}

bool GameOverItemLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pocker0", eng::Sprite*, m_pocker[0]);
    BIND_MEMBER(this, "m_pocker1", eng::Sprite*, m_pocker[1]);
    BIND_MEMBER(this, "m_pocker2", eng::Sprite*, m_pocker[2]);
    BIND_MEMBER(this, "m_pocker3", eng::Sprite*, m_pocker[3]);
    BIND_MEMBER(this, "m_pocker4", eng::Sprite*, m_pocker[4]);
    BIND_MEMBER(this, "m_pocker5", eng::Sprite*, m_pocker[5]);
    BIND_MEMBER(this, "m_pocker6", eng::Sprite*, m_pocker[6]);
    BIND_MEMBER(this, "m_pocker7", eng::Sprite*, m_pocker[7]);
    BIND_MEMBER(this, "m_pHead", eng::Sprite*, m_pHead);
    BIND_MEMBER(this, "m_selfBg", eng::Scale9Sprite*, m_selfBg);
    BIND_MEMBER(this, "m_otherBg", eng::Scale9Sprite*, m_otherBg);
    BIND_MEMBER(this, "m_pNode0", eng::Node*, m_pNode0);
    BIND_MEMBER(this, "m_pNode1", eng::Node*, m_pNode1);
    BIND_MEMBER(this, "m_pNode2", eng::Node*, m_pNode2);
    BIND_MEMBER(this, "m_pNickname", eng::Label*, m_pNickname);
    BIND_MEMBER(this, "m_pSpePockerBg", eng::Sprite*, m_pSpePockerBg);
    return false;
}

void GameOverItemLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    for (auto& p : m_pocker) ENG_CHECK_MEMBER(p);
    ENG_CHECK_MEMBER(m_pHead);
    ENG_CHECK_MEMBER(m_selfBg);
    ENG_CHECK_MEMBER(m_otherBg);
    ENG_CHECK_MEMBER(m_pNode0);
    ENG_CHECK_MEMBER(m_pNode1);
    ENG_CHECK_MEMBER(m_pNode2);
    ENG_CHECK_MEMBER(m_pNickname);
    ENG_CHECK_MEMBER(m_pSpePockerBg);
}

void GameOverItemLayer::resetData() {
    setselfbg(false);
    m_cards.clear();
}

void GameOverItemLayer::setselfbg(bool own) {
    if (m_selfBg) m_selfBg->setVisible(own);
    if (m_otherBg) m_otherBg->setVisible(!own);
}

void GameOverItemLayer::setItemInfo(const GameEndResult& record) {
    if (m_pSpePockerBg) m_pSpePockerBg->setVisible(false);
    GameSDK* sdk = g_lobby.getGameSDK();
    IGameManager* m = sdk ? sdk->getGameManager() : nullptr;
    // Without an SDK or a game manager the own line can't be told from the others, and the
    // background stays as it was.
    if (m && record.userId == m->getUserId()) setselfbg(true);
    setHead(record.headIndex);
    if (record.specialType > 0 && m_pSpePockerBg) m_pSpePockerBg->setVisible(true);
    setShowPoints(m_pNode0, record.rowPoints);
    setShowPoints(m_pNode1, record.extraPoints);
    setShowPoints(m_pNode2, record.total);
    if (m_pNickname) m_pNickname->setString(splitHeadString(record.nickname.c_str(), 4, ".."));
    // Appended, not replaced: after resetData the cards take the indexes from 0. With eight cards
    // still held, the next eight would get 8 to 15, for which m_slots has no sprite.
    m_cards.insert(m_cards.end(), record.cards.begin(), record.cards.end());
    showPocker();
}

void GameOverItemLayer::setHead(int index) {
    if (m_pHead) m_pHead->setPicture(g_lobby.getHeadPath(index));
}

void GameOverItemLayer::setShowPoints(eng::Node* node, int points) {
    if (!node) return;
    // Cleared before the sign is made, so numbers don't pile up and a missing sign picture leaves
    // the node empty.
    node->removeAllChildren();
    bool negative = points < 0;
    // Widened first because the magnitude of -2147483648 doesn't fit a 32-bit int.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(points)));
    // For -12 the pictures are result_win_11, result_lose_1 and result_lose_2. Zero counts as not
    // negative and gives result_win_10 and result_win_0.
    eng::Sprite* sign = eng::Sprite::create(g_strCommonNumber + (negative ? "result_win_11.png" : "result_win_10.png"));
    if (!sign) return;
    eng::Layer* number = eng::Layer::create();
    sign->setPosition(0, 0);
    number->addChild(sign);
    float x = sign->getContentSize().width;
    for (char c : digits) {
        char name[32];
        std::snprintf(name, sizeof(name), negative ? "result_lose_%d.png" : "result_win_%d.png", c - '0');
        eng::Sprite* digit = eng::Sprite::create(g_strCommonNumber + name);
        // A digit without a picture takes no width. With a sign 20 wide and digits 15 wide, two
        // digits stand at x 20 and 35.
        if (!digit) continue;
        digit->setPosition(x, 0);
        x += digit->getContentSize().width;
        number->addChild(digit);
    }
    node->addChild(number);
}

void GameOverItemLayer::showPocker() {
    CGameLogic* logic = g_game.getGameLogic();
    if (!logic) return;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        // A card with no slot is passed over; a slot with no card keeps its present picture.
        auto it = m_slots.find(static_cast<int>(i));
        if (it != m_slots.end()) logic->setPockerTexture(it->second, m_cards[i]);
    }
}

GameOverItemLayer::GameOverItemLayer() = default;
GameOverItemLayer::~GameOverItemLayer() = default;
