/*
 * Supplies tests with weight blobs, loading by byte size, the SIMD levels to try and a bit
 * comparison that tolerates NaN. A test typically fills a blob and loads it into a model and, for
 * an exact check, into the scalar GRU too, so both start from the same weights and a zero state.
 * The helpers keep no state of their own; random blobs advance the generator the caller passes in.
 */
#pragma once

#include "ScalarGru.h"
#include "network/GruModel.h"

#include <cstring>
#include <random>
#include <vector>

namespace grindle::test
{

template <int H> std::vector<float> randomBlob(std::mt19937& rng, float scale)
{
    std::uniform_real_distribution<float> dist(-scale, scale);
    std::vector<float> blob(GruModel<H>::blobFloats);
    for (auto& f : blob)
        f = dist(rng);
    return blob;
}

template <int H> std::vector<float> zeroBlob()
{
    return std::vector<float>(GruModel<H>::blobFloats, 0.0f);
}

// The loader takes its length in bytes, so a 16-unit blob of 977 floats is passed as 3908.
template <int H> bool load(GruModel<H>& model, const std::vector<float>& blob)
{
    return model.loadWeights(blob.data(), static_cast<int>(blob.size() * sizeof(float)));
}

template <class Chain>
bool load(Chain& chain, const std::vector<float>& driveBlob, const std::vector<float>& toneBlob)
{
    return chain.loadWeights(driveBlob.data(), static_cast<int>(driveBlob.size() * sizeof(float)),
                             toneBlob.data(), static_cast<int>(toneBlob.size() * sizeof(float)));
}

// Lists levels whether or not the processor has them, so users must filter or skip with
// isSupported.
inline constexpr SimdLevel allLevels[] = {SimdLevel::scalar, SimdLevel::sse2, SimdLevel::avx2,
                                          SimdLevel::avx512, SimdLevel::neon};

inline std::vector<SimdLevel> supportedLevels()
{
    std::vector<SimdLevel> levels;
    for (auto level : allLevels)
        if (isSupported(level))
            levels.push_back(level);
    return levels;
}

inline const char* levelName(SimdLevel level)
{
    switch (level)
    {
    case SimdLevel::scalar:
        return "scalar";
    case SimdLevel::sse2:
        return "sse2";
    case SimdLevel::avx2:
        return "avx2";
    case SimdLevel::avx512:
        return "avx512";
    case SimdLevel::neon:
        return "neon";
    }
    return "?";
}

// Bit-for-bit equality, except that any two NaNs count as equal (paths may differ in the payload).
inline bool sameBits(float a, float b)
{
    if (a != a && b != b)
        return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace grindle::test
