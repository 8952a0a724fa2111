#pragma once
// One cell of the attendance calendar, read from "Hall/ccb/ContinueDay.ccbi":
// the day number, the logged-in mark and the newcomer seven-day mark; its
// background's size is the cell size. Main thread only.
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class DayItem : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(DayItem)

    // A cell from its layout; null (logged) when it cannot be read.
    static DayItem* read();

    // A day of 0 or more is written as its number; signed shows the mark.
    void setData(int day, bool sign);
    void showBg(bool on);
    void setSevenDay(bool on);
    void showSign(bool on);
    // The background's size; zero without one.
    eng::Size getItemSize() const;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    eng::RefPtr<eng::Sprite> m_pSpriteBg;
    eng::RefPtr<eng::Sprite> m_daSign;
    eng::RefPtr<eng::Sprite> m_sevenSign;
    eng::RefPtr<eng::Label> m_dayNum;
};

ENG_LAYOUT_LOADER(DayItemLoader, DayItem);
