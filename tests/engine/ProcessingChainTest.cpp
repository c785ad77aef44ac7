#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace
{
struct ProcessingChainTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;

    void set(const char* id, float plain) { signals::setPlain(processor.parameters, id, plain); }

    juce::AudioBuffer<float> render(const juce::AudioBuffer<float>& input, int blockSize)
    {
        return signals::renderInBlocks(processor, input, blockSize);
    }
};

struct LatencyCounter : juce::AudioProcessorListener
{
    int latencyChanges = 0;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        latencyChanges += details.latencyChanged ? 1 : 0;
    }
};
} // namespace

// Switching either bypass in or out in the middle of a sine must not click: no step from one
// sample to the next beyond the largest of the sine itself and what the fade adds.
TEST_F(ProcessingChainTest, SwitchingTheBypassCrossfades)
{
    set("p0", 0.3f);
    set("p2", 0.3f);
    juce::MidiBuffer midi;
    for (const bool fourTimes : {false, true})
        for (const double rate : {44100.0, 48000.0})
            for (const bool host : {false, true})
            {
                SCOPED_TRACE(host ? "host's bypass" : "footswitch");
                SCOPED_TRACE(rate);
                SCOPED_TRACE(fourTimes ? "four-times" : "base");
                processor.setOversampledDrive(fourTimes);
                const int length = static_cast<int>(rate * 0.2);
                juce::AudioBuffer<float> sine(2, length);
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < length; ++i)
                        sine.setSample(channel, i,
                                       0.5f * std::sin(2.0f * juce::MathConstants<float>::pi *
                                                       220.0f * static_cast<float>(i / rate)));

                // Block b of 64 samples runs bypassed when bypassedAt(b) says so.
                auto render = [&](const std::function<bool(int)>& bypassedAt)
                {
                    set("pbypass", 0.0f);
                    processor.prepareToPlay(rate, 64);
                    int block = 0;
                    return signals::renderInBlocks(sine, 64,
                                                   [&](juce::AudioBuffer<float>& b)
                                                   {
                                                       const bool off = bypassedAt(block++);
                                                       set("pbypass", off && !host ? 1.0f : 0.0f);
                                                       if (off && host)
                                                           processor.processBlockBypassed(b, midi);
                                                       else
                                                           processor.processBlock(b, midi);
                                                   });
                };
                auto largestStep = [](const juce::AudioBuffer<float>& out, int from)
                {
                    float largest = 0.0f;
                    for (int channel = 0; channel < 2; ++channel)
                        for (int i = from + 1; i < out.getNumSamples(); ++i)
                            largest = std::max(largest, std::abs(out.getSample(channel, i) -
                                                                 out.getSample(channel, i - 1)));
                    return largest;
                };
                // Past the start, where the sine itself jumps in from silence.
                const int settled = 64 * 8;
                const auto bypassed = render([](int) { return true; });
                const auto engaged = render([](int) { return false; });
                const float own = largestStep(bypassed, settled);
                // The pedal, turned down, steps less than the sine: only a switch can step beyond.
                ASSERT_LT(largestStep(engaged, settled), own);
                // A raised-cosine fade adds at most its own steepest step times how far apart the
                // two signals lie; a switch without a fade would step by that whole distance.
                float apart = 0.0f;
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = settled; i < length; ++i)
                        apart = std::max(apart, std::abs(bypassed.getSample(channel, i) -
                                                         engaged.getSample(channel, i)));
                const float fadeStep =
                    juce::MathConstants<float>::halfPi /
                    static_cast<float>(grindle::BypassCrossfade::fadeLengthFor(rate));
                // Out at block 20, in at 37, out at 61, in at 62: a switch back within the fade
                // too.
                const auto toggled = render([](int b) { return (b >= 20 && b < 37) || b == 61; });
                EXPECT_LE(largestStep(toggled, settled), own + fadeStep * apart) << apart;
            }
}

TEST_F(ProcessingChainTest, GainsActOnTheWetPathOnly)
{
    set("pbypass", 1.0f);
    set("drywet", 100.0f);
    const auto input = signals::noise(2, 1024, 0.5f, 12);
    const struct
    {
        float pre, post;
    } cases[] = {{-48.0f, 0.0f}, {48.0f, 0.0f}, {-6.0f, 18.0f}, {0.0f, -48.0f}};
    for (const auto& c : cases)
    {
        set("pregain", c.pre);
        set("postgain", c.post);
        processor.prepareToPlay(48000.0, 512);
        const int latency = processor.getLatencySamples();
        const auto output = render(input, 512);
        const float factor =
            juce::Decibels::decibelsToGain(c.pre) * juce::Decibels::decibelsToGain(c.post);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = latency; i < input.getNumSamples(); ++i)
            {
                const float expected = input.getSample(channel, i - latency) * factor;
                ASSERT_NEAR(output.getSample(channel, i), expected, 1e-6f * std::abs(expected))
                    << c.pre << " " << c.post << " " << i;
            }
    }
}

