// Every path that leaves the pedal out must be exactly as late as the latency the host is told,
// for both drive stages, at every rate and however the host cuts its blocks: otherwise switching
// jumps in time and the host's delay compensation is wrong.

#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
enum class Path
{
    footswitch,
    hostBypass,
    dry,
    // Half dry, half the bypassed pedal: the two add up to the input only if both are in line.
    halfMix,
};

const char* nameOf(Path path)
{
    switch (path)
    {
    case Path::footswitch:
        return "footswitch";
    case Path::hostBypass:
        return "host bypass";
    case Path::dry:
        return "dry";
    case Path::halfMix:
        return "50 % mix";
    }
    return "";
}
} // namespace

TEST(AlignmentTest, EveryPathWithoutThePedalIsTheInputDelayedByTheReportedLatency)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Past the longest latency (654 samples at 192000 Hz) and past one block of 4096.
    const auto input = signals::noise(2, 5000, 0.8f, 41);
    juce::MidiBuffer midi;
    for (const bool fourTimes : {false, true})
        for (const double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0})
            for (const int blockSize : {1, 37, 256, 4096})
                for (const Path path :
                     {Path::footswitch, Path::hostBypass, Path::dry, Path::halfMix})
                {
                    SCOPED_TRACE(testing::Message()
                                 << (fourTimes ? "four-times" : "base") << " stage, " << rate
                                 << " Hz, blocks of " << blockSize << ", " << nameOf(path));
                    TheGrindleAudioProcessor processor;
                    processor.setOversampledDrive(fourTimes);
                    auto& parameters = processor.parameters;
                    signals::setPlain(parameters, "p0", 0.8f);
                    signals::setPlain(parameters, "pbypass",
                                      path == Path::footswitch || path == Path::halfMix ? 1.0f
                                                                                        : 0.0f);
                    signals::setPlain(parameters, "drywet",
                                      path == Path::dry ? 0.0f
                                                        : (path == Path::halfMix ? 50.0f : 100.0f));
                    if (path == Path::dry)
                    {
                        // The gains act on the wet path only.
                        signals::setPlain(parameters, "pregain", 48.0f);
                        signals::setPlain(parameters, "postgain", -20.0f);
                    }
                    processor.prepareToPlay(rate, blockSize);
                    const int latency = processor.getLatencySamples();
                    const auto output =
                        signals::renderInBlocks(input, blockSize,
                                                [&](juce::AudioBuffer<float>& block)
                                                {
                                                    if (path == Path::hostBypass)
                                                        processor.processBlockBypassed(block, midi);
                                                    else
                                                        processor.processBlock(block, midi);
                                                });
                    int wrong = 0;
                    int first = -1;
                    for (int channel = 0; channel < 2; ++channel)
                        for (int i = 0; i < input.getNumSamples(); ++i)
                        {
                            const float expected =
                                i < latency ? 0.0f : input.getSample(channel, i - latency);
                            if (output.getSample(channel, i) != expected)
                            {
                                ++wrong;
                                first = first < 0 ? i : std::min(first, i);
                            }
                        }
                    EXPECT_EQ(wrong, 0)
                        << "latency " << latency << ", first wrong sample " << first;
                }
}
