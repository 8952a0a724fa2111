#pragma once
// A scene tile of the hall, read from "SenceItem.ccbi": the scene's name,
// coin range and flag, then its fare count or the countdown to the next
// fare; its button calls the back target with the tile. Main thread only.
#include "core/config/GameConfig.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class SenceItemLayer : public eng::Layer, public eng::LayoutSelectorResolver, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(SenceItemLayer)

    // Reads "Hall/ccb/SenceItem.ccbi"; null (logged) when it cannot.
    static SenceItemLayer* read();

    void setSenceBack(eng::Ref* target, eng::SEL_MenuHandler selector);
    void setItemInfo(const TableConfig& config);
    // Shows the remaining fares; none left starts the countdown to next (server seconds).
    void setDate(int total, int remain, int next);
    void onTimeGiftTime(float dt);
    void onSenceClick(eng::Ref* sender);

    int getSceneId() const { return m_sceneId; }
    const TableConfig& getConfig() const { return m_config; }
    int getCountdown() const { return m_countdown; }
    // The background's content size: the tile's size in the hall's lists.
    eng::Size tileSize() const;

    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const char* selectorName) override;

private:
    int m_sceneId = 0;
    TableConfig m_config;
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_selector = nullptr;
    int m_countdown = 0;
    eng::RefPtr<eng::Label> m_SenceName;
    eng::RefPtr<eng::Sprite> m_pSenceBg;
    eng::RefPtr<eng::Label> m_pCoinsIn;
    eng::RefPtr<eng::Label> m_pUpLowCoins;
    eng::RefPtr<eng::Label> m_pSenceFare;
    eng::RefPtr<eng::Label> m_pFare;
    eng::RefPtr<eng::Label> m_pText2;
    eng::RefPtr<eng::Label> m_pText1;
    eng::RefPtr<eng::Node> m_pNodeFlag;
    eng::RefPtr<eng::Sprite> m_pFlagBg;
};

ENG_LAYOUT_LOADER(SenceItemLoader, SenceItemLayer);
