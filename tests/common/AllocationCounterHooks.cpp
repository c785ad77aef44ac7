// The counter of AllocationCounter.h for builds under a sanitizer, whose runtime owns operator new
// and malloc: its allocator's own hooks count every allocation, malloc's as well as new's.
#include "AllocationCounter.h"

#include <sanitizer/allocator_interface.h>

#include <cstddef>

namespace
{
thread_local long allocations = 0;

void counted(const volatile void*, std::size_t)
{
    ++allocations;
}

void ignored(const volatile void*) {}

// Before main, as the replaced operators of the other builds are.
[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(counted, ignored);
} // namespace

AllocationCounter::AllocationCounter() : start(allocations) {}

long AllocationCounter::count() const
{
    return allocations - start;
}
