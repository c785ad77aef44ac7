#pragma once

#include <array>
#include <cstddef>

namespace grindle
{

// The last N samples, oldest first, always readable as one contiguous array: each sample is
// written twice, N apart, so a filter's inner loop needs no wrap-around.
template <int N> class MirroredHistory
{
public:
    void fill(float v)
    {
        data.fill(v);
        next = 0;
    }

    void push(float v)
    {
        data[static_cast<std::size_t>(next)] = v;
        data[static_cast<std::size_t>(next + N)] = v;
        next = next + 1 == N ? 0 : next + 1;
    }

    // window()[0] is the oldest sample held, window()[N - 1] the newest.
    const float* window() const { return data.data() + next; }

private:
    std::array<float, static_cast<std::size_t>(2 * N)> data{};
    int next = 0;
};

} // namespace grindle
