/*
 * Shows one seat's chat message, either as a text in a bubble or as a picture of a face. The
 * layout fills the members through onAssignMember, and the show methods check them before use.
 * Both kinds hide themselves through a delayed action, which runs on the label for a text and on
 * the sprite for a face, so neither cancels the other. The label and its window are built on the
 * first text and reused after that.
 */
#include "Classes/GameLayer/ChatShowItemLayer.h"

#include "core/app/ResFolders.h"
#include "core/ui/TextureLoader.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"

bool ChatShowItemLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    BIND_MEMBER(this, "m_pSpFace", eng::Sprite*, m_pSpFace);
    BIND_MEMBER(this, "m_pLayer", eng::Layer*, m_pLayer);
    BIND_MEMBER(this, "m_pScaleSp", eng::Scale9Sprite*, m_pScaleSp);
    return false;
}

void ChatShowItemLayer::onEnter() {
    Layer::onEnter();
    // The home place is taken once only. A later enter could find the face part-way through its
    // rise, and the rises after that would end too low.
    if (m_pSpFace && !m_faceHomeKnown) {
        m_faceHome = m_pSpFace->getPosition();
        m_faceHomeKnown = true;
    }
}

void ChatShowItemLayer::setChatVisiable(bool bubble, bool face) {
    if (m_pScaleSp) m_pScaleSp->setVisible(bubble);
    if (m_pSpFace) m_pSpFace->setVisible(face);
}

void ChatShowItemLayer::showChatMsg(const std::string& text) {
    if (!m_pScaleSp) return;
    if (!m_label) {
        m_label = eng::Label::create("", "", 22);
        m_window = eng::ScrollView::create(m_pScaleSp->getContentSize(), m_label);
        m_window->setAnchorPoint(eng::Point(0, 0));
        m_window->setPosition(eng::Point(0, 0));
        m_window->setDirection(eng::ScrollViewDirection::NONE);
        m_pScaleSp->addChild(m_window);
    }
    // The earlier text's hide action has to go first, or it would hide the bubble while the new
    // text is still on show.
    m_label->stopAllActions();
    m_label->setString(text);
    m_label->setAnchorPoint(eng::Point(0, 0));
    m_label->setColor(eng::Color3B(0, 0, 0));
    if (!m_pLayer) return;
    m_pLayer->setVisible(true);
    eng::Layer* bubble = m_pLayer;  // holds the label, so it outlives the label's actions
    auto hide = eng::CallFunc::create([bubble] { bubble->setVisible(false); });
    const float textWidth = m_label->getContentSize().width;
    const float windowWidth = m_window->getViewSize().width;
    // A text 300 wide in a window of 200 rests 1 s, moves 100 to the left in 2 s, rests 1 s and
    // hides. A text that fits is centred instead.
    if (textWidth > windowWidth) {
        m_label->setPosition(eng::Point(0, 3));
        m_label->runAction(eng::Sequence::create(eng::DelayTime::create(1.f),
                                                 eng::MoveBy::create(2.f, eng::Point(-(textWidth - windowWidth), 0)),
                                                 eng::DelayTime::create(1.f), hide));
    } else {
        m_label->setPosition(eng::Point((windowWidth - textWidth) / 2.f, 3));
        m_label->runAction(eng::Sequence::create(eng::DelayTime::create(2.f), hide));
    }
}

void ChatShowItemLayer::showChatFace(int face) {
    TextureLoader* loader = TextureLoader::sharedTextureLoader();
    loader->loadTextureFile(g_strGameChat + "chat.plist");
    const std::string name = std::to_string(face) + ".png";
    const eng::Rect rect = loader->getTextureRectByName(name);
    // Leaving here, before anything is touched, lets a face that is already on show finish its
    // rise.
    if (rect.size.width <= 0 && rect.size.height <= 0) return;
    if (!m_pSpFace) return;
    // A face still rising is cut short: the new one starts from the home place.
    m_pSpFace->stopAllActions();
    if (m_faceHomeKnown) m_pSpFace->setPosition(m_faceHome);
    m_pSpFace->setAnchorPoint(eng::Point(0.5f, 0.5f));
    m_pSpFace->setVisible(true);
    if (eng::SpriteFrame* frame = loader->makeSpriteFrameByName(name)) m_pSpFace->setDisplayFrame(frame);
    eng::Sprite* sprite = m_pSpFace;
    // The move of 0 s drops the face 60 below its home at once, so the 1.5 s rise ends at home
    // again.
    m_pSpFace->runAction(eng::Sequence::create(eng::MoveBy::create(0.f, eng::Point(0, -kFaceRise)),
                                               eng::MoveBy::create(1.5f, eng::Point(0, kFaceRise)),
                                               eng::CallFunc::create([sprite] { sprite->setVisible(false); })));
}
