#pragma once

#include "network/GruKernels.h"
#include "simd/SimdLevel.h"

#include <Eigen/Core>

namespace grindle
{

// One GRU layer with two inputs (audio sample, conditioning value) and H hidden units, followed
// by one linear output neuron, stepped one sample at a time. All storage is inside the object.
template <int H> class alignas(64) GruModel
{
public:
    static constexpr int hiddenSize = H;
    static constexpr int blobFloats = 3 * H * H + 13 * H + 1;
    static constexpr int blobBytes = 4 * blobFloats;

    // Gate rows are stacked reset, update, candidate: row g * H + i is unit i of gate g.
    using InputMatrix = Eigen::Matrix<float, 3 * H, 2>;
    using RecurrentMatrix = Eigen::Matrix<float, 3 * H, H>;
    using GateVector = Eigen::Matrix<float, 3 * H, 1>;
    using HiddenVector = Eigen::Matrix<float, H, 1>;

    GruModel();

    // Fills every weight from a blob of exactly blobBytes little-endian floats and clears the
    // state. Anything else is refused and leaves the model as it was.
    bool loadWeights(const void* data, int sizeInBytes);

    void resetState() { state.setZero(); }
    void setState(const HiddenVector& newState) { state = newState; }

    // One time step; x0 is the audio sample, x1 the conditioning value.
    float forward(float x0, float x1) { return step(view(), x0, x1); }

    // Chooses the instruction set of forward; false, and no change, if the CPU lacks it.
    bool useSimdLevel(SimdLevel level);

    // The arrays a kernel steps; for running this model fused with another.
    GruView view()
    {
        return {wInput.data(), bInput.data(), wHidden.data(), bHidden.data(),
                wOut.data(),   bOut,          state.data()};
    }

    const InputMatrix& inputWeights() const { return wInput; }
    const RecurrentMatrix& recurrentWeights() const { return wHidden; }
    const GateVector& inputBias() const { return bInput; }
    const GateVector& recurrentBias() const { return bHidden; }
    const HiddenVector& hiddenState() const { return state; }
    float outputBias() const { return bOut; }

private:
    // Largest first, so that every member starts on a cache line.
    RecurrentMatrix wHidden;
    InputMatrix wInput;
    GateVector bInput;
    GateVector bHidden;
    HiddenVector wOut;
    HiddenVector state;
    float bOut = 0.0f;
    GruStepFunction step;
};

using DriveModel = GruModel<driveHiddenSize>;
using ToneModel = GruModel<toneHiddenSize>;

extern template class GruModel<driveHiddenSize>;
extern template class GruModel<toneHiddenSize>;

} // namespace grindle
