// The per-block path allocates nothing.

#include "AllocationCounter.h"
#include "PedalChain.h"
#include "rate/ChannelResampler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace grindle
{
namespace
{

TEST(AudioPathTest, ProcessingBlocksAllocatesNothing)
{
    auto chain = std::make_unique<PedalChain>();
    ChannelResampler channel;
    std::vector<float> block(1024, 0.25f);
    for (const bool oversampled : {false, true})
    {
        channel.prepare(96000.0, 256,
                        {oversampled, oversampled ? PedalChain::oversampledLatency : 0});
        chain->setOversampled(oversampled);
        chain->reset(0.5f, 0.5f, 1.0f);
        // The counter starts after prepare, setOversampled and the first reset, so whatever those
        // allocate is left out; the blocks and the later resets are counted.
        const AllocationCounter counter;
        for (int n : {256, 1, 2, 1024, 100}) // the 1024 exceeds the announced maximum
            channel.process(
                block.data(), n,
                [&](float* run, int count) {
                    // These knobs differ from those of the reset above, so the smoothers are
                    // moving while the blocks run.
                    chain->process(run, count, [] { return PedalChain::Knobs{0.6f, 0.4f, 0.8f}; });
                });
        // A host stopping playback resets on the audio thread.
        chain->reset(0.6f, 0.4f, 0.8f);
        // Takes the chain's resting output at the new knobs, so the chain has to be reset before
        // the channel.
        channel.reset(chain->restingOutput());
        EXPECT_EQ(counter.count(), 0) << oversampled;
    }
}

} // namespace
} // namespace grindle
