#pragma once
// The scene-graph node: a tree of reference-counted children ordered by
// z-order (equal z keep their order of arrival), with position, anchor,
// size, scale, rotation, visibility, opacity and colour, and the node's own
// timers and actions. A node's timers and actions are paused while it is not
// in the running scene and resume when it enters.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace eng {

class Action;
class Touch;

// Repeat count meaning "for ever" (Scheduler, Node::schedule).
constexpr unsigned kRepeatForever = 0xfffffffeu;
// Tag of a node or action that has none.
constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    ENG_CREATE_FUNC(Node)

    Node();
    ~Node() override;
    virtual bool init();

    // --- tree ---------------------------------------------------------------
    // The parent retains the child. Adding a child that already has a parent,
    // or the node itself or one of its ancestors, is refused with an error log.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // First child (in drawing order) with the tag, or null.
    Node* getChildByTag(int tag) const;
    // Children in drawing order: z ascending, equal z by order of arrival.
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // cleanup stops the child's (and its subtree's) timers and actions.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // New z for a child; it goes after the children already at that z.
    virtual void reorderChild(Node* child, int zOrder);

    // --- properties -----------------------------------------------------------
    virtual void setPosition(const Point& pos);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    // Anchor in unit coordinates of the content size (0,0 bottom-left).
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const;
    // When set, the position places the bottom-left corner (scenes, layers).
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float s);
    // The X scale (as the engine it stands in for does when X and Y differ).
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible);
    virtual bool isVisible() const;
    virtual void setOpacity(GLubyte opacity);
    virtual GLubyte getOpacity() const;
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const;
    // Mirroring hooks for nodes that draw a picture (sprites); no-ops here.
    virtual void setFlipX(bool flip);
    virtual bool isFlipX() const;
    virtual void setFlipY(bool flip);
    virtual bool isFlipY() const;
    virtual void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    // Reorders the node inside its parent.
    virtual void setZOrder(int z);
    int getZOrder() const { return m_zOrder; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained.
    void setUserObject(Ref* obj);
    Ref* getUserObject() const { return m_userObject; }

    // --- geometry -------------------------------------------------------------
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // Relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(Touch* touch) const;
    Point convertTouchToNodeSpaceAR(Touch* touch) const;
    // Visible here and in every ancestor.
    bool isVisibleInTree() const;

    // --- lifecycle ------------------------------------------------------------
    // Entering the running scene: sets running, resumes timers and actions,
    // then enters the children. Overrides call the base first.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Leaving: pauses timers and actions, exits the children, clears running.
    virtual void onExit();
    // Stops the node's and its subtree's timers and actions.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- timers ---------------------------------------------------------------
    // update(dt) every frame, lower priority first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every frame (interval 0) or every interval seconds; repeat counts the
    // calls after the first (kRepeatForever); delay before the first call.
    // Scheduling a selector again updates it.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    // One call after delay seconds; 0 = the next frame.
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    bool isScheduled(SEL_SCHEDULE selector) const;
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- actions --------------------------------------------------------------
    // Returns the action; null action is ignored (logged).
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    void stopAllActions();
    unsigned numberOfRunningActions() const;
    unsigned getNumberOfRunningActions() const { return numberOfRunningActions(); }

    // --- diagnostics ----------------------------------------------------------
    // Extra text for the tree dump (a label's text, a sprite's picture).
    virtual std::string describe() const { return std::string(); }
    // Order of arrival among siblings (for the stable z sort).
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void sortChildren();

    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_visible = true;
    bool m_ignoreAnchor = false;
    bool m_running = false;
    GLubyte m_opacity = 255;
    Color3B m_color;
    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    uint64_t m_orderOfArrival = 0;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;

private:
    friend class ActionManager;
    // The live entry of the action manager that runs its actions (null
    // when none): a node entering, leaving or going is not looked up.
    void* m_actionEntry = nullptr;
};

}  // namespace eng