TEST_F(ProcessingChainTest, InputGainRampsOver50MillisecondsOnEveryChannelAlike)
{
    set("pbypass", 1.0f);
    processor.prepareToPlay(48000.0, 4096);
    juce::MidiBuffer midi;
    // A change before the first block would be in force from its first sample: play one first.
    juce::AudioBuffer<float> first(2, 1);
    first.clear();
    processor.processBlock(first, midi);
    set("pregain", 6.0f);
    juce::AudioBuffer<float> buffer(2, 4096);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), 1.0f, 4096);
    processor.processBlock(buffer, midi);

    // The bypassed pedal delays what the input gain made by the latency.
    const int latency = processor.getLatencySamples();
    const float target = juce::Decibels::decibelsToGain(6.0f);
    EXPECT_LT(buffer.getSample(0, latency + 2398), target);
    for (int i = latency + 2399; i < 4096; ++i)
        ASSERT_EQ(buffer.getSample(0, i), target) << i;
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(buffer.getSample(1, i), buffer.getSample(0, i)) << i;
}

TEST_F(ProcessingChainTest, TheHostHearsOfALatencyChangeOnlyOnce)
{
    LatencyCounter counter;
    processor.addListener(&counter);
    processor.prepareToPlay(48000.0, 512);
    processor.prepareToPlay(48000.0, 512);
    EXPECT_EQ(counter.latencyChanges, 1);
    processor.prepareToPlay(96000.0, 512);
    EXPECT_EQ(counter.latencyChanges, 2);
    processor.removeListener(&counter);
}

// Hosts sometimes send more than they announced: the output must be what the announced block
// size would have given, with nothing of the rings' fallback value and nothing lost by the mixer.
TEST(BlocksLongerThanAnnouncedTest, GiveTheSameOutput)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto renderWith = [](double rate, int announced, const juce::AudioBuffer<float>& input)
    {
        TheGrindleAudioProcessor processor;
        signals::setPlain(processor.parameters, "drywet", 50.0f);
        processor.prepareToPlay(rate, announced);
        return signals::renderInBlocks(processor, input, 1000);
    };
    const auto input = signals::noise(2, 8000, 0.5f, 13);
    for (const double rate : {44100.0, 48000.0, 192000.0})
    {
        SCOPED_TRACE(rate);
        const auto expected = renderWith(rate, 1000, input);
        const auto output = renderWith(rate, 64, input);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ(output.getSample(channel, i), expected.getSample(channel, i))
                    << channel << " " << i;
    }
}

