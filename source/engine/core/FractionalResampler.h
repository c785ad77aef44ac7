#pragma once

#include "SampleRing.h"

#include <cmath>
#include <cstdint>

namespace grindle
{

// Linear interpolation from a source ring at a fractional read position carried from call to
// call, advancing by a fixed step per output sample.
class FractionalResampler
{
public:
    void reset(double newStep)
    {
        position = 0.0;
        step = newStep;
        emitted = 0;
    }

    // Emits interpolated samples while the upper neighbour of the read position lies below limit,
    // so nothing at or beyond limit is read. emit(float) returns false to stop early.
    template <class Emit> void run(std::int64_t limit, const SampleRing& source, Emit&& emit)
    {
        for (;;)
        {
            const auto hi = static_cast<std::int64_t>(std::ceil(position));
            if (hi >= limit)
                return;
            const auto lo = static_cast<std::int64_t>(std::floor(position));
            const double a = source.sampleAt(lo);
            const double b = source.sampleAt(hi);
            const double w = static_cast<double>(hi) - position;
            position = step + position;
            ++emitted;
            if (!emit(static_cast<float>(b * (1.0 - w) + a * w)))
                return;
        }
    }

    // Writes into sink, one sample per output.
    void runInto(std::int64_t limit, const SampleRing& source, SampleRing& sink)
    {
        run(limit, source,
            [&sink](float v)
            {
                sink.push(v);
                return true;
            });
    }

    // Writes at most maxCount samples to out; returns how many it wrote.
    std::int64_t runInto(std::int64_t limit, const SampleRing& source, float* out,
                         std::int64_t maxCount)
    {
        std::int64_t written = 0;
        if (maxCount > 0)
            run(limit, source,
                [&](float v)
                {
                    out[written++] = v;
                    return written < maxCount;
                });
        return written;
    }

    std::int64_t produced() const { return emitted; }
    double getPosition() const { return position; }

private:
    double position = 0.0;
    double step = 1.0;
    std::int64_t emitted = 0;
};

} // namespace grindle
