/*
 * Checks how TimerMgr cuts time into one-second ticks and spends each timer's budget and interval
 * on them. The fixture moves a test world forward while a Recorder turns callbacks into strings
 * such as "B3", so one vector comparison covers both order and timing. Budgets and intervals are
 * given in milliseconds, and the first argument of CreateTimer picks real time (true) or game time
 * (false). The later tests change the timer tables from inside callbacks and look into the object
 * pool to see where the timer items went.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/Framework/Pool/PoolMgr.h"
#include "game/Framework/Timer/TimerMgr.h"
#include "support/WorldFixture.h"

namespace {

// Writes "<name><tick>" for every callback, so a test sees which callback ran at which tick.
struct Recorder {
    std::vector<std::string> log;
    // Moved on by ticks() alone. Tests that call seconds() or frames() directly leave it at 0, so
    // their entries read "A0" or "B0".
    int tick = 0;
    void A() { log.push_back("A" + std::to_string(tick)); }
    void B() { log.push_back("B" + std::to_string(tick)); }
    // The delegate is bound to this recorder's address, so the recorder must outlive the timers
    // that use it.
    engine::Delegate<> a() { return engine::Delegate<>(this, &Recorder::A); }
    engine::Delegate<> b() { return engine::Delegate<>(this, &Recorder::B); }
};

using Log = std::vector<std::string>;

class Timers : public testsupport::WorldFixture {
protected:
    Timers() { mgr = TimerMgr::Instance(); }

    // Runs `n` one-second ticks of game time, numbering them on from the last.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Raised before the second passes, so a callback fired during it is labelled with the
            // tick it belongs to.
            ++rec.tick;
            seconds(1.0);
        }
    }

    TimerMgr* mgr = nullptr;
    Recorder rec;
};

} // namespace

TEST_F(Timers, IntervalCallbackRunsBeforeTheEndCallbackAtEachTick)
{
    int key = mgr->CreateTimer(false, 3000, rec.a(), 1000, rec.b());
    EXPECT_EQ(key, 1);
    ticks(3);
    EXPECT_EQ(rec.log, (Log{"B1", "B2", "B3", "A3"}));

    // The ended timer is gone: none of the operations brings it back.
    mgr->ResetTimer(key);
    mgr->StartTimer(key);
    mgr->RemoveTimer(key);
    ticks(3);
    EXPECT_EQ(rec.log.size(), 4u);
}

TEST_F(Timers, ASixtySecondCountdownCallsBackSixtyTimesThenEnds)
{
    int seconds = 0;
    // Counts interval callbacks through a pointer and leaves the recorder's log to the end
    // callback.
    struct Count {
        int* n;
        void Tick() { ++*n; }
    } count{&seconds};
    mgr->CreateTimer(false, 60 * 1000, rec.a(), 1000, engine::Delegate<>(&count, &Count::Tick));
    ticks(59);
    EXPECT_EQ(seconds, 59);
    EXPECT_TRUE(rec.log.empty());
    ticks(1);
    EXPECT_EQ(seconds, 60);
    EXPECT_EQ(rec.log, (Log{"A60"}));
    ticks(5);
    EXPECT_EQ(seconds, 60);
    EXPECT_EQ(rec.log.size(), 1u);
}

TEST_F(Timers, BudgetsAndIntervalsCountInWholeSeconds)
{
    struct Case {
        const char* what;
        int allTime;
        int intervalTime;
        Log expected;
    };
    // The 2500 row shows that an interval refills in full and carries nothing over: 2500, 1500,
    // 500, -500 calls back at tick 3, and the next call comes at tick 6. Carrying the -500 over
    // would bring it at tick 5.
    const Case cases[] = {
        {"interval 0 calls back at every tick", 3000, 0, {"B1", "B2", "B3", "A3"}},
        {"interval 2500 calls back every third tick", 6000, 2500, {"B3", "B6", "A6"}},
        {"a budget off the second ends at the tick that takes it to 0 or below", 2500, 1000, {"B1", "B2", "B3", "A3"}},
        {"a budget of 0 ends at the first tick", 0, 1000, {"B1", "A1"}},
        {"a negative budget ends at the first tick", -4000, 0, {"B1", "A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The budgets are at most 6000 ms and eight ticks run per row, so no timer is left to
        // write into the next row's log.
        rec.log.clear();
        rec.tick = 0;
        mgr->CreateTimer(false, c.allTime, rec.a(), c.intervalTime, rec.b());
        ticks(8);
        EXPECT_EQ(rec.log, c.expected);
    }
}

TEST_F(Timers, WithoutAnIntervalCallbackOnlyTheEndRuns)
{
    mgr->CreateTimer(false, 2000, rec.a());
    ticks(3);
    EXPECT_EQ(rec.log, (Log{"A2"}));
}

TEST_F(Timers, TheTickIsSharedSoALateTimerStepsAtTheNextOne)
{
    // Half of the shared second is gone before the timer exists. 0.5 + 0.4 = 0.9 still falls short
    // of the tick; the last 0.1 completes it and takes the whole 1000 ms.
    seconds(0.5);
    mgr->CreateTimer(false, 1000, rec.a());
    seconds(0.4);
    EXPECT_TRUE(rec.log.empty());
    seconds(0.1);
    EXPECT_EQ(rec.log, (Log{"A0"})) << "the first tick, half a second after creation";
}

TEST_F(Timers, ATickComesOnTheFrameThatCompletesTheSecond)
{
    mgr->CreateTimer(false, 1000, rec.a());
    frames(23);
    EXPECT_TRUE(rec.log.empty());
    // Adding 1/24 up 24 times can land a hair below 1 in floating point; the tick must come on
    // this frame all the same.
    frames(1);
    EXPECT_EQ(rec.log.size(), 1u) << "24 frames of 1/24 s are one second, rounding forgiven";

    engine::Time::setTargetFrameRate(1);
    mgr->CreateTimer(false, 2000, rec.b());
    frames(1);
    EXPECT_EQ(rec.log.size(), 1u);
    frames(1);
    EXPECT_EQ(rec.log.size(), 2u) << "at one frame per second every frame is a tick";
}

TEST_F(Timers, StopKeepsTheBudgetsStartResumesResetRestartsInFull)
{
    int key = mgr->CreateTimer(false, 4000, rec.a(), 1000, rec.b());
    ticks(2);
    mgr->StopTimer(key);
    // The recorder's number goes on during the pause: two ticks counted, five paused, one after
    // the resume, hence "B8" and not "B3".
    ticks(5);
    EXPECT_EQ(rec.log, (Log{"B1", "B2"})) << "a paused timer does not count";
    mgr->StartTimer(key);
    ticks(1);
    EXPECT_EQ(rec.log, (Log{"B1", "B2", "B8"}));

    mgr->StopTimer(key);
    // 1000 of the 4000 ms are left here. The reset gives back all 4000, so the end comes at tick
    // 12 instead of tick 9.
    mgr->ResetTimer(key); // also resumes
    ticks(4);
    EXPECT_EQ(rec.log, (Log{"B1", "B2", "B8", "B9", "B10", "B11", "B12", "A12"}));
}

TEST_F(Timers, ResetRefillsAPartlyUsedInterval)
{
    int key = mgr->CreateTimer(false, 10000, rec.a(), 3000, rec.b());
    ticks(2);
    // Two of the interval's three seconds are used. Unrefilled it would call back at tick 3;
    // refilled it does so at 2 + 3 = 5.
    mgr->ResetTimer(key);
    ticks(3);
    EXPECT_EQ(rec.log, (Log{"B5"}));
}

TEST_F(Timers, TimeScaleZeroFreezesGameTimeTimersOnly)
{
    mgr->CreateTimer(false, 2000, rec.a());
    mgr->CreateTimer(true, 2000, rec.b());
    engine::Time::setTimeScale(0.0f);
    // Frames go on at time scale 0, but game time stands still. These are three real seconds,
    // enough for the 2000 ms real-time timer, while the other keeps its full budget.
    frames(24 * 3);
    EXPECT_EQ(rec.log, (Log{"B0"})) << "only the real-time timer ended";
    engine::Time::setTimeScale(1.0f);
    seconds(2.0);
    EXPECT_EQ(rec.log, (Log{"B0", "A0"}));
}

TEST_F(Timers, RemovingARealTimeTimerRunsNoCallbackAndRecyclesItsItem)
{
    int key = mgr->CreateTimer(true, 5000, rec.a(), 1000, rec.b());
    ticks(1);
    mgr->RemoveTimer(key);
    ticks(6);
    EXPECT_EQ(rec.log, (Log{"B1"}));
    // A pooled item keeps its keyID, which tells whose item it was, but its delegates are cleared
    // so that it holds on to no callback.
    auto item = PoolMgr::Instance()->GetObj<TimerItem>();
    EXPECT_EQ(item->keyID, key) << "the removed item is the one waiting in the pool";
    EXPECT_FALSE(item->overCallBack);
    EXPECT_FALSE(item->callBack);
}

TEST_F(Timers, KeysKeepRisingAcrossRemovalsAndClocks)
{
    // One counter numbers the timers of both clocks, and neither a removal nor an end gives a
    // number back.
    int first = mgr->CreateTimer(false, 1000, rec.a());
    mgr->RemoveTimer(first);
    int second = mgr->CreateTimer(true, 1000, rec.a());
    ticks(2);
    int third = mgr->CreateTimer(false, 1000, rec.a());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
    mgr->RemoveTimer(0); // "no timer": ignored
    mgr->StopTimer(99);
}

TEST_F(Timers, EndedItemsAreReusedByLaterTimers)
{
    int first = mgr->CreateTimer(false, 1000, rec.a());
    ticks(1);
    auto item = PoolMgr::Instance()->GetObj<TimerItem>();
    EXPECT_EQ(item->keyID, first) << "the ended timer's item went back to the pool";
    // The item has to be back before the next CreateTimer, which could not reuse it otherwise.
    PoolMgr::Instance()->PushObj(std::move(item));
    mgr->CreateTimer(false, 1000, rec.b());
    // A keyID of 0 marks a newly made item, which is what the pool hands out when none is waiting.
    EXPECT_EQ(PoolMgr::Instance()->GetObj<TimerItem>()->keyID, 0) << "the new timer took it";
}

TEST_F(Timers, StopFreezesEveryTimerUntilStart)
{
    mgr->CreateTimer(false, 2000, rec.a());
    mgr->CreateTimer(true, 2000, rec.b());
    mgr->Stop();
    ticks(4);
    EXPECT_TRUE(rec.log.empty());
    mgr->Start();
    mgr->Start(); // a second start must not make the clocks tick twice
    // One tick leaves both 2000 ms timers half spent. Clocks ticking twice would end them here.
    ticks(1);
    EXPECT_TRUE(rec.log.empty());
    ticks(1);
    EXPECT_EQ(rec.log.size(), 2u);
}

namespace {

// Callbacks that change the timer tables while a tick walks them.
struct Meddler {
    TimerMgr* mgr;
    Recorder* rec;
    // Filled in after CreateTimer has returned the key. The delegates point at the Meddler itself,
    // so a callback reads the value that is current when the tick runs.
    int own = 0;
    int other = 0;
    void RemoveOwn()
    {
        rec->A();
        mgr->RemoveTimer(own);
    }
    void RemoveOther()
    {
        rec->A();
        mgr->RemoveTimer(other);
    }
    void CreateAnother()
    {
        rec->A();
        other = mgr->CreateTimer(false, 1000, rec->b());
    }
};

} // namespace

TEST_F(Timers, AnEndCallbackMayRemoveItsOwnTimer)
{
    Meddler m{mgr, &rec};
    m.own = mgr->CreateTimer(false, 1000, engine::Delegate<>(&m, &Meddler::RemoveOwn));
    // The timer ends and removes itself in the same tick, which gives two reasons to return one
    // item.
    ticks(2);
    EXPECT_EQ(rec.log, (Log{"A1"}));
    PoolMgr& pool = *PoolMgr::Instance();
    EXPECT_EQ(pool.GetObj<TimerItem>()->keyID, m.own);
    EXPECT_EQ(pool.GetObj<TimerItem>()->keyID, 0) << "the item went back to the pool once, not twice";
}

TEST_F(Timers, AnIntervalCallbackThatRemovesItsTimerEndsIt)
{
    Meddler m{mgr, &rec};
    // Budget and interval both fall due at tick 1, so the removal happens just ahead of the end
    // callback it has to suppress.
    m.own = mgr->CreateTimer(false, 1000, rec.b(), 1000, engine::Delegate<>(&m, &Meddler::RemoveOwn));
    ticks(3);
    EXPECT_EQ(rec.log, (Log{"A1"})) << "no end callback after the removal";
}

TEST_F(Timers, ACallbackMayRemoveATimerLaterInTheSameTick)
{
    Meddler m{mgr, &rec};
    // Both timers are due at tick 1. This one was created first and runs first, in time to cancel
    // the other.
    mgr->CreateTimer(false, 1000, engine::Delegate<>(&m, &Meddler::RemoveOther));
    m.other = mgr->CreateTimer(false, 1000, rec.b());
    ticks(2);
    EXPECT_EQ(rec.log, (Log{"A1"}));
}

TEST_F(Timers, ATimerCreatedInACallbackStartsAtTheNextTick)
{
    Meddler m{mgr, &rec};
    mgr->CreateTimer(false, 1000, engine::Delegate<>(&m, &Meddler::CreateAnother));
    ticks(1);
    EXPECT_EQ(rec.log, (Log{"A1"}));
    ticks(1);
    EXPECT_EQ(rec.log, (Log{"A1", "B2"}));
}

TEST_F(Timers, AnEmptyEndCallbackDoesNotStopTheOthers)
{
    // This timer ends at tick 1 with nothing to call, and the second one must still be counted
    // down in that tick.
    mgr->CreateTimer(false, 1000, {});
    mgr->CreateTimer(false, 2000, rec.a());
    ticks(2);
    EXPECT_EQ(rec.log, (Log{"A2"}));
}
