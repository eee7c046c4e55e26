/*
 * Checks delegates, which can be called and compared, and the list that calls them in the order
 * they were added. Listeners write their names to a record owned by the fixture, and dispatch()
 * returns what a single walk wrote. The second fixture has listeners change the list while it is
 * being walked: a walk calls the listeners present when it began, and additions, removals and
 * clearing count from the next walk on, even if that one is nested inside the first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ListenerList.h"
#include "support/LogCapture.h"

using engine::Delegate;
using engine::ListenerList;

namespace {

// Points at the running fixture's record, which free functions and captureless lambdas could not
// reach otherwise; null between tests.
std::vector<std::string>* g_calls = nullptr;

// Listeners that write their name into the shared call record.
struct Recorder {
    std::string name;
    void a() { g_calls->push_back(name + ".a"); }
    void b() { g_calls->push_back(name + ".b"); }
    void peek() const { g_calls->push_back(name + ".peek"); }
    void take(const int& value) { g_calls->push_back(name + ".take" + std::to_string(value)); }
};

void freeA()
{
    g_calls->push_back("freeA");
}
void freeB()
{
    g_calls->push_back("freeB");
}

class ListenerListTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }

    // Empties the record first, so the result holds this walk alone, and returns a copy that later
    // walks cannot change.
    std::vector<std::string> dispatch(ListenerList<>& list)
    {
        calls.clear();
        list.invoke();
        return calls;
    }

    std::vector<std::string> calls;
    Recorder x{"x"};
    Recorder y{"y"};
    Recorder z{"z"};
};

using Calls = std::vector<std::string>;

TEST_F(ListenerListTest, DelegateEqualityFollowsTargetAndFunction)
{
    auto lambda = [] {};
    // Equality of a wrapped callable follows the wrap, not the code inside it: copies of this
    // delegate are equal, while wrapping the same lambda twice gives two that differ.
    Delegate<> wrapped(lambda);
    struct Case {
        const char* what;
        Delegate<> a;
        Delegate<> b;
        bool equal;
    };
    const Case cases[] = {
        {"same object and member", Delegate<>(&x, &Recorder::a), Delegate<>(&x, &Recorder::a), true},
        {"bind and constructor", Delegate<>::bind<&Recorder::a>(&x), Delegate<>(&x, &Recorder::a), true},
        {"const member", Delegate<>(&x, &Recorder::peek), Delegate<>(&x, &Recorder::peek), true},
        {"other object", Delegate<>(&x, &Recorder::a), Delegate<>(&y, &Recorder::a), false},
        {"other member", Delegate<>(&x, &Recorder::a), Delegate<>(&x, &Recorder::b), false},
        {"same free function", Delegate<>(&freeA), Delegate<>(&freeA), true},
        {"other free function", Delegate<>(&freeA), Delegate<>(&freeB), false},
        {"free function and member", Delegate<>(&freeA), Delegate<>(&x, &Recorder::a), false},
        {"copy of a wrapped callable", wrapped, wrapped, true},
        {"two wraps of one callable", Delegate<>(lambda), Delegate<>(lambda), false},
        {"two empty delegates", Delegate<>(), Delegate<>(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

TEST_F(ListenerListTest, DelegatesCallTheirTarget)
{
    int seen = 0;
    // A mutable lambda has a non-const call operator, which the delegate must be able to call too.
    Delegate<int> counting([&seen](int value) mutable { seen += value; });
    counting(3);
    counting(4);
    EXPECT_EQ(seen, 7);

    // The argument type comes from the member function, taken by value.
    auto take = engine::makeDelegate(&y, &Recorder::take);
    static_assert(std::is_same_v<decltype(take), Delegate<int>>);
    take(5);
    Delegate<> callFree(&freeB);
    callFree();
    EXPECT_EQ(calls, (Calls{"y.take5", "freeB"}));
    EXPECT_FALSE(Delegate<>());
}

TEST_F(ListenerListTest, DuplicatesRunOncePerAdditionAndRemovalTakesTheMostRecent)
{
    ListenerList<> list;
    list.add(Delegate<>(&x, &Recorder::a));
    list.add(Delegate<>(&y, &Recorder::a));
    list.add(Delegate<>(&x, &Recorder::a));
    EXPECT_EQ(dispatch(list), (Calls{"x.a", "y.a", "x.a"}));

    // Of x.a, y.a, x.a the last match goes, leaving x.a, y.a; removing the first match would leave
    // y.a, x.a.
    list.remove(Delegate<>(&x, &Recorder::a));
    EXPECT_EQ(dispatch(list), (Calls{"x.a", "y.a"}));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(ListenerListTest, RemovingAnAbsentListenerChangesNothing)
{
    ListenerList<> list;
    list.remove(Delegate<>(&x, &Recorder::a));
    EXPECT_TRUE(list.empty());

    list.add(Delegate<>(&x, &Recorder::a));
    list.remove(Delegate<>(&x, &Recorder::b));
    list.remove(Delegate<>(&y, &Recorder::a));
    // A new wrap equals nothing already stored, so this removes nothing.
    list.remove(Delegate<>([] {}));
    EXPECT_EQ(dispatch(list), (Calls{"x.a"}));
}

TEST_F(ListenerListTest, WrappedCallableIsRemovedThroughACopy)
{
    ListenerList<> list;
    // Kept in a variable because only a copy of this very wrap can take the listener out again.
    Delegate<> listener([] { g_calls->push_back("lambda"); });
    list.add(listener);
    list.add(Delegate<>(&x, &Recorder::a));
    list.remove(listener);
    EXPECT_EQ(dispatch(list), (Calls{"x.a"}));
}

TEST_F(ListenerListTest, EmptyingAndClearing)
{
    ListenerList<> list;
    list.add(Delegate<>(&x, &Recorder::a));
    list.remove(Delegate<>(&x, &Recorder::a));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(dispatch(list).empty());

    list.add(Delegate<>(&x, &Recorder::a));
    list.add(Delegate<>(&y, &Recorder::a));
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(dispatch(list).empty());
}

TEST_F(ListenerListTest, EmptyDelegateIsRefusedWithAnError)
{
    testsupport::LogCapture log;
    ListenerList<> list;
    list.add(Delegate<>());
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "empty delegate"));
}

TEST_F(ListenerListTest, ArgumentReachesEveryListener)
{
    ListenerList<int> list;
    list.add(engine::makeDelegate(&x, &Recorder::take));
    list.add(engine::makeDelegate(&y, &Recorder::take));
    list.invoke(9);
    EXPECT_EQ(calls, (Calls{"x.take9", "y.take9"}));
}

// Changes made by listeners while the list is being walked.
class ListenerListDispatchTest : public ListenerListTest {
protected:
    // A registered wrapper that removes itself through its own copy.
    Delegate<> selfRemoving()
    {
        // The lambda reads the member when it runs, not when it is made; by then self holds a
        // delegate equal to the registered one, so remove() finds it.
        self = Delegate<>([this] {
            g_calls->push_back("self");
            list.remove(self);
        });
        return self;
    }

    ListenerList<> list;
    Delegate<> self;
};

TEST_F(ListenerListDispatchTest, ListenerRemovingItselfStillLetsLaterOnesRun)
{
    list.add(Delegate<>(&x, &Recorder::a));
    list.add(selfRemoving());
    list.add(Delegate<>(&y, &Recorder::a));

    EXPECT_EQ(dispatch(list), (Calls{"x.a", "self", "y.a"}));
    EXPECT_EQ(dispatch(list), (Calls{"x.a", "y.a"}));
}

TEST_F(ListenerListDispatchTest, ListenerRemovedByAnEarlierOneIsStillCalledThisTime)
{
    // Builds a fresh delegate for y; it matches the stored one because object and member are the
    // same. In the second dispatch the removal finds nothing.
    list.add(Delegate<>([this] { list.remove(Delegate<>(&y, &Recorder::a)); }));
    list.add(Delegate<>(&y, &Recorder::a));
    EXPECT_EQ(dispatch(list), (Calls{"y.a"}));
    EXPECT_TRUE(dispatch(list).empty());
}

TEST_F(ListenerListDispatchTest, ListenerAddedDuringDispatchRunsFromTheNextOne)
{
    int added = 0;
    list.add(Delegate<>([this, &added] {
        // Only the first run adds z. In the second, added is already 1, so the list does not grow
        // again.
        if (added++ == 0)
            list.add(Delegate<>(&z, &Recorder::a));
    }));
    list.add(Delegate<>(&y, &Recorder::a));
    EXPECT_EQ(dispatch(list), (Calls{"y.a"}));
    EXPECT_EQ(dispatch(list), (Calls{"y.a", "z.a"}));
}

TEST_F(ListenerListDispatchTest, ClearDuringDispatchFinishesTheWalk)
{
    // Clears the list while this lambda is being called from it, so the walk has to keep its own
    // hold on the entries to reach y.
    list.add(Delegate<>([this] { list.clear(); }));
    list.add(Delegate<>(&y, &Recorder::a));
    EXPECT_EQ(dispatch(list), (Calls{"y.a"}));
    EXPECT_TRUE(list.empty());
}

TEST_F(ListenerListDispatchTest, NestedDispatchWalksTheListAsItStandsThen)
{
    bool nested = false;
    list.add(Delegate<>([this, &nested] {
        g_calls->push_back("outer");
        // The nested walk calls this listener again; without the flag each call would start
        // another walk, without end.
        if (!nested) {
            nested = true;
            // Uses invoke() and not dispatch(), which would wipe what the outer walk has recorded.
            list.invoke();
        }
    }));
    list.add(selfRemoving());
    list.add(Delegate<>(&y, &Recorder::a));

    // The nested walk removes "self"; the outer walk began before that and still calls it.
    EXPECT_EQ(dispatch(list), (Calls{"outer", "outer", "self", "y.a", "self", "y.a"}));
    // The flag is still set and "self" is gone, so this is a single plain walk.
    EXPECT_EQ(dispatch(list), (Calls{"outer", "y.a"}));
}

TEST_F(ListenerListDispatchTest, ListDestroyedByItsOwnListener)
{
    auto owned = std::make_unique<ListenerList<>>();
    // The lambda belongs to the list it destroys. For y still to be called, the walk must not
    // depend on the list object once a listener has run.
    owned->add(Delegate<>([&owned] { owned.reset(); }));
    owned->add(Delegate<>(&y, &Recorder::a));
    owned->invoke();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, (Calls{"y.a"}));
}

TEST_F(ListenerListDispatchTest, MovedListKeepsItsListeners)
{
    list.add(Delegate<>(&x, &Recorder::a));
    ListenerList<> moved(std::move(list));
    EXPECT_EQ(dispatch(moved), (Calls{"x.a"}));
    // Looks at the moved-from list on purpose: it must be empty, not merely in some valid state.
    EXPECT_TRUE(list.empty());
}

} // namespace
