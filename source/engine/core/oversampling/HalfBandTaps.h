#pragma once

#include <array>

// Written by tools/model/halfband.py, which trains against these same taps.
namespace grindle
{
// At 2 times the model rate: pass to 20 kHz, 99 dB from
// 24.1 kHz. Its 139 taps are these 35, their mirror image and 0.5 at the
// centre, with zeros between.
inline constexpr std::array<float, 35> halfBandTaps2x{
    1.545859571e-06f,  -4.872208989e-06f, 1.091171113e-05f,  -2.093023857e-05f, 3.655076543e-05f,
    -5.980495253e-05f, 9.318411798e-05f,  -1.396886406e-04f, 2.028751628e-04f,  -2.869014730e-04f,
    3.965697042e-04f,  -5.373695381e-04f, 7.155245469e-04f,  -9.380467525e-04f, 1.212807144e-03f,
    -1.548633569e-03f, 1.955452610e-03f,  -2.444499627e-03f, 3.028632453e-03f,  -3.722801788e-03f,
    4.544759322e-03f,  -5.516130967e-03f, 6.664061952e-03f,  -8.023781747e-03f, 9.642698936e-03f,
    -1.158714668e-02f, 1.395395058e-02f,  -1.689130392e-02f, 2.063895176e-02f,  -2.561223024e-02f,
    3.259814299e-02f,  -4.328750088e-02f, 6.208403720e-02f,  -1.051496172e-01f, 3.179906036e-01f,
};

// At 4 times the model rate: pass to 24.1 kHz, 97 dB from
// 64.1 kHz. Its 31 taps are these 8, their mirror image and 0.5 at the
// centre, with zeros between.
inline constexpr std::array<float, 8> halfBandTaps4x{
    -7.110902046e-06f, 2.274162432e-04f, -1.410433757e-03f, 5.304989579e-03f,
    -1.514388936e-02f, 3.690912624e-02f, -8.749825403e-02f, 3.116181560e-01f,
};
} // namespace grindle
