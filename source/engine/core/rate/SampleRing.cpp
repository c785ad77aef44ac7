/*
 * Sizes or empties the ring, restarting its absolute sample indices at 0.
 */
#include "rate/SampleRing.h"

namespace grindle
{

void SampleRing::allocate(int newCapacity)
{
    // At capacity 0, push only counts and stores nothing.
    capacity = newCapacity > 0 ? newCapacity : 0;
    data.assign(static_cast<std::size_t>(capacity), 0.0f);
    pushed = 0;
    writePos = 0;
}

void SampleRing::clear()
{
    std::fill(data.begin(), data.end(), 0.0f);
    pushed = 0;
    writePos = 0;
}

} // namespace grindle
