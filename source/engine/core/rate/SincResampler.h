#pragma once

#include "rate/ResamplerOutput.h"
#include "rate/ResamplerPhase.h"
#include "rate/SampleRing.h"
#include "rate/SourceWindow.h"

#include <Eigen/Core>

#include <cstdint>
#include <vector>

namespace grindle
{

// Band-limited conversion from a source ring at a fractional read position that advances by a
// fixed rational step per output sample: a Kaiser-windowed sinc cut at the slower rate's Nyquist
// frequency, its sub-sample offsets read from a table by linear interpolation between rows.
// Flat to 20 kHz and about 90 dB down from 24 kHz when the slower rate is 44100 Hz, so that
// nothing folds into the audible band either way.
class SincResampler : public ResamplerOutput<SincResampler>
{
public:
    // Zero crossings of the sinc each side of the read position, at the slower rate.
    static constexpr int zeroCrossings = 36;
    static constexpr int subPhases = 256;

    // Source samples read each side of a position for a step of numerator / denominator.
    static int halfWidthFor(std::int64_t numerator, std::int64_t denominator);

    // Builds the kernel for a step of numerator / denominator source samples per output (the
    // only call that allocates) and restarts as reset does.
    void prepare(std::int64_t numerator, std::int64_t denominator, std::int64_t startFraction);

    // Restarts at position startFraction / denominator; source samples before the stream's start
    // read as history.
    void reset(float history);

    template <class Emit> void run(std::int64_t limit, const SampleRing& source, Emit&& emit)
    {
        const int taps = 2 * halfWidth;
        for (;;)
        {
            const std::int64_t first = phase.below() - (halfWidth - 1);
            if (first + taps > limit)
                return;
            const Eigen::Map<const Eigen::VectorXf> window(windows.at(first, taps, source), taps);
            const double x = phase.fractionalPart() * subPhases;
            const int row = static_cast<int>(x);
            const auto below = static_cast<double>(rowAt(row).dot(window));
            const auto above = static_cast<double>(rowAt(row + 1).dot(window));
            phase.advance();
            ++emitted;
            if (!emit(static_cast<float>(below + (x - row) * (above - below))))
                return;
        }
    }

    std::int64_t produced() const { return emitted; }
    int getHalfWidth() const { return halfWidth; }

private:
    Eigen::Map<const Eigen::VectorXf> rowAt(int row) const
    {
        return {kernel.data() + static_cast<std::ptrdiff_t>(row) * 2 * halfWidth, 2 * halfWidth};
    }

    ResamplerPhase phase;
    std::vector<float> kernel; // subPhases + 1 rows of 2 * halfWidth taps
    SourceWindow windows;
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;
    std::int64_t start = 0;
    std::int64_t emitted = 0;
    int halfWidth = zeroCrossings;
};

} // namespace grindle
