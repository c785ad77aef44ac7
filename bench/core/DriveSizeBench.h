#pragma once

// What the four-times drive stage would cost with a drive network of another hidden size, beside
// the base chain, both stereo as the engine runs them, with random weights: per model-rate sample,
// the four-times stage's filters both ways and its four drive steps per channel, the first beside
// the tone step, against the base chain's drive and tone steps. Items are stereo samples. Included
// by one translation unit per instruction set, compiled for it, as the kernels are.

#include "network/ChainStep.h"
#include "oversampling/FourTimesRate.h"
#include "simd/SimdLevel.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace grindle::bench
{

// One network's arrays, as a kernel steps them.
template <int H> struct RandomNetwork
{
    explicit RandomNetwork(std::mt19937& rng)
    {
        std::uniform_real_distribution<float> dist(-0.3f, 0.3f);
        for (auto* v : {&input, &inputBias, &recurrent, &recurrentBias, &output})
            for (auto& f : *v)
                f = dist(rng);
    }

    GruView view()
    {
        return {input.data(),         inputBias.data(), recurrent.data(),
                recurrentBias.data(), output.data(),    0.01f,
                state.data()};
    }

    std::vector<float> input = std::vector<float>(6 * H);
    std::vector<float> inputBias = std::vector<float>(3 * H);
    std::vector<float> recurrent = std::vector<float>(3 * H * H);
    std::vector<float> recurrentBias = std::vector<float>(3 * H);
    std::vector<float> output = std::vector<float>(H);
    alignas(64) std::array<float, H> state{};
};

inline float benchInput(int n)
{
    return 0.5f * std::sin(0.01f * static_cast<float>(n & 4095));
}

constexpr int runLength = 64;

template <class P> void baseChainPair(benchmark::State& state)
{
    std::mt19937 rng(1);
    RandomNetwork<driveHiddenSize> drives[2] = {RandomNetwork<driveHiddenSize>(rng),
                                                RandomNetwork<driveHiddenSize>(rng)};
    RandomNetwork<toneHiddenSize> tones[2] = {RandomNetwork<toneHiddenSize>(rng),
                                              RandomNetwork<toneHiddenSize>(rng)};
    std::array<float, runLength> samples[2]{}, driveConditions{}, toneConditions{};
    driveConditions.fill(0.7f);
    toneConditions.fill(0.6f);
    int n = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < runLength; ++i, ++n)
            for (int c = 0; c < 2; ++c)
                samples[c][static_cast<std::size_t>(i)] = benchInput(n + 1000 * c);
        const ChainBlock a{samples[0].data(), driveConditions.data(), toneConditions.data(),
                           samples[0].data(), runLength};
        const ChainBlock b{samples[1].data(), driveConditions.data(), toneConditions.data(),
                           samples[1].data(), runLength};
        const GruView d[2] = {drives[0].view(), drives[1].view()};
        const GruView t[2] = {tones[0].view(), tones[1].view()};
        simd::chainStepsSideBySide<P, 2>({&d[0], &d[1]}, {&t[0], &t[1]}, {&a, &b});
        benchmark::DoNotOptimize(samples);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * runLength);
}

// As the engine's oversampled pair: per model-rate sample both channels' way up, four drive steps
// side by side, the first beside the tone step of the sample before, and the way down.
template <class P, int H> void fourTimesPair(benchmark::State& state)
{
    std::mt19937 rng(1);
    RandomNetwork<H> drives[2] = {RandomNetwork<H>(rng), RandomNetwork<H>(rng)};
    RandomNetwork<toneHiddenSize> tones[2] = {RandomNetwork<toneHiddenSize>(rng),
                                              RandomNetwork<toneHiddenSize>(rng)};
    FourTimesRate rates[2];
    float toned[2] = {};
    float driven[2] = {};
    int n = 0;
    for (auto _ : state)
    {
        const GruView d[2] = {drives[0].view(), drives[1].view()};
        const GruView t[2] = {tones[0].view(), tones[1].view()};
        const GruView* const drive[2] = {&d[0], &d[1]};
        const GruView* const tone[2] = {&t[0], &t[1]};
        for (int i = 0; i < runLength; ++i, ++n)
        {
            float four[2][4];
            for (int c = 0; c < 2; ++c)
                rates[c].up(benchInput(n + 1000 * c), four[c]);
            for (int k = 0; k < 4; ++k)
            {
                const float x[2] = {four[0][k], four[1][k]};
                float y[2];
                if (k == 0)
                    simd::driveBesideTone<P, 2, H>(drive, tone, x, {0.7f, 0.7f}, driven,
                                                   {0.4f, 0.4f}, y, {&toned[0], &toned[1]});
                else
                    simd::gruSteps<P, H, 2>(drive, x, {0.7f, 0.7f}, y);
                four[0][k] = y[0];
                four[1][k] = y[1];
            }
            for (int c = 0; c < 2; ++c)
                driven[c] = rates[c].down(four[c]);
        }
        benchmark::DoNotOptimize(toned);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * runLength);
}

// Registers the base chain and the four-times stage at each drive size for the level, where the
// processor has it.
template <class P, int... sizes> bool registerDriveSizes(SimdLevel level, const std::string& name)
{
    if (!isSupported(level))
        return false;
    benchmark::RegisterBenchmark(("DriveSize_base_" + name).c_str(), baseChainPair<P>);
    (benchmark::RegisterBenchmark(
         ("DriveSize_fourTimes_" + name + "/" + std::to_string(sizes)).c_str(),
         fourTimesPair<P, sizes>),
     ...);
    return true;
}

} // namespace grindle::bench
