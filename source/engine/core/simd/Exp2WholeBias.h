#pragma once

namespace grindle::simd
{

// Every packet's exp2Whole builds 2^m for whole-numbered m in [-127, 128] in the exponent field:
// m + 2^23 + 127 is exact and holds m + 127 in its lowest mantissa bits, which a shift left by 23
// moves into the exponent field, all else shifted out (m = 128 gives infinity, -127 zero). One
// float addition where a conversion to int and an integer addition were.
inline constexpr float exp2WholeBias = 8388735.0f;

} // namespace grindle::simd
