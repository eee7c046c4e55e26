// One timer of TimerMgr: budgets in milliseconds, spent 1000 at a time by the one-second tick.
#pragma once

#include <string_view>

#include "engine/core/Delegate.h"
#include "game/Framework/Pool/IPoolObject.h"

class TimerItem : public IPoolObject {
public:
    /// Its pool's key within a name space.
    static constexpr std::string_view kTypeName = "TimerItem";
    /// Fills every field for a new, running timer.
    void InitInfo(int keyID, int allTime, engine::Delegate<> overCallBack, int intervalTime = 0,
                  engine::Delegate<> callBack = {});
    /// Restores both budgets to their maxima and sets the timer running.
    void ResetTimer();
    /// Drops both callbacks before the item goes back to the pool.
    void ResetInfo() override;

    int keyID = 0;
    engine::Delegate<> overCallBack; // once, when the total budget is used up
    engine::Delegate<> callBack;     // each time the interval budget is used up; may be empty
    int allTime = 0;
    int maxAllTime = 0;
    int intervalTime = 0;
    int maxIntervalTime = 0;
    bool isRuning = false;
};
