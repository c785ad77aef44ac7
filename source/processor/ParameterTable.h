#pragma once

#include <string_view>

// One host parameter: its ID, which saved states and hosts' automation hold, the name it is
// created with and the name hosts and the editor show (the engine renames the pedal's four), its
// range and default in plain units, and the unit the editor writes after its value.
struct ParameterSpec
{
    const char* id;
    const char* createdAs;
    const char* hostName;
    float minimum;
    float maximum;
    float defaultValue;
    const char* unit;
};

// Every parameter, in host order: the one place to change a name, range or default. The IDs and
// the order are what saved projects and hosts' automation refer to; they never change.
inline constexpr ParameterSpec parameterTable[] = {
    {"pregain", "Pre Gain", "Pre Gain", -48.0f, 48.0f, 0.0f, " dB"},
    {"postgain", "Post Gain", "Post Gain", -48.0f, 48.0f, 0.0f, " dB"},
    {"drywet", "Dry/Wet", "Dry/Wet", 0.0f, 100.0f, 100.0f, "%"},
    {"pbypass", "Bypass", "BypassOff", 0.0f, 1.0f, 0.0f, ""},
    {"p0", "Parameter 1", "Gain", 0.0f, 1.0f, 0.5f, ""},
    {"p1", "Parameter 2", "Tone", 0.0f, 1.0f, 0.5f, ""},
    {"p2", "Parameter 3", "Level", 0.0f, 1.0f, 1.0f, ""},
};

// The entry with this ID, found while compiling: an unknown ID does not compile.
consteval const ParameterSpec& parameterSpec(std::string_view id)
{
    for (const auto& spec : parameterTable)
        if (id == spec.id)
            return spec;
    throw "no parameter with this ID";
}

// The IDs by role, for the code that reads a particular parameter.
namespace ParameterIds
{
inline constexpr const char* preGain = parameterSpec("pregain").id;
inline constexpr const char* postGain = parameterSpec("postgain").id;
inline constexpr const char* dryWet = parameterSpec("drywet").id;
inline constexpr const char* bypass = parameterSpec("pbypass").id;
inline constexpr const char* gain = parameterSpec("p0").id;
inline constexpr const char* tone = parameterSpec("p1").id;
inline constexpr const char* level = parameterSpec("p2").id;
} // namespace ParameterIds
