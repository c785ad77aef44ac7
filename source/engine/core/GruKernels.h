#pragma once

#include "GruView.h"
#include "SimdLevel.h"

namespace grindle
{

// The forward step for hidden size H (16 or 32) built for the given level. Each level lives in
// its own translation unit compiled for that instruction set; callers pick one and keep it.
template <int H> GruStepFunction gruStepFor(SimdLevel level);

template <int H> GruStepFunction sse2GruStep();
template <int H> GruStepFunction avx2GruStep();
template <int H> GruStepFunction avx512GruStep();

} // namespace grindle
