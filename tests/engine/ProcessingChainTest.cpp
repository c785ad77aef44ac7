#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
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

const double rates[] = {44100.0, 48000.0, 96000.0, 192000.0};
} // namespace

TEST_F(ProcessingChainTest, NeutralSettingsWithThePedalOffPassTheInputUnchanged)
{
    set("pbypass", 1.0f);
    const auto input = signals::noise(2, 2048, 0.8f, 10);
    for (const double rate : rates)
    {
        processor.prepareToPlay(rate, 512);
        const auto output = render(input, 512);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ(output.getSample(channel, i), input.getSample(channel, i))
                    << rate << " " << channel << " " << i;
    }
}

// Whatever the gains and the pedal do, an all-dry mix is the input delayed by the reported latency
// once the mixer's 50 ms fade from the initial all-wet setting is over.
TEST_F(ProcessingChainTest, AllDryIsTheInputDelayedByTheLatency)
{
    set("drywet", 0.0f);
    set("pregain", 48.0f);
    set("postgain", -20.0f);
    set("p0", 1.0f);
    for (const double rate : rates)
    {
        SCOPED_TRACE(rate);
        processor.prepareToPlay(rate, 512);
        const int latency = processor.getLatencySamples();
        const auto input = signals::noise(2, static_cast<int>(rate * 0.1), 0.5f, 11);
        const auto output = render(input, 512);

        const int settled = static_cast<int>(rate * 0.05) + 1;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = settled; i < input.getNumSamples(); ++i)
                ASSERT_EQ(output.getSample(channel, i), input.getSample(channel, i - latency))
                    << channel << " " << i;
    }
}

TEST_F(ProcessingChainTest, GainsActOnTheWetPathOnly)
{
    set("pbypass", 1.0f);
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
        const auto output = render(input, 512);
        const float factor =
            juce::Decibels::decibelsToGain(c.pre) * juce::Decibels::decibelsToGain(c.post);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR(output.getSample(channel, i), input.getSample(channel, i) * factor,
                            1e-6f * std::abs(input.getSample(channel, i) * factor))
                    << c.pre << " " << c.post << " " << i;
    }
}

TEST_F(ProcessingChainTest, InputGainRampsOver50MillisecondsOnEveryChannelAlike)
{
    set("pbypass", 1.0f);
    processor.prepareToPlay(48000.0, 4096);
    set("pregain", 6.0f);
    juce::AudioBuffer<float> buffer(2, 4096);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), 1.0f, 4096);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);

    const float target = juce::Decibels::decibelsToGain(6.0f);
    EXPECT_LT(buffer.getSample(0, 2398), target);
    for (int i = 2399; i < 4096; ++i)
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
TEST(BlocksLongerThanAnnounced, GiveTheSameOutput)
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
    for (const double rate : {44100.0, 48000.0})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(rate);
            set("pregain", c.preGain);
            auto input = signals::noise(2, 8192, 0.01f, 14);
            processor.prepareToPlay(rate, 512);
            const auto clean = render(input, 512);
            input.setSample(0, 700, c.bad);
            processor.prepareToPlay(rate, 512);
            const auto output = render(input, 512);

            EXPECT_TRUE(signals::allFinite(output));
            // The last block, long after the bad sample, carries the processed signal again.
            const int last = 8192 - 512;
            EXPECT_GT(output.getMagnitude(0, last, 512), 0.5f * clean.getMagnitude(0, last, 512));
            EXPECT_GT(clean.getMagnitude(0, last, 512), 0.0f);
        }
}
