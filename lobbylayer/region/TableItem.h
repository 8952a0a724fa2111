#pragma once
// A table tile of the hall, built in code: the scene's name, coin range,
// flag and fare count, later the countdown to the next fare; pressed like a
// play-type tile. Its content size is its touch rectangle's. Main thread only.
#include <string>

#include "core/config/GameConfig.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "lobbylayer/region/TilePress.h"

class TableItem : public eng::Layer {
public:
    // Picture names in the scene-tile folder; the target is not owned.
    static TableItem* create(eng::Ref* target, const std::string& normal, const std::string& selected,
                             eng::SEL_MenuHandler selector, const TableConfig& config);
    bool init(eng::Ref* target, const std::string& normal, const std::string& selected, eng::SEL_MenuHandler selector,
              const TableConfig& config);

    // Shows the remaining fares; none left starts the countdown to next (server seconds).
    void setDate(int total, int remain, int next);
    void onTimeGiftTime(float dt);

    int getSceneId() const { return m_sceneId; }
    int getCountdown() const { return m_countdown; }
    eng::Sprite* getPicture() const { return m_picture; }
    eng::Sprite* getFareIcon() const { return m_fareIcon; }
    eng::Label* getRangeLabel() const { return m_range; }
    eng::Label* getFareLabel() const { return m_fare; }
    eng::Label* getNameLabel() const { return m_name; }
    // The flag picture, or null without one.
    eng::Sprite* getFlag() const { return m_flag; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;

private:
    void showPicture(bool selected);

    std::string m_normal;
    std::string m_selected;
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_selector = nullptr;
    eng::Label* m_range = nullptr;  // children of the picture
    eng::Label* m_fare = nullptr;
    eng::Label* m_name = nullptr;
    eng::Sprite* m_picture = nullptr;  // a child
    eng::Sprite* m_fareIcon = nullptr;
    eng::Sprite* m_flag = nullptr;
    TilePress m_press;
    int m_countdown = 0;
    int m_sceneId = 0;
};
