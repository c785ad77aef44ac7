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

// Two channels' runs of the same length stepped side by side; the same bits as one after the other.
using ChainPairFunction = void (*)(const GruView& driveA, const GruView& toneA, const ChainBlock& a,
                                   const GruView& driveB, const GruView& toneB, const ChainBlock& b);

// The drive step of one sample, on (x0, x1), beside the tone step of the sample before, on
// (toneX0, toneX1), for a drive stage run apart from the chain: returns the drive output and writes
// the tone output; the same bits as the two steps one after the other.
using DriveBesideToneFunction = float (*)(const GruView& drive, const GruView& tone, float x0,
                                          float x1, float toneX0, float toneX1, float* toneOutput);

} // namespace grindle
