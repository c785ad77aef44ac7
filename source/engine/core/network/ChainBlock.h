#pragma once

#include "network/GruView.h"

namespace grindle
{

// Hidden sizes of the two networks, fixed by their weight blobs. Here rather than in GruModel.h so
// that the kernels, compiled per instruction set, include no Eigen.
constexpr int driveHiddenSize = 32;
constexpr int toneHiddenSize = 16;

// A run of samples through the drive network and then the tone network, with each network's
// conditioning value per sample. output may be input.
struct ChainBlock
{
    const float* input;
    const float* driveCondition;
    const float* toneCondition;
    float* output;
    int count;
};

// Steps both networks over the block; the same bits as stepping them one sample at a time.
using ChainStepFunction = void (*)(const GruView& drive, const GruView& tone,
                                   const ChainBlock& block);

// Two channels in one call, each with its own networks: the same bits as each alone. Runs of the
// same length through each channel's drive and then tone network.
struct PairKernels
{
    void (*chain)(const GruView& driveA, const GruView& toneA, const ChainBlock& a,
                  const GruView& driveB, const GruView& toneB, const ChainBlock& b);
};

// The drive step of one sample, on (x0, x1), beside the tone step of the sample before, on
// (toneX0, toneX1), for a drive stage run apart from the chain: returns the drive output and writes
// the tone output; the same bits as the two steps one after the other.
using DriveBesideToneFunction = float (*)(const GruView& drive, const GruView& tone, float x0,
                                          float x1, float toneX0, float toneX1, float* toneOutput);

// The drive stage run apart from the chain, at four times the rate, for a drive network of one
// hidden size: one channel, and two channels in one call with the same bits as each alone.
struct FourTimesKernels
{
    DriveBesideToneFunction driveBesideTone;
    // The four drive steps of one model-rate sample for each of two channels, on (x0[c][k], x1[c]),
    // into driven[c][k]: one call a sample rather than four, the steps being short. The first
    // runs beside the tone step of the channel's sample before, on (toneX0[c], toneX1[c]), whose
    // output goes through toneOutput[c], unless toneOutput[0] is null.
    void (*pairFourSteps)(const GruView* const (&drive)[2], const GruView* const (&tone)[2],
                          const float (&x0)[2][4], const float (&x1)[2], const float (&toneX0)[2],
                          const float (&toneX1)[2], float (&driven)[2][4],
                          float* const (&toneOutput)[2]);
};

} // namespace grindle
