#pragma once
// A radio button: a touch that begins on it shows it selected and, when it
// was not selected, calls back; the owner then sets the selection.
// Main thread only.
#include <string>

#include "core/ui/MTouchLayer.h"

namespace eng {
class Sprite;
}

class MRadio : public MTouchLayer {
public:
    static MRadio* create(std::string normal, std::string selected, eng::Ref* target, eng::SEL_MenuHandler selector,
                          int radioId);
    bool initWithFiles(const std::string& normal, const std::string& selected, int radioId);

    void setSelect(bool selected);
    bool isSelect() const { return m_selected; }
    int getRadioId() const { return m_radioId; }
    void setRadioId(int id) { m_radioId = id; }

    void onEnter() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    void show(bool selected);

    eng::Sprite* m_normal = nullptr;  // children
    eng::Sprite* m_selectedLook = nullptr;
    int m_radioId = 0;
    bool m_selected = false;
};
