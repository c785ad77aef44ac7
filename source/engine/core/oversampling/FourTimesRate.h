#pragma once

#include "oversampling/HalfBandDecimator.h"
#include "oversampling/HalfBandInterpolator.h"
#include "oversampling/HalfBandTaps.h"

namespace grindle
{

// From the model rate to four times it and back, in two half-band steps each way, around a
// per-sample process at the high rate. Two steps, not one: a drive network that copies the
// clipping stage faithfully at twice the rate still folds back its 13th harmonic and up of loud
// high notes about as loud as the circuit sampled at the model rate does.
class FourTimesRate
{
public:
    // Up and down together, in model-rate samples. The second step's round trip is half a
    // model-rate sample, so the way down waits one sample at twice the rate to make it whole.
    static constexpr int latency =
        2 * static_cast<int>(halfBandTaps2x.size()) - 1 + static_cast<int>(halfBandTaps4x.size());
    // The two ways apart, in four-times-rate samples: up, from a model-rate sample to the first
    // of its four (each step its filter's centre, the first's at twice the rate); down, from the
    // first of four to what comes out of them.
    static constexpr int upDelay = 2 * (2 * static_cast<int>(halfBandTaps2x.size()) - 1) +
                                   2 * static_cast<int>(halfBandTaps4x.size()) - 1;
    static constexpr int downDelay = 4 * latency - upDelay;

    // As after a long silence in, with rest coming out of the process at the high rate.
    void reset(float rest)
    {
        upFirst.reset();
        upSecond.reset();
        downSecond.reset(rest);
        downFirst.reset(rest);
        waiting = rest;
    }

    // What comes out at the model rate after reset(rest), which the filters' rounding may set
    // apart from rest.
    static float restingOutput(float rest)
    {
        FourTimesRate settled;
        settled.reset(rest);
        return settled.process(0.0f, [rest](float) { return rest; });
    }

    // One model-rate sample x through up, step (called four times, in order) and down.
    template <class Step> float process(float x, Step&& step)
    {
        float four[4];
        up(x, four);
        for (float& v : four)
            v = step(v);
        return down(four);
    }

    // The halves of process, for channels whose high-rate steps run side by side.
    void up(float x, float (&four)[4])
    {
        float twice[2];
        upFirst.process(x, twice);
        upSecond.process(twice[0], four);
        upSecond.process(twice[1], four + 2);
    }
    float down(const float (&four)[4])
    {
        const float early = downSecond.process(four[0], four[1]);
        const float late = downSecond.process(four[2], four[3]);
        const float y = downFirst.process(waiting, early);
        waiting = late;
        return y;
    }

private:
    HalfBandInterpolator<halfBandTaps2x> upFirst;
    HalfBandInterpolator<halfBandTaps4x> upSecond;
    HalfBandDecimator<halfBandTaps4x> downSecond;
    HalfBandDecimator<halfBandTaps2x> downFirst;
    float waiting = 0.0f;
};

} // namespace grindle
