#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace grindle
{

// Takes a processing stage out of the signal without moving the timing: while bypassed the output
// is the input delayed by the stage's latency, and every switch crossfades between the two. The
// stage runs on all the while, as a circuit does behind a buffered switch, so that engaging it
// brings in what it would have made had it never been bypassed.
class BypassCrossfade
{
public:
    static constexpr int maxChannels = 2;
    static constexpr double fadeSeconds = 0.005;

    // The fade length in samples at this rate.
    static int fadeLengthFor(double sampleRate);

    // Makes room for delays up to largestDelay (the only call that allocates), sets the fade
    // length and resets.
    void prepare(int largestDelay, int fadeSamples);

    // Sets the delay, up to the largest prepared for, and resets.
    void setDelay(int delaySamples);

    // Forgets the input so far; the next block starts in its bypass state without a fade.
    void reset();

    // Runs channels[0..numChannels) of numSamples samples in place. stage(float* const* channels,
    // int numChannels, int n) processes pieces of the block in order, in place.
    template <class Stage>
    void process(float* const* channels, int numChannels, int numSamples, bool bypassed,
                 Stage&& stage)
    {
        numChannels = std::min(numChannels, maxChannels);
        const int target = bypassed ? 0 : fadeLength;
        if (starting)
        {
            fade = target;
            starting = false;
        }
        for (int done = 0; done < numSamples; done += pieceSize)
        {
            const int n = std::min(pieceSize, numSamples - done);
            float* piece[maxChannels] = {};
            for (int channel = 0; channel < numChannels; ++channel)
            {
                piece[channel] = channels[channel] + done;
                delayInto(channel, piece[channel], n);
            }
            stage(static_cast<float* const*>(piece), numChannels, n);
            if (fade == 0 && target == 0)
            {
                for (int channel = 0; channel < numChannels; ++channel)
                    std::copy_n(delayed[static_cast<std::size_t>(channel)].data(), n,
                                piece[channel]);
                continue;
            }
            if (fade == fadeLength && target == fadeLength)
                continue;
            crossfade(piece, numChannels, n, target);
        }
    }

private:
    static constexpr int pieceSize = 128;

    void delayInto(int channel, const float* input, int n);
    void crossfade(float* const* piece, int numChannels, int n, int target);

    int delay = 0;
    int historySize = 1;
    int fadeLength = 1;
    // Fade position from 0 (bypassed) to fadeLength (the stage alone).
    int fade = 0;
    bool starting = true;
    std::array<int, maxChannels> written{};
    std::array<std::vector<float>, maxChannels> history{std::vector<float>(1),
                                                        std::vector<float>(1)};
    std::array<std::array<float, pieceSize>, maxChannels> delayed{};
};

} // namespace grindle
