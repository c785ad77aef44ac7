#pragma once

// Written by tools/model/ground_leg.py, which trains against these same numbers.
namespace grindle
{
// y[n] = g (x[n] - x[n-1]) + p y[n-1] at four times the model rate: a one-pole high-pass at
// 720.5 Hz.
inline constexpr float groundLegG = 9.873311110e-01f;
inline constexpr float groundLegP = 9.746622221e-01f;
} // namespace grindle
