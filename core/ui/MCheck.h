#pragma once
// A check box: a touch that begins on it arms it, and its end toggles the
// selection and calls back. While not touch-visible it shows its third
// picture and ignores touches. Main thread only.
#include <string>

#include "core/ui/MTouchLayer.h"

namespace eng {
class Sprite;
}

class MCheck : public MTouchLayer {
public:
    static MCheck* create(std::string normal, std::string selected, std::string third, eng::Ref* target,
                          eng::SEL_MenuHandler selector, int checkId);
    // The normal picture serves as the third.
    static MCheck* create(std::string normal, std::string selected, eng::Ref* target, eng::SEL_MenuHandler selector,
                          int checkId);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& third, int checkId);

    void setSelect(bool selected);
    bool isSelect() const { return m_selected; }
    void setTouchVisible(bool visible);
    bool isTouchVisible() const { return m_touchVisible; }
    int getCheckId() const { return m_checkId; }
    void setCheckId(int id) { m_checkId = id; }
    float getwidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // A touch that moves off it disarms it.
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;

private:
    void show();

    eng::Sprite* m_normal = nullptr;  // children
    eng::Sprite* m_selectedLook = nullptr;
    eng::Sprite* m_third = nullptr;
    int m_checkId = 0;
    bool m_selected = false;
    bool m_touchVisible = true;
    bool m_armed = false;
};
