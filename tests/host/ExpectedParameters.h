#pragma once

// The seven parameters as a host sees them, in host order.
struct ExpectedParameter
{
    const char* name;
    float normalisedDefault;
    const char* defaultText;
};

inline constexpr ExpectedParameter expectedParameters[] = {
    {"Pre Gain", 0.5f, "0.00"},  {"Post Gain", 0.5f, "0.00"}, {"Dry/Wet", 1.0f, "100.00"},
    {"BypassOff", 0.0f, "0.00"}, {"Gain", 0.5f, "0.50"},      {"Tone", 0.5f, "0.50"},
    {"Level", 1.0f, "1.00"},
};
