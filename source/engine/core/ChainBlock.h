#pragma once

#include "GruView.h"

namespace grindle
{

// A run of samples through the drive network (H = 32) and then the tone network (H = 16), with
// each network's conditioning value per sample. output may be input.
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

} // namespace grindle
