#pragma once
// The free-coins detail pages, each from its own layout: the play reward
// and the newcomer gift are their layouts alone; the bankruptcy relief
// fills in today's grants and the configured protection. Main thread only.
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"

class FreeDJJLLayer : public eng::Layer {
public:
    ENG_CREATE_FUNC(FreeDJJLLayer)
};

class FreeZXLBLayer : public eng::Layer {
public:
    ENG_CREATE_FUNC(FreeZXLBLayer)
};

class FreePCBHLayer : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(FreePCBHLayer)
    // Grants left (0 outside 0-5), coins per grant and the limit (the
    // layout's texts without a whole protection record), the font.
    void onEnter() override;

    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    static constexpr int kMaxGrants = 5;

    eng::RefPtr<eng::Label> m_LabelStatic1;
    eng::RefPtr<eng::Label> m_LabelStatic2;
    eng::RefPtr<eng::Label> m_LabelStatic3;
    eng::RefPtr<eng::Label> m_LabelStatic4;
    eng::RefPtr<eng::Label> m_LabelStatic5;
    eng::RefPtr<eng::Label> m_LabelStatic6;
    eng::RefPtr<eng::Label> m_LabelCount;
    eng::RefPtr<eng::Label> m_LabelGiving;
    eng::RefPtr<eng::Label> m_LabelLimit;
};

ENG_LAYOUT_LOADER(FreeDJJLLoader, FreeDJJLLayer);
ENG_LAYOUT_LOADER(FreeZXLBLoader, FreeZXLBLayer);
ENG_LAYOUT_LOADER(FreePCBHLoader, FreePCBHLayer);
