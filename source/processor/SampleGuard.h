#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>

// Where the signal enters a stage that keeps what it is given, a NaN or an infinity would stay
// there for good, and on the way out the host must never get one. The dry delay's interpolator
// subtracts one sample from another: what it keeps must lie within half the float range.
namespace sampleGuard
{
constexpr float fullRange = std::numeric_limits<float>::max();
constexpr float halfRange = fullRange * 0.5f;

// Silences every NaN and infinity in the first numChannels channels and clamps the other samples
// into [-limit, limit].
inline void apply(juce::AudioBuffer<float>& buffer, int numChannels, float limit)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        float* samples = buffer.getWritePointer(channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!(std::abs(samples[i]) <= limit))
                samples[i] = std::isfinite(samples[i]) ? std::copysign(limit, samples[i]) : 0.0f;
    }
}
} // namespace sampleGuard
