#pragma once
// A scroll view: a window of a view size onto a container node, moved by
// dragging along its direction. No inertia, no bounce: a drag moves the
// content by the finger's movement, held within its bounds.
//
// - Content offset: the container's position in the view. The start (set
//   whenever the container, the view size, the content size or the direction
//   changes): vertical views put the content's top edge at the view's top,
//   (0, viewHeight - contentHeight); horizontal and fixed views put its
//   bottom-left corner at the view's, (0, 0). Dragging holds the offset
//   between the bounds (viewSize - contentSize .. 0 on each scrolling axis).
//   setContentOffset sets any offset. scrollViewDidScroll follows every
//   change of the offset.
// - Touches: a targeted delegate at priority 0 (kScrollViewPriority) that
//   claims a touch beginning inside the view while it can scroll, without
//   swallowing it, so the tiles and menus inside still get their taps. It
//   takes no touch when it cannot scroll (direction none, or content that
//   fits the view): a clip-only window.
// - Clip: a touch that begins outside the view's rectangle (or while the
//   view is hidden) reaches no touch delegate inside it (TouchClip).
// Main thread only.
#include "engine/Scene.h"
#include "engine/TouchClip.h"

namespace eng {

class ScrollView;

enum class ScrollViewDirection { NONE, HORIZONTAL, VERTICAL, BOTH };

constexpr int kScrollViewPriority = 0;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Layer, public TouchClip {
public:
    ENG_CREATE_FUNC(ScrollView)
    // A view of the size over the container (a new empty node when null).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    // Replaces the container (the old one is removed with cleanup).
    void setContainer(Node* container);
    Node* getContainer() const { return m_container; }
    // The content size is the container's size; the node's own size is the
    // view size (what it covers on the screen).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    void setDirection(ScrollViewDirection d);
    ScrollViewDirection getDirection() const { return m_direction; }
    void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    void setContentOffset(const Point& offset);
    Point getContentOffset() const;
    // The bounds a drag keeps the offset in.
    Point minContainerOffset() const;
    Point maxContainerOffset() const;
    // The content is larger than the view along a scrolling axis.
    bool canScroll() const;
    bool isDragging() const { return m_tracking; }

    bool clipsOutTouch(const Point& world) const override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    std::string describe() const override;

protected:
    // The start offset (see the header).
    virtual Point startOffset() const;
    void resetOffset();
    // After every change of the offset, before the delegate hears of it.
    virtual void offsetChanged() {}
    bool containsWorldPoint(const Point& world) const;

    Node* m_container = nullptr;  // a child
    Size m_viewSize;
    ScrollViewDirection m_direction = ScrollViewDirection::BOTH;
    ScrollViewDelegate* m_delegate = nullptr;  // not owned
    bool m_tracking = false;
    int m_touchId = -1;
};

}  // namespace eng
