// The built bundle, loaded through JUCE's VST3 hosting by grindle-render, must sound exactly like
// the processor compiled into this test.

#include "../ProcessorSignals.h"
#include "AudioFiles.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Kept as text because the hosted side passes them on a command line; the in-process side parses
// the same text to a float.
const struct
{
    const char* id;
    const char* value;
} settings[] = {{"pregain", "3"}, {"postgain", "-2"}, {"drywet", "80"},
                {"p0", "0.7"},    {"p1", "0.3"},      {"p2", "0.8"}};

// 0 stands for randomly varying sizes from 1 to 512.
const int blockSizes[] = {1, 64, 512, 0};

// The two files carry audio to and from the child process. The test must write the input before it
// calls renderHosted, which only reads it.
struct HostedEqualityTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile input{".wav"};
    juce::TemporaryFile output{".wav"};

    // A stage of nullptr leaves the bundle as a new instance starts.
    juce::AudioBuffer<float> renderHosted(double rate, int blockSize, const char* stage)
    {
        // The probe takes its seed as the first argument and the renderer's own arguments after
        // it. A fixed seed repeats the same block sizes on each run.
        juce::StringArray command;
        if (blockSize == 0)
            command.addArray({GRINDLE_PROBE, "7"});
        else
            command.add(GRINDLE_RENDER);
        // For varying sizes, 512 is the upper limit the probe draws from, not a fixed size. A
        // lower bit depth would round the samples and break the exact comparison.
        command.addArray({"--plugin", audiofiles::builtBundle().getFullPathName(), "--bits", "32",
                          "--block", juce::String(blockSize == 0 ? 512 : blockSize)});
        for (const auto& s : settings)
            command.addArray({"--set", juce::String(s.id) + "=" + s.value});
        if (stage != nullptr)
            command.addArray({"--stage", stage});
        command.addArray({input.getFile().getFullPathName(), output.getFile().getFullPathName()});

        const auto run = audiofiles::run(command);
        // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        auto hosted = audiofiles::readWav(output.getFile());
        EXPECT_EQ(hosted.rate, rate);
        return hosted.samples;
    }

    juce::AudioBuffer<float> renderInProcess(const juce::AudioBuffer<float>& in, double rate,
                                             int blockSize, const char* stage)
    {
        TheGrindleAudioProcessor processor;
        // A null stage skips the call, so the constructor's choice stands, matching the hosted
        // command that leaves out --stage. This comes before prepareToPlay because the latency
        // read below depends on it.
        if (stage != nullptr)
            processor.setOversampledDrive(juce::String(stage) == "four-times");
        for (const auto& s : settings)
            signals::setPlain(processor.parameters, s.id, juce::String(s.value).getFloatValue());
        processor.prepareToPlay(rate, blockSize);

        // Pushed out by silence and then cut, as the renderer does with the latency.
        const int latency = processor.getLatencySamples();
        // At 48000 Hz in the base stage the input has 7200 samples and the latency is 4, so 7204
        // are rendered and samples 4 to 7203 are kept. Without the extra samples the last 4 would
        // never come out.
        juce::AudioBuffer<float> padded(in.getNumChannels(), in.getNumSamples() + latency);
        // A new AudioBuffer's contents are not initialised, so the tail is silence only after
        // this.
        padded.clear();
        for (int channel = 0; channel < in.getNumChannels(); ++channel)
            padded.copyFrom(channel, 0, in, channel, 0, in.getNumSamples());
        const auto out = signals::renderInBlocks(processor, padded, blockSize);

        juce::AudioBuffer<float> aligned(in.getNumChannels(), in.getNumSamples());
        for (int channel = 0; channel < in.getNumChannels(); ++channel)
            aligned.copyFrom(channel, 0, out, channel, latency, in.getNumSamples());
        return aligned;
    }
};
} // namespace

TEST_F(HostedEqualityTest, HostedBundleEqualsTheInProcessProcessor)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        const auto in = signals::noise(2, static_cast<int>(rate * 0.15), 0.4f, 30);
        // Written once per rate; all block sizes and stages at that rate read the same file.
        audiofiles::writeWav(input.getFile(), in, rate, 32);
        for (const int blockSize : blockSizes)
            for (const char* stage : {static_cast<const char*>(nullptr), "base"})
            {
                SCOPED_TRACE(stage == nullptr ? "as new" : stage);
                SCOPED_TRACE(blockSize);
                SCOPED_TRACE(rate);
                const auto hosted = renderHosted(rate, blockSize, stage);
                // The processor's output does not depend on how the blocks are cut.
                const auto expected =
                    renderInProcess(in, rate, blockSize == 0 ? 512 : blockSize, stage);

                // Sizes are checked fatally first, since the loops below index the hosted buffer
                // by the input's length.
                ASSERT_EQ(hosted.getNumChannels(), 2);
                ASSERT_EQ(hosted.getNumSamples(), in.getNumSamples());
                EXPECT_TRUE(signals::allFinite(hosted));
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < in.getNumSamples(); ++i)
                        ASSERT_EQ(hosted.getSample(channel, i), expected.getSample(channel, i))
                            << "channel " << channel << " sample " << i;
            }
    }
}
