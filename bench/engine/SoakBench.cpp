// A long session through the whole processor, as a host gives it: stereo input peaking at 0 dBFS
// in blocks of 1 to 4096 samples, every parameter moved in random steps, now and then a reset, a
// fresh preparation or a switch of the drive stage. Every output sample must be finite and below
// +24 dBFS; the first that is not stops the run with an error. Arguments: host rate, seconds of
// audio. The "realtime" counter is seconds of audio per second of CPU; "peak_dBFS" is the loudest
// output sample.

#include "processor/TheGrindleAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace
{
constexpr int maximumBlock = 4096;

// Moves the seven parameters in random steps. The two gains together stay at or below 0 dB, and
// the output gain too, so that the limit lies 24 dB above what a 0 dBFS input can reach unless
// the pedal itself runs away; the input gain alone still drives the networks with up to +48 dB.
// Both gains ramp over the same time from the same block on, so no ramp passes a louder pair.
class RandomKnobs
{
public:
    explicit RandomKnobs(juce::AudioProcessorValueTreeState& tree) : tree(tree) {}

    void step(std::mt19937& rng)
    {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (const auto* id : {"drywet", "pbypass", "p0", "p1", "p2"})
            if (unit(rng) < 0.5f)
                set(id, unit(rng));
        const float preDb = -48.0f + 96.0f * unit(rng);
        setPlain("pregain", preDb);
        setPlain("postgain", -48.0f + (std::min(0.0f, -preDb) + 48.0f) * unit(rng));
    }

private:
    void set(const char* id, float normalised)
    {
        tree.getParameter(id)->setValueNotifyingHost(normalised);
    }
    void setPlain(const char* id, float value)
    {
        auto* parameter = tree.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    juce::AudioProcessorValueTreeState& tree;
};

// Stereo input at 0 dBFS: sines of random pitch and level, and bursts of full-scale noise.
class Input
{
public:
    void change(std::mt19937& rng, double rate)
    {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        noise = unit(rng) < 0.2f;
        const float levels[] = {1.0f, 1.0f, 0.5f, 0.1f, 0.01f, 0.0f};
        level = levels[rng() % std::size(levels)];
        increment = juce::MathConstants<double>::twoPi * 40.0 * std::pow(200.0, unit(rng)) / rate;
    }

    void fill(juce::AudioBuffer<float>& block, std::mt19937& rng)
    {
        std::uniform_real_distribution<float> full(-1.0f, 1.0f);
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            phase = std::fmod(phase + increment, juce::MathConstants<double>::twoPi);
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.setSample(channel, i,
                                noise ? full(rng) : level * (float)std::sin(phase + channel));
        }
    }

private:
    bool noise = false;
    float level = 1.0f;
    double phase = 0.0, increment = 0.0;
};

void soak(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    const auto total = static_cast<juce::int64>(rate) * state.range(1);
    const float ceiling = juce::Decibels::decibelsToGain(24.0f);

    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    RandomKnobs knobs(processor.parameters);
    Input input;
    juce::AudioBuffer<float> buffer(2, maximumBlock);
    juce::MidiBuffer midi;
    std::mt19937 rng(static_cast<std::mt19937::result_type>(rate));
    std::uniform_int_distribution<int> blockSize(1, maximumBlock);
    // Knobs move every 10 ms to 2 s; a reset, a preparation or a switch comes five times or so a
    // run.
    std::uniform_int_distribution<juce::int64> knobGap(static_cast<juce::int64>(rate / 100),
                                                       static_cast<juce::int64>(rate * 2));
    std::uniform_int_distribution<juce::int64> restartGap(total / 10, total / 4);

    juce::int64 done = 0, restarts = 0;
    float peak = 0.0f;
    for (auto _ : state)
    {
        processor.prepareToPlay(rate, maximumBlock);
        auto nextKnobs = knobGap(rng), nextRestart = restartGap(rng);
        while (done < total && !state.error_occurred())
        {
            if (done >= nextKnobs)
            {
                knobs.step(rng);
                input.change(rng, rate);
                nextKnobs = done + knobGap(rng);
            }
            if (done >= nextRestart)
            {
                // Switching the drive stage prepares again, with the other rate conversion.
                if (const auto kind = ++restarts % 3; kind == 0)
                    processor.setOversampledDrive(!processor.isOversampledDrive());
                else if (kind == 1)
                    processor.reset();
                else
                    processor.prepareToPlay(rate, maximumBlock);
                nextRestart = done + restartGap(rng);
            }

            const auto n = static_cast<int>(std::min<juce::int64>(blockSize(rng), total - done));
            juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, 0, n);
            input.fill(block, rng);
            processor.processBlock(block, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < n; ++i)
                    if (const float s = std::abs(block.getSample(channel, i)); s < ceiling)
                        peak = std::max(peak, s);
                    else if (!state.error_occurred())
                    {
                        const auto message = "output " + std::to_string(s) + " at " +
                                             std::to_string((double)(done + i) / rate) + " s";
                        state.SkipWithError(message.c_str());
                    }
            done += n;
        }
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(done) / rate, benchmark::Counter::kIsRate);
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["peak_dBFS"] = juce::Decibels::gainToDecibels(peak);
}
} // namespace

// A minute runs with the tests; the hour is run by hand (see the README).
BENCHMARK(soak)
    ->ArgsProduct({{48000, 96000}, {60, 3600}})
    ->ArgNames({"rate", "seconds"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
