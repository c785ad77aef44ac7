/*
 * Renders the same noise through fresh processors whose parameters arrive in different orders,
 * then compares the outputs sample for sample. A render fixes the drive stage first, lets a
 * callback set parameters and prepare, and only then plays the input in blocks of 512. The plain
 * set-then-prepare order is the reference that the other routes must equal. A second test needs no
 * reference render, because a fully dry mix can be predicted from the input and the reported
 * latency. Both repeat at three sample rates and in both drive stages.
 */
#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Hosts hear the settings they saved from the first sample: whenever a value arrived, before
// preparing, between preparing and the first block, or before a reset, nothing ramps at the start.

namespace
{
using Processor = TheGrindleAudioProcessor;

struct Setting
{
    const char* id;
    float value;
};

// Every smoothed value away from its default.
const Setting moved[] = {{"pregain", 4.5f}, {"postgain", -2.25f}, {"drywet", 50.0f},
                         {"p0", 0.8f},      {"p1", 0.3f},         {"p2", 0.7f}};
// Differs from the other list in all six values, so a restart that kept any old value would have
// something to ramp from.
const Setting elsewhere[] = {{"pregain", -6.0f}, {"postgain", 3.0f}, {"drywet", 80.0f},
                             {"p0", 0.1f},       {"p1", 0.9f},       {"p2", 0.2f}};

// Taking the array by reference to exactly six entries makes a list of another length fail to
// compile.
void apply(Processor& processor, const Setting (&settings)[6])
{
    for (const auto& s : settings)
        signals::setPlain(processor.parameters, s.id, s.value);
}

void expectSameBits(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // The bounds come from a alone, so b needs at least as many channels and samples. Comparison
    // is by ==, so a NaN on either side fails.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ(a.getSample(channel, i), b.getSample(channel, i)) << channel << " " << i;
}
} // namespace

TEST(StartValuesTest, EveryRouteToTheSettingsSoundsTheSameFromTheFirstSample)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto earlier = signals::noise(2, 3000, 0.5f, 30);
    const auto input = signals::noise(2, 6000, 0.5f, 31);
    for (const bool oversampled : {false, true})
        for (const double rate : {44100.0, 48000.0, 96000.0})
        {
            SCOPED_TRACE(rate);
            SCOPED_TRACE(oversampled ? "oversampled" : "default");
            // A new processor for each route keeps state from leaking between renders. The stage
            // is chosen before the callback runs, so it is in place before prepareToPlay.
            auto render = [&](const std::function<void(Processor&)>& arrive)
            {
                Processor processor;
                processor.setOversampledDrive(oversampled);
                arrive(processor);
                return signals::renderInBlocks(processor, input, 512);
            };
            const auto setThenPrepare = render(
                [&](Processor& p)
                {
                    apply(p, moved);
                    p.prepareToPlay(rate, 512);
                });
            // JUCE's LV2 client prepares at instantiation and hands over the values with the first
            // run.
            const auto prepareThenSet = render(
                [&](Processor& p)
                {
                    p.prepareToPlay(rate, 512);
                    apply(p, moved);
                });
            // Played at other settings, stopped, the knobs turned, then restarted.
            auto playedThen = [&](const std::function<void(Processor&)>& restart)
            {
                // The order matters: the new values come after the last block played and before
                // the restart, so the restart itself has to drop whatever was still settling.
                // Applied after it, they would only repeat the prepare-then-set route.
                return render(
                    [&](Processor& p)
                    {
                        apply(p, elsewhere);
                        p.prepareToPlay(rate, 512);
                        signals::renderInBlocks(p, earlier, 512);
                        apply(p, moved);
                        restart(p);
                    });
            };
            const auto playedThenReset = playedThen([](Processor& p) { p.reset(); });
            const auto playedThenPrepared =
                playedThen([rate](Processor& p) { p.prepareToPlay(rate, 512); });
            expectSameBits(prepareThenSet, setThenPrepare);
            expectSameBits(playedThenReset, setThenPrepare);
            expectSameBits(playedThenPrepared, setThenPrepare);
        }
}

// All dry: the input delayed by the latency from the very first sample, with no fade from wet.
TEST(StartValuesTest, ADryMixIsDryFromTheFirstSample)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto input = signals::noise(2, 4096, 0.5f, 32);
    for (const bool oversampled : {false, true})
        for (const double rate : {44100.0, 48000.0, 96000.0})
        {
            SCOPED_TRACE(rate);
            SCOPED_TRACE(oversampled ? "oversampled" : "default");
            Processor processor;
            processor.setOversampledDrive(oversampled);
            signals::setPlain(processor.parameters, "drywet", 0.0f);
            processor.prepareToPlay(rate, 512);
            // Read after prepareToPlay, since the latency depends on the rate and the stage.
            const int latency = processor.getLatencySamples();
            const auto output = signals::renderInBlocks(processor, input, 512);
            // With a latency of 4, output samples 0 to 3 must be zero and output sample 4 must
            // equal input sample 0.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    ASSERT_EQ(output.getSample(channel, i),
                              i < latency ? 0.0f : input.getSample(channel, i - latency))
                        << channel << " " << i;
        }
}
