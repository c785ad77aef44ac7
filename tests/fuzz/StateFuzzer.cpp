// libFuzzer target for restoring a saved state: no block may crash the plug-in, read outside
// itself, change a parameter unless it is one of this plug-in's states, or leave a parameter
// outside its range or off its 0.01 grid.
#include "GrindleStateCheck.h"
#include "processor/FlexyParameter.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
struct Harness
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
};

TheGrindleAudioProcessor& processor()
{
    // Never destroyed: libFuzzer leaves through exit() at any moment.
    static auto* harness = new Harness;
    return harness->processor;
}

std::vector<FlexyParameter*> parameters(TheGrindleAudioProcessor& p)
{
    std::vector<FlexyParameter*> result;
    for (auto* parameter : p.getParameters())
        if (auto* flexy = dynamic_cast<FlexyParameter*>(parameter))
            result.push_back(flexy);
    return result;
}

[[noreturn]] void fail(const char* what, const FlexyParameter& parameter, float value)
{
    std::fprintf(stderr, "state fuzzer: %s: %s = %.9g\n", what, parameter.paramID.toRawUTF8(),
                 (double)value);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t)std::numeric_limits<int>::max())
        return 0;
    auto& p = processor();
    const auto params = parameters(p);

    std::vector<float> before;
    for (auto* parameter : params)
        before.push_back(parameter->value.load());

    p.setStateInformation(data, (int)size);

    const bool valid = isGrindleState(data, size);
    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto& parameter = *params[i];
        const float value = parameter.value.load();
        if (!valid && value != before[i])
            fail("changed by a block that is no state of this plug-in", parameter, value);
        if (!std::isfinite(value) || value < parameter.range.start || value > parameter.range.end)
            fail("outside its range", parameter, value);
        if (parameter.range.snapToLegalValue(value) != value)
            fail("off its 0.01 grid", parameter, value);
    }
    return 0;
}