// A bad sample must not poison the networks or the mixer's dry delay until the next preparation.
// All wet: the dry delay still feeds the mix, scaled by zero, which keeps a NaN a NaN.
TEST_F(ProcessingChainTest, NonFiniteInputLeavesTheOutputFiniteAndAlive)
{
    const struct
    {
        const char* name;
        float bad;
        float preGain;
    } cases[] = {{"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {"infinity", std::numeric_limits<float>::infinity(), 0.0f},
                 {"-infinity", -std::numeric_limits<float>::infinity(), 0.0f},
                 {"overflow in the input gain", 3.0e38f, 48.0f}};
    // The first and the last sample of a block as well as one inside it.
    for (const int position : {0, 511, 700})
        for (const double rate : {44100.0, 48000.0})
            for (const auto& c : cases)
            {
                SCOPED_TRACE(position);
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(rate);
                set("pregain", c.preGain);
                auto input = signals::noise(2, 8192, 0.01f, 14);
                processor.prepareToPlay(rate, 512);
                const auto clean = render(input, 512);
                input.setSample(0, position, c.bad);
                processor.prepareToPlay(rate, 512);
                const auto output = render(input, 512);

                EXPECT_TRUE(signals::allFinite(output));
                // The last block, long after the bad sample, carries the processed signal again.
                const int last = 8192 - 512;
                EXPECT_GT(output.getMagnitude(0, last, 512),
                          0.5f * clean.getMagnitude(0, last, 512));
                EXPECT_GT(clean.getMagnitude(0, last, 512), 0.0f);
            }
}

// With the pedal in, the output gain scales what the pedal makes, exactly; the input gain feeds
// the pedal's non-linear networks and so does not come out as a plain factor.
TEST_F(ProcessingChainTest, OutputGainScalesThePedalInputGainDrivesIt)
{
    const auto input = signals::noise(2, 4096, 0.3f, 15);
    auto renderAt = [&](float pre, float post)
    {
        set("pregain", pre);
        set("postgain", post);
        processor.prepareToPlay(48000.0, 512);
        return render(input, 512);
    };
    const auto plain = renderAt(0.0f, 0.0f);
    for (const float post : {6.0f, -12.0f})
    {
        const auto output = renderAt(0.0f, post);
        const float factor = juce::Decibels::decibelsToGain(post);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ(output.getSample(channel, i), plain.getSample(channel, i) * factor)
                    << post << " " << channel << " " << i;
    }

    const auto driven = renderAt(6.0f, 0.0f);
    const float factor = juce::Decibels::decibelsToGain(6.0f);
    float largestDifference = 0.0f;
    for (int i = 0; i < input.getNumSamples(); ++i)
        largestDifference = std::max(
            largestDifference, std::abs(driven.getSample(0, i) - plain.getSample(0, i) * factor));
    EXPECT_GT(largestDifference, 0.01f);
}

// Once the mixer's 50 ms ramp from all wet is over, "drywet" at 50 gives half of each path.
TEST(DryWetMixTest, HalfIsHalfDryPlusHalfWet)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto input = signals::noise(2, 9600, 0.3f, 16);
    auto renderAt = [&](float mix)
    {
        TheGrindleAudioProcessor processor;
        signals::setPlain(processor.parameters, "drywet", mix);
        signals::setPlain(processor.parameters, "p0", 0.8f);
        processor.prepareToPlay(48000.0, 512);
        return signals::renderInBlocks(processor, input, 512);
    };
    const auto dry = renderAt(0.0f);
    const auto wet = renderAt(100.0f);
    const auto half = renderAt(50.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 2401; i < input.getNumSamples(); ++i)
            ASSERT_NEAR(half.getSample(channel, i),
                        0.5f * dry.getSample(channel, i) + 0.5f * wet.getSample(channel, i), 1e-6f)
                << channel << " " << i;
}

// A host that stops playback calls reset(): what follows must sound exactly as after a new
// preparation at the same rate, with nothing left of the audio, the ramps or the bypass fade.
TEST(ResetTest, RestartsAsAPreparationDoes)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto before = signals::noise(2, 3000, 0.5f, 17);
    const auto after = signals::noise(2, 3000, 0.5f, 18);
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        SCOPED_TRACE(rate);
        // Stopped in the middle of ramps of both gains, a knob and the footswitch.
        auto renderAfterStop = [&](const std::function<void(TheGrindleAudioProcessor&)>& restart)
        {
            TheGrindleAudioProcessor processor;
            auto& parameters = processor.parameters;
            signals::setPlain(parameters, "drywet", 50.0f);
            processor.prepareToPlay(rate, 512);
            signals::renderInBlocks(processor, before, 512);
            signals::setPlain(parameters, "pregain", 6.0f);
            signals::setPlain(parameters, "postgain", -3.0f);
            signals::setPlain(parameters, "p0", 0.9f);
            signals::setPlain(parameters, "pbypass", 1.0f);
            juce::AudioBuffer<float> stopped(signals::noise(2, 100, 0.5f, 19));
            juce::MidiBuffer midi;
            processor.processBlock(stopped, midi);
            signals::setPlain(parameters, "pbypass", 0.0f);
            restart(processor);
            return signals::renderInBlocks(processor, after, 512);
        };
        const auto prepared = renderAfterStop([rate](auto& p) { p.prepareToPlay(rate, 512); });
        const auto reset = renderAfterStop([](auto& p) { p.reset(); });
        const auto carriedOn = renderAfterStop([](auto&) {});
        bool differs = false;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < after.getNumSamples(); ++i)
            {
                ASSERT_EQ(reset.getSample(channel, i), prepared.getSample(channel, i))
                    << channel << " " << i;
                differs =
                    differs || carriedOn.getSample(channel, i) != prepared.getSample(channel, i);
            }
        // Otherwise the stop would have left nothing to clear.
        EXPECT_TRUE(differs);
    }
}

