#pragma once
// A play-type tile of the hall: a picture that shows its touched picture
// while pressed and calls its target with itself when released inside.
// Touch priority 0, swallowing what it claims, while in the scene. Its
// content size is its touch rectangle's. Main thread only.
#include <string>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "lobbylayer/region/TilePress.h"

class RegionItem : public eng::Layer {
public:
    // The pictures are file names in the scene-tile folder; the target is
    // not owned.
    static RegionItem* create(const std::string& normal, const std::string& touched, eng::Ref* target,
                              eng::SEL_MenuHandler selector);
    bool init(const std::string& normal, const std::string& touched, eng::Ref* target, eng::SEL_MenuHandler selector);

    void setPlayType(int type) { m_playType = type; }
    int getPlayType() const { return m_playType; }
    eng::Sprite* getPicture() const { return m_picture; }
    bool isPressed() const { return m_press.pressed; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;

private:
    void showPicture(bool touched);

    int m_playType = -1;
    std::string m_normal;
    std::string m_touched;
    eng::Ref* m_target = nullptr;
    eng::SEL_MenuHandler m_selector = nullptr;
    eng::Sprite* m_picture = nullptr;  // a child
    TilePress m_press;
};
