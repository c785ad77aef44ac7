/*
 * Checks that a ring addresses samples by their running index since allocation, holds the newest
 * ones up to its capacity, and answers reads outside that window with the missing marker.
 */
#include "rate/SampleRing.h"

#include <gtest/gtest.h>

namespace grindle
{
namespace
{

TEST(SampleRingTest, HoldsExactlyCapacitySamples)
{
    for (int capacity : {1, 3, 8})
    {
        SampleRing ring;
        ring.allocate(capacity);
        // Enough pushes to wrap at every capacity: with 3, eleven pushes leave indices 8 to 10
        // readable, holding 9 to 11, while 7 and 11 are missing.
        for (int i = 0; i < 3 * capacity + 2; ++i)
            ring.push(static_cast<float>(i + 1));
        const auto newest = ring.count() - 1;
        EXPECT_EQ(ring.sampleAt(newest), static_cast<float>(newest + 1)) << capacity;
        EXPECT_EQ(ring.sampleAt(newest - capacity + 1), static_cast<float>(newest - capacity + 2))
            << capacity;
        EXPECT_EQ(ring.sampleAt(newest - capacity), SampleRing::missing) << capacity;
        EXPECT_EQ(ring.sampleAt(newest + 1), SampleRing::missing) << "not pushed yet";
        EXPECT_EQ(ring.slotAt(newest + 1), nullptr);
    }
}

TEST(SampleRingTest, SlotsAreWritableInPlace)
{
    SampleRing ring;
    ring.allocate(4);
    // Six pushes into four slots leave indices 2 to 5, so index 3 still has a slot to write
    // through.
    for (int i = 0; i < 6; ++i)
        ring.push(0.0f);
    *ring.slotAt(3) = 5.0f;
    EXPECT_EQ(ring.sampleAt(3), 5.0f);
    EXPECT_EQ(ring.sampleAt(4), 0.0f);
}

TEST(SampleRingTest, EmptyRingsHoldNothingAndDoNotFault)
{
    SampleRing unallocated;
    EXPECT_EQ(unallocated.getCapacity(), -1);
    EXPECT_EQ(unallocated.sampleAt(0), SampleRing::missing);

    SampleRing zero;
    zero.allocate(0);
    zero.push(1.0f);
    zero.push(2.0f);
    // The count follows pushes, not samples held, so it advances even without storage.
    EXPECT_EQ(zero.count(), 2);
    EXPECT_EQ(zero.sampleAt(1), SampleRing::missing);
}

TEST(SampleRingTest, AllocationStartsAfresh)
{
    SampleRing ring;
    ring.allocate(4);
    ring.push(3.0f);
    ring.allocate(2);
    EXPECT_EQ(ring.count(), 0);
    ring.push(0.5f);
    EXPECT_EQ(ring.sampleAt(0), 0.5f);
}

} // namespace
} // namespace grindle
