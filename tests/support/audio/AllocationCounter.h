// Counts heap allocations made on the calling thread while counting is on. The replacement of the
// global operator new lives in its own file so no call site sees it inlined.
#pragma once

namespace testsupport {

void countAllocations(bool on);
int allocationCount();

} // namespace testsupport
