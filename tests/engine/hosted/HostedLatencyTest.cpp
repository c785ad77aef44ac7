// Through the built bundle, as a DAW runs it: the audio is exactly as late as the latency the
// plug-in reports, on the dry path, the bypassed path and the pedal's own path alike. The
// renderer removes the reported latency, so its output must line up with its input.

#include "../ProcessorSignals.h"
#include "AudioFiles.h"

#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct HostedLatencyTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile input{".wav"};
    juce::TemporaryFile output{".wav"};

    juce::AudioBuffer<float> render(const juce::AudioBuffer<float>& in, double rate,
                                    const juce::StringArray& settings,
                                    const juce::StringArray& options = {})
    {
        audiofiles::writeWav(input.getFile(), in, rate, 32);
        juce::StringArray command{GRINDLE_RENDER, "--plugin",
                                  audiofiles::builtBundle().getFullPathName(), "--bits", "32"};
        for (const auto& s : settings)
            command.addArray({"--set", s});
        command.addArray(options);
        command.addArray({input.getFile().getFullPathName(), output.getFile().getFullPathName()});
        const auto run = audiofiles::run(command);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        auto rendered = audiofiles::readWav(output.getFile());
        EXPECT_EQ(rendered.rate, rate);
        EXPECT_EQ(rendered.samples.getNumSamples(), in.getNumSamples());
        return rendered.samples;
    }
};
} // namespace

// The impulse comes out where it went in, once: dry, bypassed, and half of each.
TEST_F(HostedLatencyTest, ImpulseComesOutAtTheReportedLatency)
{
    const struct
    {
        double rate;
        int latency;
        bool fourTimes;
    } rates[] = {{44100, 0, false},   {48000, 4, false},  {88200, 6, false}, {96000, 6, false},
                 {192000, 10, false}, {44100, 43, true},  {48000, 48, true}, {88200, 232, true},
                 {96000, 253, true},  {192000, 506, true}};
    for (const auto& r : rates)
    {
        SCOPED_TRACE(r.rate);
        SCOPED_TRACE(r.fourTimes ? "four-times" : "base");
        TheGrindleAudioProcessor processor;
        processor.setOversampledDrive(r.fourTimes);
        processor.prepareToPlay(r.rate, 512);
        EXPECT_EQ(processor.getLatencySamples(), r.latency);
        const juce::StringArray stage{"--stage", r.fourTimes ? "four-times" : "base"};

        // After the mixer's 50 ms ramp from all wet.
        const int length = static_cast<int>(r.rate * 0.1);
        const int at = static_cast<int>(r.rate * 0.07);
        juce::AudioBuffer<float> impulse(1, length);
        impulse.clear();
        impulse.setSample(0, at, 0.5f);

        for (const char* mix : {"drywet=0", "drywet=50", "drywet=100"})
        {
            SCOPED_TRACE(mix);
            const auto bypassed = render(impulse, r.rate, {mix, "pbypass=1"}, stage);
            for (int i = 0; i < length; ++i)
                ASSERT_EQ(bypassed.getSample(0, i), impulse.getSample(0, i)) << i;
        }
        const auto dry = render(impulse, r.rate, {"drywet=0"}, stage);
        for (int i = at - 100; i < length; ++i)
            ASSERT_EQ(dry.getSample(0, i), impulse.getSample(0, i)) << i;
    }
}

// The pedal itself answers an impulse some 14 model-rate samples late, and at 192000 Hz the
// conversions, without an anti-aliasing filter, may step over a lone impulse altogether. So the
// pedal's own path is timed by a sine: its fundamental must come out in the same phase at every
// rate as at the model rate, where no conversion takes place, in both drive stages.
TEST_F(HostedLatencyTest, PedalPathKeepsThePhaseOfTheModelRate)
{
    const double frequency = 220.0;
    auto phaseAt = [&](double rate, const char* stage)
    {
        const int length = static_cast<int>(rate * 0.3);
        juce::AudioBuffer<float> sine(1, length);
        for (int n = 0; n < length; ++n)
            sine.setSample(0, n,
                           static_cast<float>(0.3 * std::sin(juce::MathConstants<double>::twoPi *
                                                             frequency * n / rate)));
        const auto out = render(sine, rate, {"drywet=100"}, {"--stage", stage});
        // The fundamental over whole periods, after the first 0.1 s.
        double s = 0.0, c = 0.0;
        const int from = static_cast<int>(rate * 0.1);
        const int periods = static_cast<int>(0.18 * frequency);
        const int to = from + static_cast<int>(std::lround(periods * rate / frequency));
        for (int n = from; n < to; ++n)
        {
            const double w = juce::MathConstants<double>::twoPi * frequency * n / rate;
            s += out.getSample(0, n) * std::sin(w);
            c += out.getSample(0, n) * std::cos(w);
        }
        return std::atan2(c, s);
    };
    for (const char* stage : {"base", "four-times"})
    {
        const double reference = phaseAt(44100.0, stage);
        for (const double rate : {48000.0, 88200.0, 96000.0, 192000.0})
        {
            // How much later than at the model rate, in samples of this rate.
            const double late = std::remainder(reference - phaseAt(rate, stage),
                                               juce::MathConstants<double>::twoPi) /
                                (juce::MathConstants<double>::twoPi * frequency) * rate;
            EXPECT_LT(std::abs(late), 0.25)
                << stage << ", " << rate << " Hz: " << late << " samples late";
        }
    }
}

// At two and four times the model rate the conversions pick every model-rate sample exactly, so
// the pedal's output there must be, sample for sample, its output at the model rate itself.
// Host sample n sits at model time n / m; the two samples of priming history put model sample s
// at host sample m * s - 2.
TEST_F(HostedLatencyTest, PedalPathAtMultiplesOfTheModelRateMatchesTheModelRate)
{
    const juce::StringArray knobs{"p0=0.7", "p1=0.3", "p2=0.8"};
    const auto base = signals::noise(1, 4410, 0.4f, 31);
    for (const int m : {2, 4})
    {
        SCOPED_TRACE(m);
        const int length = base.getNumSamples() * m;
        juce::AudioBuffer<float> host(1, length);
        for (int n = 0; n < length; ++n)
        {
            const int t = n / m;
            const float next = t + 1 < base.getNumSamples() ? base.getSample(0, t + 1) : 0.0f;
            const float x = base.getSample(0, t);
            host.setSample(0, n,
                           x + static_cast<float>(n % m) / static_cast<float>(m) * (next - x));
        }
        juce::AudioBuffer<float> model(1, base.getNumSamples());
        for (int s = 0; s < model.getNumSamples(); ++s)
            model.setSample(0, s, s == 0 ? 0.0f : host.getSample(0, m * s - 2));

        const auto atHostRate = render(host, 44100.0 * m, knobs, {"--stage", "base"});
        const auto atModelRate = render(model, 44100.0, knobs, {"--stage", "base"});
        for (int n = m - 2; n + 2 < length; n += m)
            ASSERT_EQ(atHostRate.getSample(0, n), atModelRate.getSample(0, (n + 2) / m)) << n;
    }
}
