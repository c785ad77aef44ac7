#pragma once

namespace grindle
{

// What a forward step reads and writes, as plain arrays, so that the kernels need no Eigen.
// Rows are the 3H gate outputs, reset then update then candidate; matrices are column-major.
struct GruView
{
    const float* inputWeights;     // 3H x 2
    const float* inputBias;        // 3H
    const float* recurrentWeights; // 3H x H
    const float* recurrentBias;    // 3H
    const float* outputWeights;    // H
    float outputBias;
    float* state; // H
};

using GruStepFunction = float (*)(const GruView& model, float x0, float x1);

} // namespace grindle
