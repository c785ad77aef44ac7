// Whatever arrives and whatever the gains make of it, the host gets finite samples, and the pedal
// plays on a few milliseconds after the last bad one: no state may keep a NaN or an infinity.
#include "ProcessorSignals.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();

// 64 samples of one value, then 64 of another, in full-scale noise.
struct Burst
{
    const char* name;
    float first, second;
    float preGain;
    float postGain = 0.0f;
};

const Burst bursts[] = {
    // +48 dB takes these past the float range: the gained samples are +inf and -inf.
    {"overflowing in the input gain", 3.0e38f, -3.0e38f, 48.0f},
    // Gained to the edge of the range and still finite.
    {"at the edge after the input gain", 1.3e36f, -1.3e36f, 48.0f},
    // Past it in the output gain when the pedal is bypassed.
    {"overflowing in the output gain", 1.0e37f, -1.0e37f, 0.0f, 48.0f},
    {"at the edge", std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.0f},
    {"infinities", inf, -inf, 0.0f},
};

constexpr int burstLength = 64;

juce::AudioBuffer<float> withBurst(const juce::AudioBuffer<float>& clean, int at, const Burst& b)
{
    juce::AudioBuffer<float> input(clean);
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        for (int i = 0; i < burstLength; ++i)
        {
            input.setSample(channel, at + i, b.first);
            input.setSample(channel, at + burstLength + i, b.second);
        }
    return input;
}

float rms(const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    return buffer.getRMSLevel(channel, start, length);
}
} // namespace

TEST(ExtremeInputTest, OutputStaysFiniteAndThePedalPlaysOnSoonAfter)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (const double rate : {44100.0, 48000.0, 96000.0})
        for (const bool oversampled : {false, true})
        {
            TheGrindleAudioProcessor processor;
            processor.setOversampledDrive(oversampled);
            const auto ms = [rate](double milliseconds)
            { return static_cast<int>(milliseconds * 0.001 * rate); };
            const int length = ms(400.0);
            const auto clean = signals::noise(2, length, 1.0f, 35);
            const int at = ms(200.0);
            const int end = at + 2 * burstLength;
            for (const float footswitch : {0.0f, 1.0f})
                for (const float mix : {0.0f, 50.0f, 100.0f})
                    for (const auto& burst : bursts)
                    {
                        SCOPED_TRACE(testing::Message()
                                     << burst.name << ", " << rate << " Hz, "
                                     << (oversampled ? "four times" : "base") << " stage, pedal "
                                     << (footswitch > 0.5f ? "bypassed" : "in") << ", mix " << mix
                                     << " %");
                        auto& parameters = processor.parameters;
                        signals::setPlain(parameters, "pbypass", footswitch);
                        signals::setPlain(parameters, "drywet", mix);
                        signals::setPlain(parameters, "pregain", burst.preGain);
                        signals::setPlain(parameters, "postgain", burst.postGain);
                        processor.prepareToPlay(rate, 512);
                        const auto output =
                            signals::renderInBlocks(processor, withBurst(clean, at, burst), 512);

                        int bad = 0;
                        for (int channel = 0; channel < 2; ++channel)
                            for (int i = 0; i < length; ++i)
                                bad += std::isfinite(output.getSample(channel, i)) ? 0 : 1;
                        EXPECT_EQ(bad, 0);
                        // Noise at a steady level: from 10 ms after the burst (well beyond the
                        // longest conversion and fade), as loud as the 50 ms before it.
                        for (int channel = 0; channel < 2; ++channel)
                        {
                            const float before = rms(output, channel, at - ms(60.0), ms(50.0));
                            ASSERT_GT(before, 0.01f);
                            EXPECT_NEAR(rms(output, channel, end + ms(10.0), ms(50.0)), before,
                                        0.5f * before)
                                << "channel " << channel;
                        }
                    }
        }
}
