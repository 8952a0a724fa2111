/*
 * Shows queued text lines in a scroll view laid over a background panel, with a bar that follows
 * the scrolling. setRecord changes the queue and has initQueString lay the lines out in a
 * container. initScrollView then wraps that container in a view, on entering the scene or at once
 * if the panel is already shown. The background's position and size are the common measure for the
 * view, the bar and the test for an outside touch.
 */
#include "lobbylayer/common/MsgHistoryLayer.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Label.h"
#include "lobbylayer/common/Tips.h"

MsgHistoryLayer* MsgHistoryLayer::create() {
    return eng::createAndInit<MsgHistoryLayer>([](MsgHistoryLayer* l) { return l->init(); });
}

MsgHistoryLayer::~MsgHistoryLayer() { ENG_SAFE_RELEASE_NULL(m_container); }

bool MsgHistoryLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    m_bg = eng::Scale9Sprite::create("Hall/common/topGongGaoBG.png");
    // An empty sprite stands in for a picture that fails to load, because the later geometry reads
    // m_bg without a null check.
    if (!m_bg) m_bg = eng::Scale9Sprite::create();
    m_bg->setPreferredSize(eng::Size(win.width * 0.627f, win.height * 0.5f));
    m_bg->setAnchorPoint(eng::Point(0, 0));
    m_bg->setPosition(eng::Point(win.width * 0.2f, win.height * 0.278f));
    addChild(m_bg);
    return true;
}

void MsgHistoryLayer::setRecord(const std::vector<std::string>& lines) {
    m_lines = lines;
    for (const std::string& l : lines) m_queue.push_back(l);
    initQueString();
}

void MsgHistoryLayer::setRecord(const std::deque<std::string>& lines) {
    m_queue = lines;
    initQueString();
}

// Call this before the panel enters the scene: the scroll view and its bar take their place from
// the background when initScrollView builds them.
void MsgHistoryLayer::setBgPosition(const eng::Point& p) { m_bg->setPosition(p); }

void MsgHistoryLayer::initQueString() {
    eng::Node* c = eng::Node::create();
    // Retained because the container has no parent until initScrollView places it in a view, and
    // it must also survive the replacement of that view.
    c->retain();
    ENG_SAFE_RELEASE(m_container);
    m_container = c;
    m_container->setAnchorPoint(eng::Point(0, 0));
    m_container->setPosition(eng::Point(0, 0));
    const eng::Size bg = m_bg->getContentSize();
    m_labelSize = eng::Size(bg.width, bg.height / 10);
    const std::string font = tipText("HD_STR_FONT");
    float n = 0;
    for (const std::string& line : m_queue) {
        eng::Label* l = eng::Label::create(line, font, 18, m_labelSize, eng::TextHAlignment::LEFT,
                                           eng::TextVAlignment::CENTER);
        l->setAnchorPoint(eng::Point(0, 0));
        // The first line lies at the bottom and each later one a row higher. A panel 360 high has
        // rows of 36, so the third line starts at 72.
        l->setPosition(eng::Point(20, n * m_labelSize.height));
        m_container->addChild(l);
        n += 1;
    }
    m_container->setContentSize(eng::Size(m_labelSize.width, n * m_labelSize.height));
    // A panel already shown gets its view again.
    if (isRunning() && m_scroll) initScrollView();
}

void MsgHistoryLayer::initScrollView() {
    if (!m_container) return;
    if (m_scroll) {
        m_scroll->removeFromParentAndCleanup(true);
        m_scroll = nullptr;
    }
    // The old bar goes too, otherwise two children would share the tag by which
    // scrollViewDidScroll finds it.
    if (eng::Node* old = getChildByTag(kScrollBarTag)) old->removeFromParentAndCleanup(true);
    const eng::Size bg = m_bg->getContentSize();
    const eng::Point at = m_bg->getPosition();
    // Detached without cleanup, since the same container is about to get a new parent.
    if (m_container->getParent()) m_container->removeFromParentAndCleanup(false);
    m_scroll = eng::ScrollView::create(bg, m_container);
    m_scroll->setDelegate(this);
    m_scroll->setAnchorPoint(eng::Point(0, 0));
    m_scroll->setPosition(at);
    m_scroll->setDirection(eng::ScrollViewDirection::VERTICAL);
    m_scroll->setContentSize(m_container->getContentSize());
    m_scroll->setTouchPriority(kScrollPriority);
    addChild(m_scroll, 10);

    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("Hall/common/scrollbuttonbg.png");
    if (!bar) bar = eng::Scale9Sprite::create();
    bar->setPreferredSize(eng::Size(bg.width * 0.025f, bg.height / 10));
    bar->setAnchorPoint(eng::Point(1, 1));
    bar->setPosition(eng::Point(at.x + bg.width, at.y + bg.height));
    // Ten rows fill the panel's height, so the bar shows from the tenth line on.
    bar->setVisible(m_queue.size() > 9);
    addChild(bar, 10, kScrollBarTag);
}

void MsgHistoryLayer::onEnter() {
    Layer::onEnter();
    initScrollView();
    setTouchEnabled(true);
}

void MsgHistoryLayer::onExit() {
    setTouchEnabled(false);
    Layer::onExit();
}

bool MsgHistoryLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Point p = convertTouchToNodeSpace(touch);
    // The background's anchor is its lower left corner, so its position is the box's origin, in
    // the same layer coordinates as the touch.
    const eng::Rect box(m_bg->getPosition().x, m_bg->getPosition().y, m_bg->getContentSize().width,
                        m_bg->getContentSize().height);
    if (!box.containsPoint(p)) {
        eng::RefGuard keep(this);
        removeFromParentAndCleanup(true);
    }
    return true;
}

void MsgHistoryLayer::scrollViewDidScroll(eng::ScrollView* view) {
    eng::Node* bar = getChildByTag(kScrollBarTag);
    // The view can report a scroll before initScrollView has added the bar.
    if (!bar || !view) return;
    const float v = view->getViewSize().height;
    const float k = view->getContentSize().height;
    const float y = view->getContentOffset().y;
    float h = 0;
    // h is the share scrolled down from the top. With a view of 300 and content of 600, offset
    // -300 gives 0, -150 gives 0.5 and 0 gives 1. Equal heights skip the division by zero, and a
    // share below 0.1 snaps to the top.
    if (k != v) h = std::fabs(y - (v - k)) / std::fabs(v - k);
    if (h < 0.1f) h = 0;
    if (h > 1) h = 1;
    const float top = m_bg->getPosition().y + m_bg->getContentSize().height;
    const float bottom = m_bg->getPosition().y;
    const float barHeight = bar->getContentSize().height;
    // The bar hangs from its top edge, so the travel is the panel height less the bar's own: at h
    // = 1 its lower edge meets the panel's.
    bar->setPosition(eng::Point(bar->getPosition().x, top - h * (top - (bottom + barHeight))));
}
