#pragma once

#include "rate/ResamplerOutput.h"
#include "rate/ResamplerPhase.h"
#include "rate/SampleRing.h"

#include <cstdint>

namespace grindle
{

// Linear interpolation from a source ring at a fractional read position carried from call to
// call, advancing by a fixed rational step per output sample.
class FractionalResampler : public ResamplerOutput<FractionalResampler>
{
public:
    // Restarts at position 0 with a step of numerator / denominator source samples.
    void reset(std::int64_t numerator, std::int64_t denominator)
    {
        phase.reset(numerator, denominator);
        emitted = 0;
    }

    // Emits interpolated samples while the upper neighbour of the read position lies below limit,
    // so nothing at or beyond limit is read. emit(float) returns false to stop early.
    template <class Emit> void run(std::int64_t limit, const SampleRing& source, Emit&& emit)
    {
        for (;;)
        {
            const auto hi = phase.above();
            if (hi >= limit)
                return;
            const double a = source.sampleAt(phase.below());
            const double b = source.sampleAt(hi);
            const double w = phase.weightBelow();
            phase.advance();
            ++emitted;
            if (!emit(static_cast<float>(b * (1.0 - w) + a * w)))
                return;
        }
    }

    std::int64_t produced() const { return emitted; }
    double getPosition() const { return phase.position(); }

private:
    ResamplerPhase phase;
    std::int64_t emitted = 0;
};

} // namespace grindle
