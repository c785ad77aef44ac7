#include "rate/PolyphaseResampler.h"

namespace grindle
{

void PolyphaseResampler::build(const float* halfTaps, int halfCount, int newUp, int newDown,
                               std::int64_t newStart)
{
    up = newUp;
    down = newDown;
    start = newStart;
    const int length = 2 * halfCount - 1;
    const auto tap = [&](int i) { return halfTaps[i < halfCount ? i : length - 1 - i]; };
    perPhase = (length + newUp - 1) / newUp;
    phases.assign(static_cast<std::size_t>(newUp * perPhase), 0.0f);
    // At phase p the newest source sample is p grid steps behind the position, the one before it
    // p + up, and so on; the window holds them oldest first.
    for (int p = 0; p < newUp; ++p)
        for (int age = 0; age < perPhase; ++age)
        {
            const int i = p + age * newUp;
            if (i < length)
                phases[static_cast<std::size_t>(p * perPhase + perPhase - 1 - age)] = tap(i);
        }
    windows.allocate(perPhase);
    reset(0.0f);
}

void PolyphaseResampler::reset(float history)
{
    phase.reset(down, up, start);
    windows.setHistory(history);
}

} // namespace grindle
