#pragma once

#include "network/GruModel.h"

#include <Eigen/Core>
#include <Eigen/LU>

#include <cmath>

namespace grindle
{

// The hidden state that a constant input (x0, x1) holds a GRU in: the fixed point h = step(h).
// Stepping there takes as long as the network's slowest mode (a quarter of a second for the tone
// network); Newton's method gets there in a few steps. The residual comes from the model's own
// kernel, so the point found is where that kernel rests, not where an exact GRU would; the
// Jacobian is the exact GRU's, in double. Fixed-size throughout: no allocation.
template <int H>
typename GruModel<H>::HiddenVector
restingState(GruModel<H>& model, float x0, float x1,
             const typename GruModel<H>::HiddenVector& guess = GruModel<H>::HiddenVector::Zero())
{
    using Vector = Eigen::Matrix<double, H, 1>;
    using Matrix = Eigen::Matrix<double, H, H>;
    using State = typename GruModel<H>::HiddenVector;
    // Float noise in the kernel's step is about 1e-8; beyond this the steps only chase it.
    constexpr double settled = 1e-7;
    constexpr int maximumSteps = 16;

    const auto& wi = model.inputWeights();
    const auto& wh = model.recurrentWeights();
    const auto& bi = model.inputBias();
    const auto& bh = model.recurrentBias();
    const auto inputPart = [&](int gate)
    {
        return Vector(wi.template block<H, 1>(gate * H, 0).template cast<double>() * x0 +
                      wi.template block<H, 1>(gate * H, 1).template cast<double>() * x1 +
                      bi.template segment<H>(gate * H).template cast<double>());
    };
    const Vector inputReset = inputPart(0), inputUpdate = inputPart(1),
                 inputCandidate = inputPart(2);

    // The residual step(h) - h of the model's own kernel.
    const auto residualAt = [&](const State& state)
    {
        model.setState(state);
        model.forward(x0, x1);
        return Vector((model.hiddenState() - state).template cast<double>());
    };
    const auto size = [](const Vector& v) { return v.cwiseAbs().maxCoeff(); };

    State state = guess;
    Vector residual = residualAt(state);
    for (int step = 0; step < maximumSteps && size(residual) > settled; ++step)
    {
        const Vector h = state.template cast<double>();
        const auto recurrent = [&](int gate)
        {
            return Vector(wh.template middleRows<H>(gate * H).template cast<double>() * h +
                          bh.template segment<H>(gate * H).template cast<double>());
        };
        const auto logistic = [](const Vector& a)
        { return Vector((1.0 + (-a.array()).exp()).inverse()); };
        const Vector reset = logistic(inputReset + recurrent(0));
        const Vector update = logistic(inputUpdate + recurrent(1));
        const Vector hidden = recurrent(2);
        const Vector candidate =
            (inputCandidate.array() + reset.array() * hidden.array()).tanh().matrix();

        // d step / d h, row by row: the update gate's pull, the candidate through the reset gate.
        const Vector viaUpdate =
            ((h - candidate).array() * update.array() * (1.0 - update.array())).matrix();
        const Vector viaCandidate =
            ((1.0 - update.array()) * (1.0 - candidate.array().square())).matrix();
        const Vector viaReset =
            (viaCandidate.array() * hidden.array() * reset.array() * (1.0 - reset.array()))
                .matrix();
        Matrix jacobian =
            viaUpdate.asDiagonal() * wh.template middleRows<H>(H).template cast<double>();
        jacobian.noalias() += (viaCandidate.array() * reset.array()).matrix().asDiagonal() *
                              wh.template middleRows<H>(2 * H).template cast<double>();
        jacobian.noalias() +=
            viaReset.asDiagonal() * wh.template middleRows<H>(0).template cast<double>();
        jacobian.diagonal() += update;

        const Matrix system = Matrix::Identity() - jacobian;
        const Vector change = Eigen::PartialPivLU<Matrix>(system).solve(residual);
        // Far from rest the gates saturate and a full step can overshoot: halve it until the
        // residual shrinks.
        bool improved = false;
        for (double fraction = 1.0; fraction > 1e-3 && !improved; fraction *= 0.5)
        {
            const State tried = (h + fraction * change).template cast<float>();
            const Vector triedResidual = residualAt(tried);
            if (triedResidual.allFinite() && size(triedResidual) < size(residual))
            {
                state = tried;
                residual = triedResidual;
                improved = true;
            }
        }
        if (!improved)
            break;
    }
    return state;
}

} // namespace grindle
