#include "game/Framework/Timer/TimerMgr.h"

#include <algorithm>
#include <utility>

#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Pool/PoolMgr.h"

TimerMgr::TimerMgr()
{
    Start();
}

int TimerMgr::CreateTimer(bool isRealTime, int allTime, engine::Delegate<> overCallBack, int intervalTime,
                          engine::Delegate<> callBack)
{
    int keyID = ++TIMER_KEY;
    std::unique_ptr<TimerItem> item = PoolMgr::Instance()->GetObj<TimerItem>();
    item->InitInfo(keyID, allTime, std::move(overCallBack), intervalTime, std::move(callBack));
    TimerDic& timers = isRealTime ? realTimerDic : timerDic;
    // Keys only grow, so the new one goes at the end.
    timers.emplace_hint(timers.end(), keyID, std::move(item));
    return keyID;
}

void TimerMgr::RemoveTimer(int keyID)
{
    for (TimerDic* timers : {&timerDic, &realTimerDic}) {
        auto entry = timers->find(keyID);
        if (entry == timers->end())
            continue;
        std::unique_ptr<TimerItem> item = std::move(entry->second);
        timers->erase(entry);
        if (walking)
            detached.push_back(std::move(item));
        else
            PoolMgr::Instance()->PushObj(std::move(item));
        return;
    }
}

void TimerMgr::ResetTimer(int keyID)
{
    if (TimerItem* item = Find(keyID))
        item->ResetTimer();
}

void TimerMgr::StartTimer(int keyID)
{
    if (TimerItem* item = Find(keyID))
        item->isRuning = true;
}

void TimerMgr::StopTimer(int keyID)
{
    if (TimerItem* item = Find(keyID))
        item->isRuning = false;
}

void TimerMgr::Start()
{
    // Two pairs of routines would tick every timer twice a second.
    Stop();
    MonoMgr* hub = MonoMgr::Instance();
    timer = hub->StartCoroutine(StartTiming(false, timerDic));
    realTimer = hub->StartCoroutine(StartTiming(true, realTimerDic));
}

void TimerMgr::Stop()
{
    MonoMgr* hub = MonoMgr::Instance();
    for (engine::RoutineHandle* handle : {&timer, &realTimer})
        if (*handle) {
            hub->StopCoroutine(*handle);
            *handle = {};
        }
}

engine::Routine TimerMgr::StartTiming(bool isRealTime, TimerDic& timers)
{
    // Lives in the routine's frame, so its capacity is reused by every tick of this clock.
    std::vector<TimerItem*> walk;
    while (true) {
        if (isRealTime)
            co_await waitForSecondsRealtime;
        else
            co_await waitForSeconds;
        Tick(timers, walk);
    }
}

void TimerMgr::Tick(TimerDic& timers, std::vector<TimerItem*>& walk)
{
    // Callbacks may add or remove timers, so the walk goes over a snapshot of the table.
    walk.clear();
    for (const auto& entry : timers)
        walk.push_back(entry.second.get());

    walking = true;
    for (TimerItem* item : walk) {
        if (!item->isRuning || IsDetached(item))
            continue;
        if (item->callBack) {
            item->intervalTime -= kTickMs;
            if (item->intervalTime <= 0) {
                item->callBack();
                item->intervalTime = item->maxIntervalTime;
                if (IsDetached(item))
                    continue;
            }
        }
        item->allTime -= kTickMs;
        if (item->allTime > 0)
            continue;
        // Required by CreateTimer; an empty one must not stop the tick for every other timer.
        if (item->overCallBack)
            item->overCallBack();
        delList.push_back(item);
    }
    walking = false;

    PoolMgr* pool = PoolMgr::Instance();
    for (TimerItem* item : delList) {
        // Its own callback, or a later one, may already have removed it.
        auto entry = timers.find(item->keyID);
        if (entry == timers.end() || entry->second.get() != item)
            continue;
        std::unique_ptr<TimerItem> owned = std::move(entry->second);
        timers.erase(entry);
        pool->PushObj(std::move(owned));
    }
    delList.clear();
    for (auto& item : detached)
        pool->PushObj(std::move(item));
    detached.clear();
}

TimerItem* TimerMgr::Find(int keyID)
{
    for (TimerDic* timers : {&timerDic, &realTimerDic})
        if (auto entry = timers->find(keyID); entry != timers->end())
            return entry->second.get();
    return nullptr;
}

bool TimerMgr::IsDetached(const TimerItem* item) const
{
    return !detached.empty() &&
           std::any_of(detached.begin(), detached.end(), [item](const auto& removed) { return removed.get() == item; });
}
