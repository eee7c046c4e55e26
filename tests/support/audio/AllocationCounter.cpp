// Not a test of its own: the global allocation counter the mixer's no-allocation test relies on.
#include <atomic>
#include <cstdlib>
#include <new>

#include "support/audio/AllocationCounter.h"

namespace {
thread_local bool t_counting = false;
std::atomic<int> g_count{0};
} // namespace

void testsupport::countAllocations(bool on)
{
    if (on)
        g_count = 0;
    t_counting = on;
}

int testsupport::allocationCount()
{
    return g_count.load();
}

void* operator new(std::size_t size)
{
    if (t_counting)
        ++g_count;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
