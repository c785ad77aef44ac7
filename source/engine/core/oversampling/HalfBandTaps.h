#pragma once

#include <array>

// Written by tools/model/halfband.py, which trains against these same taps.
namespace grindle
{
// At 2 times the model rate: pass to 18 kHz, 99 dB from
// 26.1 kHz. Its 71 taps are these 18, their mirror image and 0.5 at the
// centre, with zeros between.
inline constexpr std::array<float, 18> halfBandTaps2x{
    -3.047548559e-06f, 2.107602057e-05f,  -6.993405368e-05f, 1.771424107e-04f,  -3.838028541e-04f,
    7.474319784e-04f,  -1.344587042e-03f, 2.273581220e-03f,  -3.658267482e-03f, 5.655151036e-03f,
    -8.468657485e-03f, 1.238513597e-02f,  -1.785089325e-02f, 2.566326083e-02f,  -3.749948689e-02f,
    5.772494931e-02f,  -1.024401007e-01f, 3.170710485e-01f,
};

// At 4 times the model rate: pass to 25.1 kHz, 97 dB from
// 63.1 kHz. Its 31 taps are these 8, their mirror image and 0.5 at the
// centre, with zeros between.
inline constexpr std::array<float, 8> halfBandTaps4x{
    -7.110902046e-06f, 2.274162432e-04f, -1.410433757e-03f, 5.304989579e-03f,
    -1.514388936e-02f, 3.690912624e-02f, -8.749825403e-02f, 3.116181560e-01f,
};
} // namespace grindle
