#pragma once
// Counts heap allocations made through operator new while counting is on. Linking a test that uses
// it replaces the executable's global operator new; sanitized builds keep their own allocator, so
// there the counter is unavailable and allocation tests skip themselves.
namespace AllocationCounter {
bool Available();
void Start();
// Stops counting and returns the allocations since Start().
long Stop();
}  // namespace AllocationCounter

#define SKIP_WITHOUT_ALLOCATION_COUNTER()                                                      \
    do {                                                                                       \
        if (!AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitized builds"; \
    } while (0)
