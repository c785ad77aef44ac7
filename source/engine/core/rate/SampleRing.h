#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace grindle
{

// A fixed-capacity history of samples addressed by absolute index: 0 is the first sample pushed
// since allocation. Sample k is held while count() - k <= capacity().
class SampleRing
{
public:
    // Returned for a sample that is not held.
    static constexpr float missing = 999.0f;

    // Clears the ring to capacity zero-filled slots; the only call that may allocate.
    void allocate(int newCapacity);

    // Empties the ring as allocate would, keeping its storage.
    void clear();

    void push(float v)
    {
        if (capacity > 0)
        {
            if (writePos == capacity)
                writePos = 0;
            data[static_cast<std::size_t>(writePos++)] = v;
        }
        ++pushed;
    }

    float sampleAt(std::int64_t k) const
    {
        const float* slot = slotAt(k);
        return slot != nullptr ? *slot : missing;
    }

    // The slot of sample k, or nullptr when it is too old or not yet pushed.
    const float* slotAt(std::int64_t k) const
    {
        const std::int64_t age = pushed - k;
        if (age < 1 || age > capacity)
            return nullptr;
        std::int64_t slot = writePos - age;
        if (slot < 0)
            slot += capacity;
        return data.data() + slot;
    }

    float* slotAt(std::int64_t k)
    {
        return const_cast<float*>(static_cast<const SampleRing&>(*this).slotAt(k));
    }

    // How many samples from k on lie one after the other in memory from slotAt(k): up to the
    // newest or to the end of the storage, whichever comes first; 0 if k is not held.
    std::int64_t contiguousFrom(std::int64_t k) const
    {
        const float* slot = slotAt(k);
        if (slot == nullptr)
            return 0;
        return std::min<std::int64_t>(pushed - k, data.data() + capacity - slot);
    }

    std::int64_t count() const { return pushed; }
    int getCapacity() const { return capacity; }

private:
    std::vector<float> data;
    int capacity = -1;
    std::int64_t pushed = 0;
    std::int64_t writePos = 0;
};

} // namespace grindle
