// The whole plug-in chain on 512-sample stereo blocks. The "realtime" counter is seconds of
// stereo audio processed per second of one core.

#include "processor/TheGrindleAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void processBlock(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    constexpr int blockSize = 512;
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    processor.prepareToPlay(rate, blockSize);

    juce::Random random(1);
    juce::AudioBuffer<float> input(2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            input.setSample(channel, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockSize / rate, benchmark::Counter::kIsRate);
}

// What a host's stop of playback costs: the networks settle to rest for the knobs, slowest with
// Tone at 0. The argument is Tone in percent.
void reset(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    auto* tone = processor.parameters.getParameter("p1");
    tone->setValueNotifyingHost(tone->convertTo0to1(static_cast<float>(state.range(0)) * 0.01f));
    processor.prepareToPlay(48000.0, 512);
    for (auto _ : state)
        processor.reset();
}
} // namespace

BENCHMARK(processBlock)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
BENCHMARK(reset)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
