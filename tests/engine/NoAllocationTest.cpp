// Counts every heap allocation of the process so that the audio path can be shown to make none.

#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations{0};

void* allocate(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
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
    auto* aligned = reinterpret_cast<void**>((address + a - 1) / a * a);
    aligned[-1] = raw;
    return aligned;
}

void freeAligned(void* p)
{
    if (p != nullptr)
        std::free(static_cast<void**>(p)[-1]);
}
} // namespace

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

TEST(NoAllocation, ProcessBlockAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    juce::MidiBuffer midi;
    const auto input = signals::noise(2, 2048, 0.5f, 20);

    for (const bool oversampled : {false, true})
        for (const double rate : {44100.0, 48000.0, 96000.0})
        {
            SCOPED_TRACE(rate);
            SCOPED_TRACE(oversampled ? "oversampled" : "default");
            processor.setOversampledDrive(oversampled);
            signals::setPlain(processor.parameters, "pbypass", 0.0f);
            processor.prepareToPlay(rate, 512);
            juce::AudioBuffer<float> buffer(input);

            // Only the audio thread's calls are counted: a host moves parameters elsewhere.
            long during = 0;
            auto process = [&](juce::AudioBuffer<float>& block)
            {
                const long before = allocations.load();
                processor.processBlock(block, midi);
                during += allocations.load() - before;
            };
            for (const int length : {512, 100, 1, 2048})
            {
                // Moving every control keeps the smoothers and the mixer ramping.
                signals::setPlain(processor.parameters, "pregain", length % 7 - 3.0f);
                signals::setPlain(processor.parameters, "postgain", length % 5 - 2.0f);
                signals::setPlain(processor.parameters, "drywet", length % 100);
                signals::setPlain(processor.parameters, "p0", (length % 10) * 0.1f);
                juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, 0, length);
                process(block);
            }
            signals::setPlain(processor.parameters, "pbypass", 1.0f);
            process(buffer);
            signals::setPlain(processor.parameters, "pbypass", 0.0f);
            process(buffer);

            // The host's bypass, and the reset a host sends when playback stops.
            const long before = allocations.load();
            processor.processBlockBypassed(buffer, midi);
            processor.reset();
            processor.processBlock(buffer, midi);
            during += allocations.load() - before;
            EXPECT_EQ(during, 0);
        }
}
