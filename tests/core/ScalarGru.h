#pragma once

// A plain scalar GRU, written straight from the equations and the blob layout, against which the
// vector kernels must agree bit for bit. Shared with the benchmarks as their baseline.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace grindle::reference
{

// min and max as the vector instructions do them: the second operand wins when one is NaN.
inline float minSecond(float a, float b)
{
    return a < b ? a : b;
}
inline float maxSecond(float a, float b)
{
    return a > b ? a : b;
}

inline float clampedExp(float a)
{
    const float u = maxSecond(-88.37626f, minSecond(88.37627f, a));
    const float m = std::floor(u * 1.442695f + 0.5f);
    const float t = (u - m * 0.693359375f) - m * -0.00021219444f;
    float p = 0.00019875691f;
    p = p * t + 0.0013981999f;
    p = p * t + 0.008333452f;
    p = p * t + 0.041665796f;
    p = p * t + 0.16666666f;
    p = p * t + 0.5f;
    const float e = (p * (t * t) + t) + 1.0f;
    // 2^m straight into the exponent field: m = -127 gives 0, m = 128 gives infinity.
    const int exponent = std::isnan(m) ? 0 : static_cast<int>(m) + 127;
    const float scale = std::bit_cast<float>(static_cast<std::uint32_t>(exponent) << 23);
    return maxSecond(e * scale, a);
}

inline float logistic(float v)
{
    return 1.0f / (clampedExp(-v) + 1.0f);
}

inline float tanhRational(float v)
{
    const float u = maxSecond(-9.0f, minSecond(9.0f, v));
    const float s = u * u;
    float p = -2.7607684e-16f;
    p = p * s + 2.000188e-13f;
    p = p * s + -8.604672e-11f;
    p = p * s + 5.1222973e-08f;
    p = p * s + 1.48572235e-05f;
    p = p * s + 0.00063726195f;
    p = p * s + 0.0048935246f;
    p = p * u;
    float q = 1.1982584e-06f;
    q = q * s + 0.00011853471f;
    q = q * s + 0.0022684347f;
    q = q * s + 0.004893525f;
    return p / q;
}

template <int H> class ScalarGru
{
public:
    static constexpr int blobFloats = 3 * H * H + 13 * H + 1;

    // Gate g is 0 reset, 1 update, 2 candidate; matrices indexed [gate][unit][column].
    std::array<std::array<std::array<float, 2>, H>, 3> wi{};
    std::array<std::array<std::array<float, H>, H>, 3> wh{};
    std::array<std::array<float, H>, 3> bi{}, bh{};
    std::array<float, H> wOut{}, h{};
    float bOut = 0.0f;

    void load(const std::vector<float>& blob)
    {
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < H; ++i)
            {
                for (int j = 0; j < 2; ++j)
                    wi[g][i][j] = blob[2 * H * g + 2 * i + j];
                for (int k = 0; k < H; ++k)
                    wh[g][i][k] = blob[6 * H + H * H * g + H * i + k];
                bi[g][i] = blob[6 * H + 3 * H * H + H * g + i];
                bh[g][i] = blob[9 * H + 3 * H * H + H * g + i];
            }
        for (int i = 0; i < H; ++i)
            wOut[i] = blob[12 * H + 3 * H * H + i];
        bOut = blob[13 * H + 3 * H * H];
        h.fill(0.0f);
    }

    float forward(float x0, float x1)
    {
        std::array<std::array<float, H>, 3> product{};
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < H; ++i)
            {
                float acc = 0.0f;
                for (int k = 0; k < H; ++k)
                    acc = acc + wh[g][i][k] * h[k];
                product[g][i] = acc;
            }
        std::array<float, H> next{};
        for (int i = 0; i < H; ++i)
        {
            const auto inputSum = [&](int g)
            { return (x0 * wi[g][i][0] + x1 * wi[g][i][1]) + bi[g][i]; };
            const float r = logistic((inputSum(0) + product[0][i]) + bh[0][i]);
            const float z = logistic((inputSum(1) + product[1][i]) + bh[1][i]);
            const float n = tanhRational(inputSum(2) + r * (product[2][i] + bh[2][i]));
            next[i] = z * h[i] + n * (1.0f - z);
        }
        h = next;

        // Four running partial sums over lanes i mod 4, then (s0 + s2) + (s1 + s3).
        std::array<float, 4> s{};
        for (int lane = 0; lane < 4; ++lane)
            s[lane] = wOut[lane] * h[lane];
        for (int i = 4; i < H; ++i)
            s[i % 4] = s[i % 4] + wOut[i] * h[i];
        return ((s[0] + s[2]) + (s[1] + s[3])) + bOut;
    }
};

} // namespace grindle::reference
