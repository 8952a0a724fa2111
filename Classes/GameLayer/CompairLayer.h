#pragma once
// The comparison of a hand's result (layout class "CompairLayer"): the rows
// of every seat revealed entry by entry with their types, the own row points
// and total, then the shots, the shoot-all and the special hands; at the end
// the end callback. Before the result it marks the seats that have finished
// arranging. Every step is an action of this layer, so resetData ends a
// comparison under way. Main thread only.
#include <functional>
#include <string>

#include "Trandeck.pb.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace eng {
class ActionInterval;
class Label;
class Scale9Sprite;
}  // namespace eng

class CompairItemLayer;

class CompairLayer : public eng::Layer, public eng::LayoutMemberAssigner, public eng::LayoutNodeLoadedListener {
public:
    ENG_CREATE_FUNC(CompairLayer)
    CompairLayer();
    ~CompairLayer() override;
    static constexpr int kSpecialMarkTag = 100;  // on a reveal node
    static constexpr int kSpeEffectTag = 123;    // ball, backdrop (on m_pSpeNode)
    static constexpr int kShootAllBannerTag = 234;
    static constexpr int kSpecialBannerTag = 235;

    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    // Called with the layer when a whole comparison has ended.
    void setCallBack(eng::Ref* target, eng::SEL_CallFuncN selector);
    // The seat's panel shows eight backs; a special count above 0 marks its
    // reveal node (once).
    void setCutPocker(int viewSeat, int special);
    void Compair(const Trandeck::Ans_Result& result);
    void resetData();
    void initData();

    static eng::ActionInterval* createFrameAnimation(const std::string& name, float frameTime, int count,
                                                     int repeat);

    // The result being played (the last one given).
    const Trandeck::Ans_Result& getResult() const { return m_result; }
    int getOwnPoints(int row) const { return row >= 0 && row < 3 ? m_points[row] : 0; }
    int getOwnTotal() const { return m_total; }
    bool hasOwnSeat() const { return m_ownSeen; }
    // By view seat 0..3; null for any other.
    CompairItemLayer* getItem(int viewSeat) const;
    eng::Node* getRevealNode(int viewSeat) const;
    eng::Node* getShootNode(int viewSeat) const;

    eng::RefPtr<CompairItemLayer> m_pPockeritem[4];
    eng::RefPtr<eng::Node> m_pNode[4];
    eng::RefPtr<eng::Node> m_pPointNode[4];
    eng::RefPtr<eng::Label> m_pDun[3];
    eng::RefPtr<eng::Label> m_pAllPoints;
    eng::RefPtr<eng::Node> m_pShootNode[4];
    eng::RefPtr<eng::Scale9Sprite> m_pPockerTypeBg;
    eng::RefPtr<eng::Node> m_pSpeNode;
    eng::RefPtr<eng::Node> m_pSpePockerNode;

private:
    // Runs fn after the delay as an action of the layer (delay 0: next frame).
    void after(float delay, std::function<void()> fn);
    // The own seat while the own player sits at the table, else -1.
    int ownSeat() const;
    int viewOf(int seat) const;
    void reveal(int k);
    void revealEnd(int k);
    void showPoints(int k, int value);

    // Shots, shoot-all and special hands.
    void ShootActions();
    void showShootAct(float t, int shooter, int target, int points);
    void showShoot();
    void showShootAll(float d, int seat);
    void showAllShoot();
    void playSpeAct(int i);
    void pockerSound(int i);
    void pockerTypeEnd(int i);
    void changeOwnTotal(int delta);

    void ShootEnd(eng::Node* node);
    void pockeractEnd(eng::Node* node);
    void playShootBallSound();
    void playShootAllSound();
    void playSound();
    void playSpeActEnd();

    Trandeck::Ans_Result m_result;
    int m_points[3] = {0, 0, 0};
    int m_total = 0;
    bool m_ownSeen = false;
    bool m_clean = false;  // nothing shown since the last reset
    eng::Point m_saved[4];
    eng::Ref* m_target = nullptr;  // not owned: the scene
    eng::SEL_CallFuncN m_selector = nullptr;
};

ENG_LAYOUT_LOADER(CompairLayerLoader, CompairLayer);
