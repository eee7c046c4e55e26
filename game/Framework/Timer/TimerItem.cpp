/*
 * Each budget is stored twice, as a running value and its maximum, so a reset can refill what the
 * ticks have spent.
 */
#include "game/Framework/Timer/TimerItem.h"

#include <utility>

void TimerItem::InitInfo(int keyID, int allTime, engine::Delegate<> overCallBack, int intervalTime,
                         engine::Delegate<> callBack)
{
    this->keyID = keyID;
    this->allTime = maxAllTime = allTime;
    this->overCallBack = std::move(overCallBack);
    this->intervalTime = maxIntervalTime = intervalTime;
    this->callBack = std::move(callBack);
    isRuning = true;
}

void TimerItem::ResetTimer()
{
    allTime = maxAllTime;
    intervalTime = maxIntervalTime;
    isRuning = true;
}

void TimerItem::ResetInfo()
{
    // Releases what the callbacks captured, so an idle pooled item does not hold it.
    overCallBack = {};
    callBack = {};
}
