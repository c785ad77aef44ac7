#pragma once

#include "rate/ResamplerOutput.h"
#include "rate/ResamplerPhase.h"
#include "rate/SampleRing.h"
#include "rate/SourceWindow.h"

#include <Eigen/Core>

#include <array>
#include <cstdint>
#include <vector>

namespace grindle
{

// Conversion by a rational factor up / down through a linear-phase low-pass designed on the grid
// of up times the source rate: each output reads its own phase of the filter, so, unlike a table
// of sub-phases between which one interpolates, it is exact for this one ratio.
class PolyphaseResampler : public ResamplerOutput<PolyphaseResampler>
{
public:
    // Builds the phases from the first half and centre of the filter's symmetric taps (the only
    // call that allocates) and restarts as reset does. Output m is the filter at grid position
    // startAt + m * downBy; source sample k sits at k * upBy.
    template <std::size_t H>
    void prepare(const std::array<float, H>& halfTaps, int upBy, int downBy, std::int64_t startAt)
    {
        build(halfTaps.data(), static_cast<int>(H), upBy, downBy, startAt);
    }

    // Restarts at the start position; source samples before the stream read as history.
    void reset(float history);

    // Emits while the newest source sample an output reads lies below limit.
    template <class Emit> void run(std::int64_t limit, const SampleRing& source, Emit&& emit)
    {
        for (;;)
        {
            const std::int64_t newest = phase.below();
            if (newest >= limit)
                return;
            const std::int64_t first = newest - (perPhase - 1);
            const Eigen::Map<const Eigen::VectorXf> window(windows.at(first, perPhase, source),
                                                           perPhase);
            const Eigen::Map<const Eigen::VectorXf> row(
                phases.data() + phase.fractionNumerator() * perPhase, perPhase);
            phase.advance();
            if (!emit(row.dot(window)))
                return;
        }
    }

    // Source samples each output reads.
    int getReach() const { return perPhase; }

private:
    void build(const float* halfTaps, int halfCount, int up, int down, std::int64_t start);

    ResamplerPhase phase;
    // Phase p's taps for the window oldest first, phases one after another.
    std::vector<float> phases;
    SourceWindow windows;
    std::int64_t up = 1;
    std::int64_t down = 1;
    std::int64_t start = 0;
    int perPhase = 1;
};

} // namespace grindle
