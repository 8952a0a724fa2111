#pragma once
// Scene transitions: the incoming scene moves in from one side over the
// outgoing one during the duration; the director then makes the incoming
// scene the running one (see Director.h for the enter/exit order).
#include "engine/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;
    virtual bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

    // Set by the director when the transition starts.
    void setOutScene(Scene* out, bool cleanupOut);
    bool cleanupOutScene() const { return m_cleanupOut; }

    // Enters the incoming scene and starts the move.
    void onEnter() override;
    // Ends the transition now (the director calls it when it is torn down).
    void finish();

protected:
    // Places the incoming scene and returns the action that moves it, or null.
    virtual Action* makeInAction();
    void finishCallback();

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    float m_duration = 0.f;
    bool m_cleanupOut = true;
    bool m_finished = false;
};

class TransitionMoveInL : public TransitionScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
protected:
    virtual Point startPosition() const;
    Action* makeInAction() override;
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
protected:
    Point startPosition() const override;
};

class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);
protected:
    Point startPosition() const override;
};

class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);
protected:
    Point startPosition() const override;
};

}  // namespace eng
