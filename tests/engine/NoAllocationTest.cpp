// The audio path, from processBlock down, allocates nothing.

#include "AllocationCounter.h"
#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Where the allocation below goes, so that the compiler cannot leave it out.
void* volatile kept = nullptr;
} // namespace

// Otherwise a counter that saw nothing would pass every test here.
TEST(NoAllocationTest, TheCounterSeesAnAllocation)
{
    const AllocationCounter counter;
    auto block = std::make_unique<char[]>(100);
    kept = block.get();
    EXPECT_GT(counter.count(), 0);
}

TEST(NoAllocationTest, ProcessBlockAllocatesNothing)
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
                const AllocationCounter counter;
                processor.processBlock(block, midi);
                during += counter.count();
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
            const AllocationCounter counter;
            processor.processBlockBypassed(buffer, midi);
            processor.reset();
            processor.processBlock(buffer, midi);
            during += counter.count();
            EXPECT_EQ(during, 0);
        }
}
