#include "game/Framework/Timer/UpdateTimer.h"

#include <utility>

#include "engine/core/Time.h"

int UpdateTimer::CreateTimer(int allTime, engine::Delegate<> overCallBack, engine::Delegate<> callBack)
{
    this->allTime = maxAllTime = allTime;
    this->overCallBack = std::move(overCallBack);
    this->callBack = std::move(callBack);
    ++TIMER_KEY;
    isCountingDown = true;
    m_startFrame = engine::Time::frameCount();
    return TIMER_KEY;
}

void UpdateTimer::StartTimer()
{
    isCountingDown = true;
    m_startFrame = engine::Time::frameCount();
}

void UpdateTimer::StopTimer()
{
    isCountingDown = false;
}

void UpdateTimer::ResetTimer()
{
    isCountingDown = false;
    TIMER_KEY = 0;
    allTime = maxAllTime;
}

void UpdateTimer::update()
{
    if (!isCountingDown || engine::Time::frameCount() == m_startFrame)
        return;
    --allTime;
    // Called through copies: a callback may replace the countdown, and with it the callback running.
    if (callBack) {
        engine::Delegate<> step = callBack;
        step();
    }
    if (allTime > 0)
        return;
    // Rewound before the end callback, so a countdown it creates or restarts keeps running.
    isCountingDown = false;
    TIMER_KEY = 0;
    allTime = maxAllTime;
    if (overCallBack) {
        engine::Delegate<> over = overCallBack;
        over();
    }
}
