#pragma once

#include <cstdint>

namespace grindle
{

// A read position that advances by an exact fraction per output sample: whole source samples
// plus a numerator over the step's denominator. A double position rounds at every step and, far
// from zero, drifts; this one is after n steps exactly n times the step, however large n grows.
// The 64-bit whole part lasts for several hundred thousand years of audio at 768000 Hz.
class ResamplerPhase
{
public:
    // Position start / denominator, moving numerator / denominator source samples per output;
    // all three non-negative and below 2^31, so that no sum or product here overflows.
    void reset(std::int64_t numerator, std::int64_t denominator, std::int64_t start = 0)
    {
        whole = start / denominator;
        fraction = start % denominator;
        den = denominator;
        stepWhole = numerator / denominator;
        stepFraction = numerator % denominator;
    }

    void advance()
    {
        whole += stepWhole;
        fraction += stepFraction;
        if (fraction >= den)
        {
            fraction -= den;
            ++whole;
        }
    }

    // The position after this many further steps, at the cost of one.
    void advance(std::int64_t steps)
    {
        const std::int64_t fractions = fraction + (steps % den) * stepFraction;
        whole += steps * stepWhole + (steps / den) * stepFraction + fractions / den;
        fraction = fractions % den;
    }

    std::int64_t below() const { return whole; }
    std::int64_t above() const { return fraction == 0 ? whole : whole + 1; }

    // above() minus the position, in [0, 1): the weight of the sample below.
    double weightBelow() const
    {
        return fraction == 0 ? 0.0 : static_cast<double>(den - fraction) / static_cast<double>(den);
    }

    // The position minus below(), in steps of 1 / denominator.
    std::int64_t fractionNumerator() const { return fraction; }

    // The position minus below(), in [0, 1).
    double fractionalPart() const
    {
        return static_cast<double>(fraction) / static_cast<double>(den);
    }

    double position() const
    {
        return static_cast<double>(whole) +
               static_cast<double>(fraction) / static_cast<double>(den);
    }

private:
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    std::int64_t den = 1;
    std::int64_t stepWhole = 1;
    std::int64_t stepFraction = 0;
};

} // namespace grindle
