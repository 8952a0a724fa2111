#pragma once
// One seat's chat bubble (layout class "ChatShowItemLayer"): a text in a
// bubble that scrolls once when it is wider than the bubble, and a face
// that rises into place. Main thread only.
#include <string>

#include "engine/LayoutReader.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace eng {
class Label;
class ScrollView;
}  // namespace eng

class ChatShowItemLayer : public eng::Layer, public eng::LayoutMemberAssigner {
public:
    ENG_CREATE_FUNC(ChatShowItemLayer)
    void onEnter() override;
    bool onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) override;

    // The bubble shows the text for 2 s, or scrolls it once and hides 4 s
    // after it came; a new text restarts the label's actions.
    void showChatMsg(const std::string& text);
    // The face's frame "<face>.png" of the chat sheet rises 60 points into
    // place and hides after 1.5 s; a face the sheet lacks shows nothing.
    void showChatFace(int face);
    // Shows or hides the bubble's background and the face.
    void setChatVisiable(bool bubble, bool face);

    int getViewSeat() const { return m_viewSeat; }
    void setViewSeat(int viewSeat) { m_viewSeat = viewSeat; }
    // Made on the first text: the label and the window that clips it.
    eng::Label* getTextLabel() const { return m_label; }
    eng::ScrollView* getTextWindow() const { return m_window; }

    static constexpr float kFaceRise = 60.f;

    eng::RefPtr<eng::Sprite> m_pSpFace;
    eng::RefPtr<eng::Layer> m_pLayer;
    eng::RefPtr<eng::Scale9Sprite> m_pScaleSp;

private:
    eng::Label* m_label = nullptr;        // the window's container
    eng::ScrollView* m_window = nullptr;  // child of m_pScaleSp
    int m_viewSeat = 0;
    eng::Point m_faceHome;
    bool m_faceHomeKnown = false;
};

ENG_LAYOUT_LOADER(ChatShowItemLayerLoader, ChatShowItemLayer);
