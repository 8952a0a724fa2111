// The logic's engine side: the per-frame schedule and the seats' move path.
#include "Classes/CGameLogic.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

void CGameLogic::SetLoop(bool on) {
    if (on) {
        currentUserId();
        if (ITable* table = getTable()) m_nSceneId = table->getTableInfo().senceId;
        // Made once and kept, so switching the loop off and on again schedules the same target.
        if (!m_pTicker) m_pTicker = new Ticker(this);
        eng::Director::getInstance()->getScheduler()->scheduleSelector(schedule_selector(Ticker::tick), m_pTicker,
                                                                       0.0f, false);
    } else if (m_pTicker) {
        // peekInstance may give null, and then there is no scheduler to unschedule from.
        if (eng::Director* director = eng::Director::peekInstance())
            director->getScheduler()->unscheduleSelector(schedule_selector(Ticker::tick), m_pTicker);
    }
    m_bLoop = on;
}

eng::ActionInterval* CGameLogic::getMoveAction(int fromView, int toView, const std::vector<eng::Point>& points) {
    if (fromView < 0 || fromView > 3 || toView < 0 || toView > 3 || points.size() < 4) {
        eng::log("getMoveAction: bad view seats %d -> %d", fromView, toView);
        return nullptr;
    }
    // Makes the seats run upwards: 3 to 1 becomes 3 to 5 and passes points 3, 0 and 1.
    if (toView < fromView) toView += 4;
    eng::PointArray* path = eng::PointArray::create(0);
    // Three steps forward are one step back, so the short way is taken: 0 to 3 counts i from 4
    // down to 3 and adds points 0 and 3.
    if (toView - fromView > 2) {
        for (int i = fromView + 4; i >= toView; --i) path->addControlPoint(points[i % 4]);
    } else {
        for (int i = fromView; i <= toView; ++i) path->addControlPoint(points[i % 4]);
    }
    return eng::CatmullRomTo::create(1.0f, path);
}