// No thump at the start or after a stop: silence in is the pedal's resting output from the first
// sample, for the knobs as they are at that moment.
TEST(ResetTest, SilenceComesOutAtRestFromTheFirstSample)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const struct
    {
        float gain, tone, level;
    } knobs[] = {{0.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.3f, 0.0f, 0.6f}};
    for (const double rate : {44100.0, 48000.0})
    {
        juce::AudioBuffer<float> silence(2, static_cast<int>(rate));
        silence.clear();
        const auto noise = signals::noise(2, 4096, 0.5f, 20);
        TheGrindleAudioProcessor processor;
        auto checkAtRest = [&](const char* when, const auto& k)
        {
            SCOPED_TRACE(testing::Message() << when << " at " << rate << " Hz, gain " << k.gain
                                            << " tone " << k.tone << " level " << k.level);
            const auto output = signals::renderInBlocks(processor, silence, 512);
            const float resting = output.getSample(0, output.getNumSamples() - 1);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < output.getNumSamples(); ++i)
                    ASSERT_NEAR(output.getSample(channel, i), resting, 1e-4f)
                        << channel << " " << i;
        };
        auto turn = [&](const auto& k)
        {
            signals::setPlain(processor.parameters, "p0", k.gain);
            signals::setPlain(processor.parameters, "p1", k.tone);
            signals::setPlain(processor.parameters, "p2", k.level);
        };
        for (size_t j = 0; j < std::size(knobs); ++j)
        {
            turn(knobs[j]);
            processor.prepareToPlay(rate, 512);
            checkAtRest("prepared", knobs[j]);
            // Knobs turned while stopped: the reset must settle for the new ones.
            signals::renderInBlocks(processor, noise, 512);
            const auto& next = knobs[(j + 1) % std::size(knobs)];
            turn(next);
            processor.reset();
            checkAtRest("reset", next);
        }
    }
}

// Behind either bypass the pedal runs on, so that engaging it brings back exactly what a pedal
// never bypassed plays, once the crossfade is over: no transient from networks that stood still.
TEST(BypassTest, EngagingThePedalGivesWhatItWouldHavePlayedAllAlong)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr int block = 512;
    for (const double rate : {44100.0, 48000.0})
        for (const float frequency : {100.0f, 1000.0f})
            for (const float amplitude : {0.1f, 1.0f})
                for (const bool host : {false, true})
                {
                    SCOPED_TRACE(testing::Message()
                                 << rate << " Hz, " << frequency << " Hz sine at " << amplitude
                                 << (host ? ", host's bypass" : ", footswitch"));
                    juce::AudioBuffer<float> input(2, static_cast<int>(rate));
                    for (int channel = 0; channel < 2; ++channel)
                        for (int i = 0; i < input.getNumSamples(); ++i)
                            input.setSample(channel, i,
                                            amplitude * std::sin(2.0f * 3.14159265f * frequency *
                                                                 static_cast<float>(i / rate)));
                    const int bypassFrom = 20 * block, engageFrom = 40 * block;
                    auto render = [&](bool switched)
                    {
                        TheGrindleAudioProcessor processor;
                        signals::setPlain(processor.parameters, "p0", 0.8f);
                        processor.prepareToPlay(rate, block);
                        juce::MidiBuffer midi;
                        int at = 0;
                        return signals::renderInBlocks(
                            input, block,
                            [&](juce::AudioBuffer<float>& b)
                            {
                                const bool off = switched && at >= bypassFrom && at < engageFrom;
                                if (!host)
                                    signals::setPlain(processor.parameters, "pbypass",
                                                      off ? 1.0f : 0.0f);
                                if (host && off)
                                    processor.processBlockBypassed(b, midi);
                                else
                                    processor.processBlock(b, midi);
                                at += b.getNumSamples();
                            });
                    };
                    const auto always = render(false);
                    const auto switched = render(true);
                    const int fade = static_cast<int>(rate * 0.005);
                    bool bypassedSomething = false;
                    for (int channel = 0; channel < 2; ++channel)
                    {
                        for (int i = engageFrom + fade; i < input.getNumSamples(); ++i)
                            ASSERT_EQ(switched.getSample(channel, i), always.getSample(channel, i))
                                << channel << " " << i;
                        bypassedSomething =
                            bypassedSomething || switched.getSample(channel, engageFrom - 1) !=
                                                     always.getSample(channel, engageFrom - 1);
                    }
                    EXPECT_TRUE(bypassedSomething);
                }
}
