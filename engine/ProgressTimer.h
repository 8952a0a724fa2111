#pragma once
// A progress display over a sprite's picture. Bar type: the shown part of
// the picture is, on each axis with change rate r (0 or 1), a fraction
// e = (1 - r) + r * percentage / 100 of the picture, placed so that the
// midpoint m stays fixed: from m * (1 - e) to m * (1 - e) + e (unit
// coordinates). Midpoint (0, y) grows from the left, (1, y) from the right.
// The reverse flag only turns a radial display the other way.
// ProgressTo / ProgressFromTo animate the percentage.
// Main thread only.
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    ~ProgressTimer() override;
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type t) { m_type = t; }
    Type getType() const { return m_type; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return m_percentage; }
    void setMidpoint(const Point& p);
    const Point& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Point& r);
    const Point& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    Sprite* getSprite() const { return m_sprite; }
    void setSprite(Sprite* sprite);
    // Bar type: the shown part of the picture in the node's space.
    Rect visibleRect() const;
    void setColor(const Color3B& c) override;
    void setOpacity(GLubyte o) override;
    std::string describe() const override;

private:
    Sprite* m_sprite = nullptr;  // retained, not a child
    Type m_type = Type::RADIAL;
    float m_percentage = 0.f;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1.f, 1.f};
    bool m_reverse = false;
};

// Percentage from its value at start to `to` over the duration.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    float m_from = 0.f;
    float m_to = 0.f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);
    void update(float t) override;
    Action* clone() const override;
    Action* reverse() const override;

private:
    float m_from = 0.f;
    float m_to = 0.f;
};

}  // namespace eng
