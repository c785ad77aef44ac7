// One channel's conversion to the model rate and back around a chain that does nothing: what the
// conversion itself costs per 512-sample block, linear against band-limited, and at 48000 Hz the
// band-limited one straight to four times the model rate.

#include "rate/ChannelResampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace grindle
{
namespace
{

void conversion(benchmark::State& state)
{
    constexpr int blockSize = 512;
    const auto rate = static_cast<double>(state.range(0));
    ChannelResampler channel;
    const auto kind = state.range(1);
    channel.prepare(rate, blockSize, {kind != 0, kind == 2 ? 87 : 69, kind == 2});
    std::vector<float> block(blockSize);
    int n = 0;
    for (auto _ : state)
    {
        for (auto& s : block)
            s = 0.5f * std::sin(0.05f * static_cast<float>(n++ & 4095));
        channel.process(block.data(), blockSize, [](float*, int) {});
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// The second argument is 1 for the band-limited conversion, 2 for the straight one.
BENCHMARK(conversion)->ArgsProduct({{48000, 96000, 192000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(conversion)->Args({48000, 2})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace grindle
