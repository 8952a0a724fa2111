/*
 * Slides an incoming scene into place over a set duration and then tells the director it is done.
 * onEnter starts two actions of equal length: the move on the incoming scene, and a timer on the
 * transition itself whose callback leads to finish. The four directions share one makeInAction and
 * differ only in startPosition. The transition holds its own reference to both scenes.
 */
#include "engine/Transition.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace eng {

namespace {
template <typename T>
T* createTransition(float duration, Scene* scene) {
    return createAndInit<T>([&](T* t) { return t->initWithDuration(duration, scene); });
}
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return createTransition<TransitionScene>(duration, scene);
}

TransitionScene::~TransitionScene() {
    ENG_SAFE_RELEASE(m_inScene);
    ENG_SAFE_RELEASE(m_outScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        ENG_LOG_ERROR("transition without an incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    m_duration = duration;
    scene->retain();
    m_inScene = scene;
    return true;
}

void TransitionScene::setOutScene(Scene* out, bool cleanupOut) {
    // Retain before release, so that passing the scene already held doesn't free it.
    ENG_SAFE_RETAIN(out);
    ENG_SAFE_RELEASE(m_outScene);
    m_outScene = out;
    m_cleanupOut = cleanupOut;
}

Action* TransitionScene::makeInAction() { return nullptr; }

void TransitionScene::onEnter() {
    Scene::onEnter();
    m_finished = false;
    m_inScene->onEnter();
    // A null action leaves the incoming scene where it is; the timer below still ends the
    // transition.
    Action* move = makeInAction();
    if (move) m_inScene->runAction(move);
    runAction(Sequence::create(DelayTime::create(m_duration),
                               CallFunc::create(this, callfunc_selector(TransitionScene::finishCallback)), nullptr));
}

void TransitionScene::finishCallback() { finish(); }

void TransitionScene::finish() {
    if (m_finished) return;
    // Set before the call, so a finish that comes back through the director, or the timer after an
    // early end, does nothing.
    m_finished = true;
    Director::getInstance()->transitionFinished(this);
}

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* scene) {
    return createTransition<TransitionMoveInL>(duration, scene);
}

// With a window 960 wide this is (-960, 0), one full width left of the resting place.
Point TransitionMoveInL::startPosition() const {
    return Point(-Director::getInstance()->getWinSize().width, 0);
}

Action* TransitionMoveInL::makeInAction() {
    m_inScene->setPosition(startPosition());
    return MoveTo::create(m_duration, Point(0, 0));
}

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    return createTransition<TransitionMoveInR>(duration, scene);
}
TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* scene) {
    return createTransition<TransitionMoveInT>(duration, scene);
}
TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
    return createTransition<TransitionMoveInB>(duration, scene);
}

Point TransitionMoveInR::startPosition() const { return Point(Director::getInstance()->getWinSize().width, 0); }
Point TransitionMoveInT::startPosition() const { return Point(0, Director::getInstance()->getWinSize().height); }
Point TransitionMoveInB::startPosition() const { return Point(0, -Director::getInstance()->getWinSize().height); }

}  // namespace eng
