#include "BypassCrossfade.h"

#include <cmath>

namespace grindle
{

namespace
{
constexpr float pi = 3.14159265358979f;
}

int BypassCrossfade::fadeLengthFor(double sampleRate)
{
    if (!(std::isfinite(sampleRate) && sampleRate > 0.0))
        return 1;
    // At 44100 Hz, 220.5 is cut to 220 samples; the minimum of 1 keeps crossfade from dividing by
    // zero.
    return std::max(1, static_cast<int>(sampleRate * fadeSeconds));
}

void BypassCrossfade::prepare(int largestDelay, int fadeSamples)
{
    historySize = std::max(0, largestDelay) + 1;
    for (auto& channel : history)
        channel.assign(static_cast<std::size_t>(historySize), 0.0f);
    delay = std::min(delay, historySize - 1);
    fadeLength = std::max(1, fadeSamples);
    reset();
}

void BypassCrossfade::setDelay(int delaySamples)
{
    delay = std::clamp(delaySamples, 0, historySize - 1);
    reset();
}

void BypassCrossfade::reset()
{
    for (auto& channel : history)
        std::fill(channel.begin(), channel.end(), 0.0f);
    written.fill(0);
    starting = true;
}

void BypassCrossfade::delayInto(int channel, const float* input, int n)
{
    auto& past = history[static_cast<std::size_t>(channel)];
    auto& out = delayed[static_cast<std::size_t>(channel)];
    int& w = written[static_cast<std::size_t>(channel)];
    // Positions wrap by comparison: a remainder per sample is a division, whose latency the
    // position's chain from sample to sample would add up.
    int r = w - delay < 0 ? w - delay + historySize : w - delay;
    for (int i = 0; i < n; ++i)
    {
        past[static_cast<std::size_t>(w)] = input[i];
        out[static_cast<std::size_t>(i)] = past[static_cast<std::size_t>(r)];
        w = w + 1 == historySize ? 0 : w + 1;
        r = r + 1 == historySize ? 0 : r + 1;
    }
}

void BypassCrossfade::crossfade(float* const* piece, int numChannels, int n, int target)
{
    for (int i = 0; i < n; ++i)
    {
        // Moves one step per sample towards the target, so a switch in mid-fade turns back from
        // where it stands.
        fade += fade < target ? 1 : (fade > target ? -1 : 0);
        // Raised cosine: the gains leave and reach their ends at zero slope, where the two
        // signals differ most in steps, so no step outgrows those of the signals themselves.
        const float wet =
            0.5f - 0.5f * std::cos(pi * static_cast<float>(fade) / static_cast<float>(fadeLength));
        for (int channel = 0; channel < numChannels; ++channel)
        {
            float& s = piece[channel][i];
            s = (1.0f - wet) *
                    delayed[static_cast<std::size_t>(channel)][static_cast<std::size_t>(i)] +
                wet * s;
        }
    }
}

} // namespace grindle
