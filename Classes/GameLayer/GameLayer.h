#pragma once
// The table scene (scene 100) and the logic's scene interface. While it is
// in the scene the per-frame pump and the logic's drain run; results and
// the way back to the hall that the logic hands over wait for the scene's
// own per-frame step. Main thread only.
#include <deque>

#include "Classes/GameInter.h"
#include "core/ui/SceneTypes.h"
#include "lobbylayer/common/BaseLayer.h"

class GameLayer : public BaseLayer, public GameInter {
public:
    ENG_CREATE_FUNC(GameLayer)
    GameLayer();
    ~GameLayer() override;

    // The picture "game/game_game.png" and preLoad.
    static ScenePreload getPreLoad();
    // The scene from "ccb/DN_newGame.ccbi", or null.
    static eng::Node* preLoad();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyBack() override;

    // Kind 1: a serialised result, shown when none is showing; kind 2: back
    // to the hall. After an exit request the scene leaves at once instead.
    void onReadySave(MoveAction action) override;

    void setExitRequested(bool on) { m_exitRequested = on; }
    bool isShowingResult() const { return m_showingResult; }
    void setShowingResult(bool on) { m_showingResult = on; }
    size_t pendingMoves() const { return m_moves.size(); }

    static constexpr int kMoveResult = 1;
    static constexpr int kMoveBackToHall = 2;

protected:
    // Shows one hand result (a serialised Trandeck::Ans_Result).
    virtual void showResult(const std::string& result);
    void backToHall();

private:
    std::deque<MoveAction> m_moves;
    bool m_exitRequested = false;
    bool m_showingResult = false;
};
