#pragma once
// One row of the free-coins list, from "FreeCoinItem.ccbi": the row's
// picture, title and detail. Main thread only.
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "lobbylayer/freecoin/FreeCoinInfo.h"

class FreeCoinItemLayer : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(FreeCoinItemLayer)
    bool init() override;

    void setInfo(const FreeCoinInfo& info);
    const FreeCoinInfo& getInfo() const { return m_info; }
    // Where the detail shows: the layout's label, else the row's own.
    eng::Label* detailLabel() const { return m_pLabContent ? m_pLabContent.get() : m_ownContent; }

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    eng::RefPtr<eng::Sprite> m_pSpIcon;
    eng::RefPtr<eng::Sprite> m_spBG;
    eng::RefPtr<eng::Label> m_pLabTitle;
    eng::RefPtr<eng::Label> m_pLabContent;

private:
    FreeCoinInfo m_info;
    eng::Label* m_ownContent = nullptr;  // child, used without m_pLabContent
};

ENG_LAYOUT_LOADER(FreeCoinItemLoader, FreeCoinItemLayer);
