#pragma once

#include <array>

// Written by tools/model/coupling.py, which trains against these same numbers.
namespace grindle
{
// y[n] = g (x[n] - x[n-1]) + p y[n-1] at four times the model rate.
struct InputCouplingSection
{
    float g, p;
};

// The input couplings' gain and corners, within 2.9e-04 of the circuit below 20 kHz.
inline constexpr float inputCouplingGain = 9.818027563e-01f;
// The buffer ahead of them swings within its supply: what it passes on stays within this many volts
// of its bias.
inline constexpr float inputCouplingLimit = 4.500000000e+00f;
inline constexpr std::array<InputCouplingSection, 2> inputCouplingSections{
    InputCouplingSection{9.995576674e-01f, 9.991153347e-01f}, // 24.85 Hz
    InputCouplingSection{9.997947942e-01f, 9.995895885e-01f}, // 11.52 Hz
};
} // namespace grindle
