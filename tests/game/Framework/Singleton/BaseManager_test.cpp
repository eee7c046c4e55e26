/*
 * Tests the base class that creates a manager on the first Instance() call: one object per type,
 * also under concurrent first calls, a retry after a failed construction, and managers that create
 * each other. The test managers count their constructions in static members, because the number of
 * objects made cannot be read from the pointer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/Framework/Singleton/BaseManager.h"

namespace {

// Each case uses its own manager types: instances live for the whole process.

class CountedMgr : public BaseManager<CountedMgr> {
    // The constructor is private, so only the base class can create the object; that needs this
    // friend declaration.
    friend class BaseManager<CountedMgr>;

public:
    // Asks without creating, so a test can look at the state before the first Instance() call.
    static bool IsNull() { return InstanceIsNull(); }
    static inline std::atomic<int> constructed{0};

private:
    CountedMgr() { ++constructed; }
};

TEST(BaseManagerTest, CreatesOneInstanceOnFirstUse)
{
    EXPECT_TRUE(CountedMgr::IsNull());
    EXPECT_EQ(CountedMgr::constructed, 0);

    CountedMgr* first = CountedMgr::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CountedMgr::IsNull());
    EXPECT_EQ(CountedMgr::Instance(), first);
    EXPECT_EQ(CountedMgr::constructed, 1);
}

class SlowMgr : public BaseManager<SlowMgr> {
    friend class BaseManager<SlowMgr>;

public:
    static inline std::atomic<int> constructed{0};

private:
    SlowMgr()
    {
        ++constructed;
        // Hold the creation open so the other threads arrive while it runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

TEST(BaseManagerTest, ConcurrentFirstCallsCreateOneInstance)
{
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<SlowMgr*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Holds each thread until all eight have arrived, so their first calls overlap instead
            // of coming one after another.
            start.arrive_and_wait();
            seen[i] = SlowMgr::Instance();
        });
    // The threads write to separate slots of seen; joining first makes those writes visible to the
    // checks below.
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(SlowMgr::constructed, 1);
    for (SlowMgr* instance : seen)
        EXPECT_EQ(instance, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

class ThrowingMgr : public BaseManager<ThrowingMgr> {
    friend class BaseManager<ThrowingMgr>;

public:
    static bool IsNull() { return InstanceIsNull(); }
    // Raised before the throw, so the failed construction counts: 1 after the first call, 2 after
    // the retry, and still 2 once the instance exists.
    static inline int attempts = 0;

private:
    ThrowingMgr()
    {
        if (++attempts == 1)
            throw std::runtime_error("first construction fails");
    }
};

TEST(BaseManagerTest, ThrowingConstructorLeavesNoInstanceAndALaterCallRetries)
{
    EXPECT_THROW(ThrowingMgr::Instance(), std::runtime_error);
    EXPECT_TRUE(ThrowingMgr::IsNull());

    // The lock was released by the exception, so this does not deadlock.
    ThrowingMgr* instance = ThrowingMgr::Instance();
    EXPECT_NE(instance, nullptr);
    EXPECT_EQ(ThrowingMgr::attempts, 2);
    EXPECT_EQ(ThrowingMgr::Instance(), instance);
}

class InnerMgr : public BaseManager<InnerMgr> {
    friend class BaseManager<InnerMgr>;
    InnerMgr() = default;
};

class OuterMgr : public BaseManager<OuterMgr> {
    friend class BaseManager<OuterMgr>;

public:
    InnerMgr* inner = nullptr;

private:
    // Asks for the inner manager while the outer one is still being created. This would hang if
    // creating one type shut out creating another.
    OuterMgr() : inner(InnerMgr::Instance()) {}
};

TEST(BaseManagerTest, ConstructorMayCreateAnotherManager)
{
    OuterMgr* outer = OuterMgr::Instance();
    EXPECT_EQ(outer->inner, InnerMgr::Instance());
}

} // namespace
