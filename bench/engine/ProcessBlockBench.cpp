// The whole plug-in chain on 512-sample stereo blocks. The "realtime" counter is seconds of
// stereo audio processed per second of one core. The last argument is 1 for the oversampled drive
// stage. processBlock runs the best instruction set the processor has, processBlock_avx2 the AVX2
// one on a processor that has more; processBlock_largeDrive and processBlock_largeDrive_avx2 run
// the oversampled stage with a drive network of the base path's 32 units, of random weights, in
// place of the shipped one.

#include "processor/FlexyParameter.h"
#include "processor/ParameterLayout.h"
#include "processor/TheGrindleAudioProcessor.h"

#include "TestModels.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>

namespace
{
void processBlockAt(benchmark::State& state, std::optional<grindle::SimdLevel> level,
                    bool largeDrive)
{
    const double rate = static_cast<double>(state.range(0));
    constexpr int blockSize = 512;
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    if (largeDrive)
    {
        std::mt19937 rng(1);
        const auto drive = grindle::test::randomBlob<32>(rng, 0.3f);
        const auto tone = grindle::test::randomBlob<16>(rng, 0.3f);
        if (!processor.loadOversampledStage(drive.data(), static_cast<int>(drive.size() * 4),
                                            tone.data(), static_cast<int>(tone.size() * 4)))
        {
            state.SkipWithError("the 32-unit blob was refused");
            return;
        }
    }
    processor.setOversampledDrive(state.range(1) != 0);
    if (level)
        processor.useSimdLevel(*level);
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

void processBlock(benchmark::State& state)
{
    processBlockAt(state, std::nullopt, false);
}

void processBlockLargeDrive(benchmark::State& state)
{
    processBlockAt(state, std::nullopt, true);
}

// What a host's stop of playback costs, with the knobs turned since the last one so that the
// networks' resting states must be found anew (at unchanged knobs a reset only copies them). The
// argument is Tone in percent; Gain alternates between two steps.
void reset(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    // Written straight into the value, as the audio thread sees it, so that no listener is timed.
    auto& gain = *findFlexyParameter(processor.parameters, ParameterIds::gain);
    auto* tone = processor.parameters.getParameter("p1");
    tone->setValueNotifyingHost(tone->convertTo0to1(static_cast<float>(state.range(0)) * 0.01f));
    processor.setOversampledDrive(state.range(1) != 0);
    processor.prepareToPlay(48000.0, 512);
    int n = 0;
    for (auto _ : state)
    {
        gain.value.store(++n % 2 == 0 ? 0.5f : 0.51f);
        processor.reset();
    }
}
} // namespace

BENCHMARK(processBlock)
    ->ArgsProduct({{44100, 48000, 96000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(processBlockLargeDrive)
    ->Name("processBlock_largeDrive")
    ->ArgsProduct({{44100, 48000}, {1}})
    ->Unit(benchmark::kMicrosecond);
const bool registeredAvx2 = []
{
    if (grindle::isSupported(grindle::SimdLevel::avx2))
        benchmark::RegisterBenchmark("processBlock_avx2", processBlockAt, grindle::SimdLevel::avx2,
                                     false)
            ->ArgsProduct({{44100, 48000, 96000}, {0, 1}})
            ->Unit(benchmark::kMicrosecond);
    if (grindle::isSupported(grindle::SimdLevel::avx2))
        benchmark::RegisterBenchmark("processBlock_largeDrive_avx2", processBlockAt,
                                     grindle::SimdLevel::avx2, true)
            ->ArgsProduct({{44100, 48000}, {1}})
            ->Unit(benchmark::kMicrosecond);
    return true;
}();
BENCHMARK(reset)->ArgsProduct({{0, 50, 100}, {0, 1}})->Unit(benchmark::kMicrosecond);
