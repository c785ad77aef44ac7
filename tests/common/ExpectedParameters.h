#pragma once

#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <string>

// What a host sees of a parameter of the table before anything moved it.
namespace expected
{
// The IDs in host order: what saved projects and hosts' automation refer to.
inline const char* const hostOrder[] = {"pregain", "postgain", "drywet", "pbypass",
                                        "p0",      "p1",       "p2"};

inline float normalisedDefault(const ParameterSpec& spec)
{
    return (spec.defaultValue - spec.minimum) / (spec.maximum - spec.minimum);
}

// Two decimals, as the parameters write their values.
inline juce::String defaultText(const ParameterSpec& spec)
{
    return juce::String(spec.defaultValue, 2);
}
} // namespace expected
