// One channel's conversion to the model rate and back around a chain that does nothing: what the
// conversion itself costs per 512-sample block, linear against band-limited.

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
    channel.prepare(rate, blockSize, {state.range(1) != 0, 69});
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

// The second argument is 1 for the band-limited conversion.
BENCHMARK(conversion)->ArgsProduct({{48000, 96000, 192000}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace grindle
