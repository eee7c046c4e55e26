// Timers on a shared one-second tick, on game time (follows the time scale) or real time.
// Budgets are milliseconds and are spent 1000 per tick; a timer's interval callback runs before
// its end callback in the same tick. Keys start at 1 and are never handed out twice; 0 means none.
//
// Timer callbacks may create, stop, reset and remove timers, their own included: a tick walks the
// timers as they stood when it began, a timer created during a tick gets its first step at the next
// one, and a removed timer gets no further callback.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "game/Framework/Singleton/BaseManager.h"
#include "game/Framework/Timer/TimerItem.h"

class TimerMgr : public BaseManager<TimerMgr> {
    friend class BaseManager<TimerMgr>;

public:
    /// Starts a running timer and returns its key; its first step comes at the next tick of its clock.
    /// `callBack` runs whenever `intervalTime` is used up (every tick when it is 0 or less).
    int CreateTimer(bool isRealTime, int allTime, engine::Delegate<> overCallBack, int intervalTime = 0,
                    engine::Delegate<> callBack = {});
    /// Drops the timer without running a callback and recycles its item; unknown keys are ignored.
    void RemoveTimer(int keyID);
    /// Restores both budgets and sets the timer running; unknown keys are ignored.
    void ResetTimer(int keyID);
    /// Resumes a paused timer; unknown keys are ignored.
    void StartTimer(int keyID);
    /// Pauses the timer with its budgets as they are; unknown keys are ignored.
    void StopTimer(int keyID);
    /// Starts the two tick routines on the update hub (replacing running ones); the constructor calls it.
    void Start();
    /// Stops both tick routines: every timer freezes until Start.
    void Stop();

private:
    using TimerDic = std::map<int, std::unique_ptr<TimerItem>>;

    TimerMgr();

    // The tick routine of one clock; `timers` is that clock's table.
    engine::Routine StartTiming(bool isRealTime, TimerDic& timers);
    // One tick over `timers`; `walk` is the caller's reusable snapshot buffer.
    void Tick(TimerDic& timers, std::vector<TimerItem*>& walk);
    TimerItem* Find(int keyID);
    bool IsDetached(const TimerItem* item) const;

    int TIMER_KEY = 0;
    TimerDic timerDic;
    TimerDic realTimerDic;
    std::vector<TimerItem*> delList;
    engine::RoutineHandle timer;
    engine::RoutineHandle realTimer;
    static constexpr float intervalTime = 1;
    static constexpr int kTickMs = int(intervalTime * 1000);
    // Made once and reused by every tick.
    const engine::WaitForSecondsRealtime waitForSecondsRealtime{intervalTime};
    const engine::WaitForSeconds waitForSeconds{intervalTime};

    // True while a tick walks a table: removed items are kept here until it ends, because the
    // running callback may belong to one of them.
    bool walking = false;
    std::vector<std::unique_ptr<TimerItem>> detached;
};
