#pragma once
// A card lying in a row; a tap on it calls the click selector with the item
// (the scene gives the card back to the hand). Main thread only.
#include <cstdint>
#include <string>

#include "engine/Scene.h"
#include "engine/Selectors.h"

class QLPoker;

class PockerItem : public eng::Layer {
public:
    static PockerItem* create(eng::Ref* target, uint8_t value, const std::string& name,
                              eng::SEL_CallFuncN click, int slotIndex);
    bool initWithCard(eng::Ref* target, uint8_t value, const std::string& name, eng::SEL_CallFuncN click,
                      int slotIndex);

    // Shows or removes the card's cover.
    void setSelect(bool on);
    QLPoker* getPoker() const { return m_card; }
    int getSlotIndex() const { return m_slotIndex; }
    const std::string& getName() const { return m_name; }
    eng::Rect getTouchRect() const { return m_touchRect; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;

private:
    QLPoker* m_card = nullptr;  // child
    eng::Rect m_touchRect;
    eng::Ref* m_target = nullptr;
    eng::SEL_CallFuncN m_click = nullptr;
    int m_slotIndex = 0;
    eng::Point m_pressPoint;
    bool m_pressed = false;
    std::string m_name;
};
