// One step of each network, of one channel's whole chain and of a stereo pair of chains, for every
// instruction set, beside the scalar reference they must equal. Items are samples: ns per item is
// ns per channel-sample.

#include "PedalChain.h"
#include "TestModels.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

namespace grindle
{
namespace
{

// A slowly changing input keeps the networks in the regions real audio visits.
float input(int n)
{
    return 0.5f * std::sin(0.01f * static_cast<float>(n & 4095));
}

template <int H> void modelForward(benchmark::State& state, SimdLevel level)
{
    std::mt19937 rng(1);
    GruModel<H> model;
    model.useSimdLevel(level);
    test::load(model, test::randomBlob<H>(rng, 0.3f));
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(model.forward(input(n++), 0.5f));
    state.SetItemsProcessed(state.iterations());
}

template <int H> void referenceForward(benchmark::State& state)
{
    std::mt19937 rng(1);
    reference::ScalarGru<H> model;
    model.load(test::randomBlob<H>(rng, 0.3f));
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(model.forward(input(n++), 0.5f));
    state.SetItemsProcessed(state.iterations());
}

void chain(benchmark::State& state, SimdLevel level)
{
    std::mt19937 rng(1);
    PedalChain pedal;
    pedal.useSimdLevel(level);
    const auto driveBlob = test::randomBlob<32>(rng, 0.3f);
    test::load(pedal, driveBlob, test::randomBlob<16>(rng, 0.3f));
    pedal.reset(0.5f, 0.5f, 1.0f);
    // Runs of samples, as the engine hands them over.
    std::array<float, PedalChain::chunkSize> block{};
    int n = 0;
    for (auto _ : state)
    {
        for (auto& s : block)
            s = input(n++);
        pedal.process(block.data(), PedalChain::chunkSize,
                      [] {
                          return PedalChain::Knobs{0.7f, 0.4f, 0.9f};
                      });
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PedalChain::chunkSize);
}

// Both channels of a stereo pedal as the engine runs them, side by side; items are
// channel-samples, as for one channel's chain.
void chainPair(benchmark::State& state, SimdLevel level)
{
    std::mt19937 rng(1);
    PedalChain pedals[2];
    const auto driveBlob = test::randomBlob<32>(rng, 0.3f);
    const auto toneBlob = test::randomBlob<16>(rng, 0.3f);
    for (auto& pedal : pedals)
    {
        pedal.useSimdLevel(level);
        test::load(pedal, driveBlob, toneBlob);
        pedal.reset(0.5f, 0.5f, 1.0f);
    }
    std::array<float, PedalChain::chunkSize> blocks[2]{};
    int n = 0;
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < PedalChain::chunkSize; ++i, ++n)
        {
            blocks[0][i] = input(n);
            blocks[1][i] = 0.8f * input(n + 1000);
        }
        PedalChain::processPair(pedals[0], pedals[1], blocks[0].data(), blocks[1].data(),
                                PedalChain::chunkSize,
                                [] {
                                    return PedalChain::Knobs{0.7f, 0.4f, 0.9f};
                                });
        benchmark::DoNotOptimize(blocks[0].data());
        benchmark::DoNotOptimize(blocks[1].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * PedalChain::chunkSize);
}

void referenceChain(benchmark::State& state)
{
    std::mt19937 rng(1);
    reference::ScalarGru<32> drive;
    reference::ScalarGru<16> tone;
    drive.load(test::randomBlob<32>(rng, 0.3f));
    tone.load(test::randomBlob<16>(rng, 0.3f));
    float gain = 0.5f, toneKnob = 0.5f, level = 1.0f;
    int n = 0;
    for (auto _ : state)
    {
        gain = stepToward(gain, 0.7f, PedalChain::smoothingStep);
        const float driven = drive.forward(input(n++), gain);
        toneKnob = stepToward(toneKnob, 0.4f, PedalChain::smoothingStep);
        const float toned = tone.forward(driven, 1.0f - toneKnob);
        level = stepToward(level, 0.9f, PedalChain::levelStep);
        benchmark::DoNotOptimize(level * toned);
    }
    state.SetItemsProcessed(state.iterations());
}

// Ordered so that each network's paths are listed beside its reference.
const bool registered = []
{
    const auto forEachLevel = [](const std::string& prefix, auto function)
    {
        for (auto level : test::supportedLevels())
            benchmark::RegisterBenchmark((prefix + test::levelName(level)).c_str(), function,
                                         level);
    };
    forEachLevel("DriveModelForward_", modelForward<32>);
    benchmark::RegisterBenchmark("DriveModelForward_scalarReference", referenceForward<32>);
    forEachLevel("ToneModelForward_", modelForward<16>);
    benchmark::RegisterBenchmark("ToneModelForward_scalarReference", referenceForward<16>);
    forEachLevel("Chain_", chain);
    forEachLevel("ChainPair_", chainPair);
    benchmark::RegisterBenchmark("Chain_scalarReference", referenceChain);
    return true;
}();

} // namespace
} // namespace grindle
