// The per-block path must not allocate: count every allocation the test binary makes.

#include "ChannelResampler.h"
#include "PedalChain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size > 0 ? size : 1))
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

namespace grindle
{
namespace
{

TEST(AudioPath, ProcessingBlocksAllocatesNothing)
{
    auto chain = std::make_unique<PedalChain>();
    ChannelResampler channel;
    channel.prepare(96000.0, 256);
    std::vector<float> block(1024, 0.25f);
    for (const bool oversampled : {false, true})
    {
        chain->setOversampled(oversampled);
        chain->reset(0.5f, 0.5f, 1.0f);
        const long before = allocations.load();
        for (int n : {256, 1, 2, 1024, 100}) // the 1024 exceeds the announced maximum
            channel.process(
                block.data(), n,
                [&](float* run, int count) {
                    chain->process(run, count, [] { return PedalChain::Knobs{0.6f, 0.4f, 0.8f}; });
                });
        // A host stopping playback resets on the audio thread.
        chain->reset(0.6f, 0.4f, 0.8f);
        channel.reset(chain->restingOutput());
        EXPECT_EQ(allocations.load(), before) << oversampled;
    }
}

} // namespace
} // namespace grindle
