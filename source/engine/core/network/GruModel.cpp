/*
 * Fills a GRU's matrices from a flat float blob and picks the step function that forward calls
 * through. The constructor starts with the kernel for bestSimdLevel; useSimdLevel can swap it
 * later without touching weights or state.
 */
#include "network/GruModel.h"

#include <bit>
#include <cstring>

namespace grindle
{

static_assert(std::endian::native == std::endian::little, "weight blobs are little-endian");

template <int H> GruModel<H>::GruModel() : step(gruStepFor<H>(bestSimdLevel()))
{
    // Zero rather than undefined weights, so that a model used before loading outputs silence.
    wHidden.setZero();
    wInput.setZero();
    bInput.setZero();
    bHidden.setZero();
    wOut.setZero();
    state.setZero();
}

template <int H> bool GruModel<H>::loadWeights(const void* data, int sizeInBytes)
{
    // The exact size keeps every read below in bounds: H = 8 needs 3 * 64 + 13 * 8 + 1 = 297
    // floats, 1188 bytes.
    if (data == nullptr || sizeInBytes != blobBytes)
        return false;

    const auto* bytes = static_cast<const unsigned char*>(data);
    int next = 0;
    // Each call takes the next float, so the order of the loops is the blob's layout; memcpy
    // allows data of any alignment.
    const auto read = [&]()
    {
        float f;
        std::memcpy(&f, bytes + 4 * next++, sizeof f);
        return f;
    };

    // Row-major blob matrices go into column-major members: this loop order follows the blob.
    for (int gate = 0; gate < 3; ++gate)
        for (int i = 0; i < H; ++i)
            for (int j = 0; j < 2; ++j)
                wInput(gate * H + i, j) = read();
    for (int gate = 0; gate < 3; ++gate)
        for (int i = 0; i < H; ++i)
            for (int k = 0; k < H; ++k)
                wHidden(gate * H + i, k) = read();
    for (int row = 0; row < 3 * H; ++row)
        bInput(row) = read();
    for (int row = 0; row < 3 * H; ++row)
        bHidden(row) = read();
    for (int i = 0; i < H; ++i)
        wOut(i) = read();
    bOut = read();

    // The old state belonged to the previous weights.
    resetState();
    return true;
}

template <int H> bool GruModel<H>::useSimdLevel(SimdLevel level)
{
    if (!isSupported(level))
        return false;
    step = gruStepFor<H>(level);
    return true;
}

template class GruModel<driveHiddenSize>;
template class GruModel<toneHiddenSize>;

} // namespace grindle
