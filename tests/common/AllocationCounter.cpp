/*
 * Every replaced operator new ends in allocate, which adds one to a thread-local total before it
 * calls malloc; an AllocationCounter notes that total when built, and count() gives the growth
 * since. Aligned blocks start at a shifted address inside their malloc block, so each delete must
 * match its new: plain forms go to free, aligned ones to freeAligned. Deletes leave the total
 * alone, so a block made and freed again still counts.
 */
#include "AllocationCounter.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
// Per thread: what other threads allocate meanwhile (a message thread, a timer) is not the audio
// path's doing. Constant-initialised, so reading it needs no set-up, even before main.
thread_local long allocations = 0;

void* allocate(std::size_t size)
{
    ++allocations;
    // malloc may answer a size of 0 with null, which would pass for a failure here, while operator
    // new must return a real pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Over-allocates and keeps the block's own address just below the aligned one: portable, unlike
// aligned_alloc.
void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto a = static_cast<std::size_t>(alignment);
    auto* raw = static_cast<char*>(allocate(size + a + sizeof(void*)));
    const auto address = reinterpret_cast<std::uintptr_t>(raw + sizeof(void*));
    // Rounds up to a multiple of a: with a = 64 and 8-byte pointers, raw at 1008 gives address
    // 1016 and aligned 1024, so the slot at 1016 holds raw. The shift is at most a - 1 +
    // sizeof(void*), which the extra bytes cover.
    auto* aligned = reinterpret_cast<void**>((address + a - 1) / a * a);
    aligned[-1] = raw;
    return aligned;
}

void freeAligned(void* p)
{
    // Null has no slot below it to read.
    if (p != nullptr)
        std::free(static_cast<void**>(p)[-1]);
}

// The nothrow forms are noexcept, so a bad_alloc leaving them would end the program; here it
// becomes null.
template <class Allocate> void* orNull(Allocate&& allocateSome) noexcept
{
    try
    {
        return allocateSome();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
} // namespace

AllocationCounter::AllocationCounter() : start(allocations) {}

long AllocationCounter::count() const
{
    // Reads the calling thread's total, so it must be called on the thread that built the counter.
    return allocations - start;
}

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return orNull([=] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return orNull([=] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return orNull([=] { return allocateAligned(size, a); });
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return orNull([=] { return allocateAligned(size, a); });
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    freeAligned(p);
}
