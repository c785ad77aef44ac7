#pragma once

#include "rate/SampleRing.h"

#include <cstdint>

namespace grindle
{

// Where a resampler's outputs go: a ring, or an array of bounded length. Derived provides
// run(limit, source, emit), which emits while it has what it reads below limit and stops early
// when emit(float) returns false.
template <class Derived> class ResamplerOutput
{
public:
    // Writes into sink, one sample per output.
    void runInto(std::int64_t limit, const SampleRing& source, SampleRing& sink)
    {
        self().run(limit, source,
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
            self().run(limit, source,
                       [&](float v)
                       {
                           out[written++] = v;
                           return written < maxCount;
                       });
        return written;
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

} // namespace grindle
